/*
 * Collects report lines in one growing batch and passes them to a consumer in blocks, holding back
 * the last two because an insert may still land among them. Add, AddRefused and Insert each raise
 * the overall count, write into the batch and deliver once it is full. Finish must come last, or
 * the held lines never reach the consumer.
 */
#include "ReportStream.h"

#include <array>
#include <utility>

#include "Check.h"

namespace kkm {

std::string_view ReportStream::Batch::Line(std::size_t i) const noexcept {
    const std::size_t begin = Begin(i);
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

void ReportStream::Batch::Insert(std::size_t i, std::string_view line, Origin origin) {
    if (i == Count()) {
        Add({line}, origin);
        return;
    }
    // Before the last lines: only they move.
    const std::size_t at = Begin(i);
    // Opens the gap with newlines and then overwrites all but its last character, which stays as
    // the new line's end. Inserting "x" at 1 into "ab\ncd\n" turns the ends {2, 5} into {2, 4, 7}.
    text_.insert(at, line.size() + 1, '\n');
    text_.replace(at, line.size(), line);
    // The later ends shift before the new one goes in, so that it is not shifted itself.
    for (std::size_t k = i; k < ends_.size(); ++k) ends_[k] += line.size() + 1;
    ends_.insert(ends_.begin() + static_cast<Index>(i), at + line.size());
    origins_.insert(origins_.begin() + static_cast<Index>(i), origin);
}

void ReportStream::Batch::Add(std::initializer_list<std::string_view> pieces, Origin origin) {
    for (const std::string_view piece : pieces) text_.append(piece);
    text_.push_back('\n');
    ends_.push_back(text_.size() - 1);
    origins_.push_back(origin);
}

void ReportStream::Batch::Clear() noexcept {
    text_.clear();
    ends_.clear();
    origins_.clear();
}

// A batch size of 0 becomes 1: otherwise a full batch would hold just the two kept lines and hand
// on none.
ReportStream::ReportStream(Consumer consumer, std::size_t batchSize, LineFilter filter)
    : consumer_(std::move(consumer)), batchSize_(batchSize == 0 ? 1 : batchSize), filter_(filter) {
    batch_.filter_ = filter_;
    if (consumer_) {
        batch_.ends_.reserve(batchSize_ + TailSize + 1);
        batch_.origins_.reserve(batchSize_ + TailSize + 1);
    }
}

void ReportStream::DeliverBatch(std::size_t keep) {
    // The consumer takes the final lines; the kept ones begin the next
    // batch. The batch shows the consumer only the final lines: their text
    // is cut off the kept ones, which wait in keptText_.
    const std::size_t handed = batch_.Count() - keep;
    // Copied before the call, since the consumer may move the text out. Lengths and origins are
    // likewise read while the batch is still whole.
    keptText_.assign(batch_.text_, batch_.Begin(handed));
    std::array<std::size_t, TailSize> keptLengths{};
    std::array<Origin, TailSize> keptOrigins{};
    for (std::size_t k = 0; k < keep; ++k) {
        keptLengths[k] = batch_.Line(handed + k).size();
        keptOrigins[k] = batch_.origins_[handed + k];
    }
    batch_.text_.resize(batch_.Begin(handed));
    batch_.ends_.resize(handed);
    batch_.origins_.resize(handed);
    consumer_(batch_);
    batch_.Clear();
    std::size_t from = 0;
    for (std::size_t k = 0; k < keep; ++k) {
        batch_.Add({std::string_view(keptText_).substr(from, keptLengths[k])}, keptOrigins[k]);
        from += keptLengths[k] + 1;
    }
}

namespace {

// The first character of a line made of pieces, '\0' for an empty line.
char FirstOf(std::initializer_list<std::string_view> pieces) noexcept {
    for (const std::string_view piece : pieces) {
        if (!piece.empty()) return piece.front();
    }
    return '\0';
}

}  // namespace

void ReportStream::Add(std::initializer_list<std::string_view> pieces) {
    ++count_;
    if (!consumer_) return;
    if (Keeps(FirstOf(pieces))) {
        batch_.Add(pieces, origin_);
    } else {
        // No pieces still write a "\n", so a refused line keeps its index and origin.
        batch_.Add({}, origin_);
    }
    // With a batch size of 4096 this delivers at 4098 lines: 4096 go out, two stay.
    if (batch_.Count() >= batchSize_ + TailSize) DeliverBatch(TailSize);
}

void ReportStream::AddRefused() {
    ++count_;
    if (!consumer_) return;
    batch_.Add({}, origin_);
    if (batch_.Count() >= batchSize_ + TailSize) DeliverBatch(TailSize);
}

void ReportStream::Insert(Index i, std::string_view line) {
    if (i < 0 || i > count_) return;
    if (!consumer_) {
        ++count_;
        return;
    }
    // The position within the batch, of whose lines the last two may move.
    const Index at = i - (count_ - static_cast<Index>(batch_.Count()));
    KKM_CHECK(at >= static_cast<Index>(batch_.Count()) - static_cast<Index>(TailSize) && at >= 0,
              "ReportStream: a final line cannot move");
    ++count_;
    batch_.Insert(static_cast<std::size_t>(at), Keeps(FirstOf({line})) ? line : std::string_view(), origin_);
    if (batch_.Count() >= batchSize_ + TailSize) DeliverBatch(TailSize);
}

void ReportStream::Finish() {
    if (consumer_ && batch_.Count() != 0) DeliverBatch(0);
}

}  // namespace kkm
