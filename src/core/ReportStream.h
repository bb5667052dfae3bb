// A report that is written out while it grows, for runs too large to hold.
//
// The report run only ever appends a line or inserts one two lines above the
// end. So every line above the last two is final the moment it is written:
// the stream keeps those two lines and hands the final ones on, a batch at a
// time, to a consumer (an encoder, a filter). Nothing is kept once handed on.
#pragma once

#include <array>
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
    // after it begin a new tail.
    void Finish();

private:
    static constexpr std::size_t TailSize = 2;

    struct Held {
        std::string line;
        Origin origin = 0;
    };

    // The line pushed out of the tail (or put straight before it) is final.
    void Pass(Held held);
    void HandOn();

    Consumer consumer_;
    std::size_t batchSize_;
    LineFilter filter_;
    std::vector<std::string> batch_;
    std::vector<Origin> batchOrigins_;
    std::array<Held, TailSize> tail_;
    std::size_t held_ = 0;  // lines in tail_, the oldest first
    Index count_ = 0;
    Origin origin_ = 0;
};

}  // namespace kkm
