// A report that is written out while it grows, for runs too large to hold.
//
// The report run only ever appends a line or inserts one two lines above the
// end. So every line above the last two is final the moment it is written:
// the stream gathers lines in a batch and, when the batch is full, hands all
// but its last two on to a consumer (an encoder, a filter). Nothing is kept
// once handed on.
//
// A stream without a consumer keeps no line at all, only the count: the
// totals of a run need nothing more.
//
// Every line carries the origin that was set when it was written (the
// command line sets the number of the file being read), so that whoever
// takes it can tell where it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kkm {

class ReportStream {
public:
    using Index = std::ptrdiff_t;

    using Origin = std::uint32_t;

    // Takes the next final lines, in order, with the origin of each. It may
    // move the strings out; the stream clears both vectors afterwards.
    using Consumer =
        std::function<void(std::vector<std::string>& lines, const std::vector<Origin>& origins)>;

    // Which lines the consumer wants, told by their first character ('\0'
    // for an empty line). The run writes the others empty, without building
    // them; no filter wants every line.
    using LineFilter = bool (*)(char first) noexcept;

    // Enough lines per batch that the consumer's call costs nothing per
    // line, few enough that a batch stays in the cache.
    static constexpr std::size_t DefaultBatchSize = 4096;

    explicit ReportStream(Consumer consumer, std::size_t batchSize = DefaultBatchSize,
                          LineFilter filter = nullptr);

    // Whether the consumer wants a line that begins with `first`.
    bool Keeps(char first) const noexcept { return consumer_ && (filter_ == nullptr || filter_(first)); }

    // The count of lines written so far, handed on or not.
    Index Count() const noexcept { return count_; }

    // The origin of the lines written from now on (0 at first).
    void SetOrigin(Origin origin) noexcept { origin_ = origin; }

    void Add(std::string line);

    // Inserts at index i of the whole report, as TextLines::Insert does:
    // a negative index or one past the end does nothing. Only the last two
    // lines can still be moved, so i must not be below Count() - 2
    // (std::logic_error otherwise).
    void Insert(Index i, std::string line);

    // Hands on every line still held, the last two included. Lines written
    // after it begin a new batch.
    void Finish();

private:
    // The lines that an insert may still move.
    static constexpr std::size_t TailSize = 2;

    // Hands on the batch but for its last `keep` lines, which begin the next.
    void HandOn(std::size_t keep);

    Consumer consumer_;
    std::size_t batchSize_;
    LineFilter filter_;
    // The lines not yet handed on, and the origin of each; all but the last
    // two are final.
    std::vector<std::string> batch_;
    std::vector<Origin> origins_;
    // What is handed on, swapped with the batch.
    std::vector<std::string> handed_;
    std::vector<Origin> handedOrigins_;
    Index count_ = 0;
    Origin origin_ = 0;
};

}  // namespace kkm
