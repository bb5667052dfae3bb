#include "ReportStream.h"

#include <stdexcept>
#include <utility>

namespace kkm {

std::string_view ReportStream::Batch::Line(std::size_t i) const noexcept {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1] + 1;
    return std::string_view(text_).substr(begin, ends_[i] - begin);
}

void ReportStream::Batch::Add(std::string_view line, Origin origin) {
    text_.append(line).push_back('\n');
    ends_.push_back(text_.size() - 1);
    origins_.push_back(origin);
}

void ReportStream::Batch::Clear() noexcept {
    text_.clear();
    ends_.clear();
    origins_.clear();
}

ReportStream::ReportStream(Consumer consumer, std::size_t batchSize, LineFilter filter)
    : consumer_(std::move(consumer)), batchSize_(batchSize == 0 ? 1 : batchSize), filter_(filter) {
    if (consumer_) {
        batch_.ends_.reserve(batchSize_);
        batch_.origins_.reserve(batchSize_);
    }
}

void ReportStream::MakeFinal(std::string_view line, Origin origin) {
    batch_.Add(line, origin);
    if (batch_.Count() >= batchSize_) {
        consumer_(batch_);
        batch_.Clear();
    }
}

void ReportStream::Append(std::string_view line) {
    if (held_ == TailSize) {
        // The older held line is final now; its room takes the new line.
        MakeFinal(tail_[0].line, tail_[0].origin);
        std::swap(tail_[0], tail_[1]);
        tail_[1].line.assign(line);
        tail_[1].origin = origin_;
    } else {
        tail_[held_].line.assign(line);
        tail_[held_].origin = origin_;
        ++held_;
    }
}

void ReportStream::Add(std::string_view line) {
    ++count_;
    if (consumer_) Append(line);
}

void ReportStream::Insert(Index i, std::string_view line) {
    if (i < 0 || i > count_) return;
    if (!consumer_) {
        ++count_;
        return;
    }
    // The position among the lines still held.
    const Index at = i - (count_ - static_cast<Index>(held_));
    if (at < 0) throw std::logic_error("ReportStream: a line already handed on cannot move");
    ++count_;
    if (static_cast<std::size_t>(at) == held_) {
        Append(line);
    } else if (held_ < TailSize) {
        // Room in the tail: the held lines from `at` on move one down.
        for (std::size_t k = held_; k > static_cast<std::size_t>(at); --k) std::swap(tail_[k], tail_[k - 1]);
        tail_[static_cast<std::size_t>(at)].line.assign(line);
        tail_[static_cast<std::size_t>(at)].origin = origin_;
        ++held_;
    } else if (at == 0) {
        // Straight before the tail: final at once.
        MakeFinal(line, origin_);
    } else {
        static_assert(TailSize == 2, "the tail holds two lines: `at` is 1 here");
        // Between the two held lines: the older one is final now.
        MakeFinal(tail_[0].line, tail_[0].origin);
        tail_[0].line.assign(line);
        tail_[0].origin = origin_;
    }
}

void ReportStream::Finish() {
    if (!consumer_) return;
    for (std::size_t k = 0; k < held_; ++k) batch_.Add(tail_[k].line, tail_[k].origin);
    held_ = 0;
    if (batch_.Count() != 0) {
        consumer_(batch_);
        batch_.Clear();
    }
}

}  // namespace kkm
