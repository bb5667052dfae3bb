// A report that is written out while it grows, for runs too large to hold.
//
// The report run only ever appends a line or inserts one two lines above the
// end. So every line above the last two is final the moment it is written:
// the stream writes every line into a batch, one text of lines each followed
// by "\n" (an insert moves no more than the last two), and hands all but the
// last two lines on to a consumer (an encoder, a filter) once the batch is
// full. Nothing is kept once passed on, and no line is stored as a string of
// its own.
//
// A stream without a consumer keeps no line at all, only the count: the
// totals of a run need nothing more. A stream with a filter writes only the
// lines its filter keeps: every other line takes its place as an empty line,
// so the count and every index stay those of the whole report.
//
// Every line carries the origin that was set when it was written (the
// command line sets the number of the file being read), so that whoever
// takes it can tell where it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kkm {

class ReportStream {
public:
    using Index = std::ptrdiff_t;
    using Origin = std::uint32_t;

    // Which lines the consumer wants, told by their first character ('\0'
    // for an empty line). The stream writes the others empty, and the run
    // asks Keeps before it builds a running line; no filter wants every line.
    using LineFilter = bool (*)(char first) noexcept;

    // Final lines, passed on together.
    class Batch {
    public:
        // The lines, each followed by "\n". A consumer may move it out.
        std::string& Text() noexcept { return text_; }
        std::size_t Count() const noexcept { return ends_.size(); }
        // Line i without its "\n".
        std::string_view Line(std::size_t i) const noexcept;
        Origin OriginOf(std::size_t i) const noexcept { return origins_[i]; }
        // The filter of the stream that wrote the batch (nullptr: none).
        LineFilter Filter() const noexcept { return filter_; }

    private:
        friend class ReportStream;
        // Line i's place in the text: where it begins.
        std::size_t Begin(std::size_t i) const noexcept { return i == 0 ? 0 : ends_[i - 1] + 1; }
        void Add(std::initializer_list<std::string_view> pieces, Origin origin);
        void Insert(std::size_t i, std::string_view line, Origin origin);
        void Clear() noexcept;

        std::string text_;
        std::vector<std::size_t> ends_;  // where each line's "\n" stands
        std::vector<Origin> origins_;
        LineFilter filter_ = nullptr;
    };

    using Consumer = std::function<void(Batch& batch)>;

    // Enough lines per batch that the consumer's call costs nothing per
    // line, few enough that a batch stays in the cache.
    static constexpr std::size_t DefaultBatchSize = 4096;

    explicit ReportStream(Consumer consumer, std::size_t batchSize = DefaultBatchSize,
                          LineFilter filter = nullptr);

    // Whether the consumer wants a line that begins with `first`.
    bool Keeps(char first) const noexcept { return consumer_ && (filter_ == nullptr || filter_(first)); }

    // The count of lines written so far, passed on or not.
    Index Count() const noexcept { return count_; }

    // The origin of the lines written from now on (0 at first).
    void SetOrigin(Origin origin) noexcept { origin_ = origin; }

    // A line, written empty where the filter refuses it.
    void Add(std::string_view line) { Add({line}); }
    // A line made of pieces, joined; its first character is that of the
    // first piece that is not empty.
    void Add(std::initializer_list<std::string_view> pieces);
    // A line that Keeps refused, written empty without its being built.
    void AddRefused();

    // Inserts at index i of the whole report, as TextLines::Insert does:
    // a negative index or one past the end does nothing; the line is written
    // empty where the filter refuses it. Only the last two lines can still be
    // moved, so i must not be below Count() - 2 (ProgramError otherwise).
    void Insert(Index i, std::string_view line);

    // Hands on every line still held, the last two included. Lines written
    // after it begin a new batch.
    void Finish();

private:
    // The lines that an insert may still move.
    static constexpr std::size_t TailSize = 2;

    // Gives the consumer the batch but for its last `keep` lines, which
    // begin the next.
    void DeliverBatch(std::size_t keep);

    Consumer consumer_;
    std::size_t batchSize_;
    LineFilter filter_;
    Batch batch_;
    std::string keptText_;  // the kept lines' text while the batch is passed on
    Index count_ = 0;
    Origin origin_ = 0;
};

}  // namespace kkm
