#include "ReportStream.h"

#include <stdexcept>
#include <utility>

namespace kkm {

ReportStream::ReportStream(Consumer consumer, std::size_t batchSize, LineFilter filter)
    : consumer_(std::move(consumer)), batchSize_(batchSize == 0 ? 1 : batchSize), filter_(filter) {
    batch_.reserve(batchSize_);
    batchOrigins_.reserve(batchSize_);
}

void ReportStream::HandOn() {
    consumer_(batch_, batchOrigins_);
    batch_.clear();
    batchOrigins_.clear();
}

void ReportStream::Pass(Held held) {
    batch_.push_back(std::move(held.line));
    batchOrigins_.push_back(held.origin);
    if (batch_.size() >= batchSize_) HandOn();
}

void ReportStream::Add(std::string line) {
    if (!consumer_) {
        ++count_;
        return;
    }
    if (held_ == TailSize) {
        Pass(std::move(tail_[0]));
        tail_[0] = std::move(tail_[1]);
        tail_[1] = Held{std::move(line), origin_};
    } else {
        tail_[held_++] = Held{std::move(line), origin_};
    }
    ++count_;
}

void ReportStream::Insert(Index i, std::string line) {
    if (i < 0 || i > count_) return;
    if (!consumer_) {
        ++count_;
        return;
    }
    // The position among the lines still held.
    const Index at = i - (count_ - static_cast<Index>(held_));
    if (at < 0) throw std::logic_error("ReportStream: a line already handed on cannot move");
    if (static_cast<std::size_t>(at) == held_) {
        Add(std::move(line));
        return;
    }
    if (held_ < TailSize) {
        // Room in the tail: the held lines from `at` on move one down.
        for (std::size_t k = held_; k > static_cast<std::size_t>(at); --k) {
            tail_[k] = std::move(tail_[k - 1]);
        }
        tail_[static_cast<std::size_t>(at)] = Held{std::move(line), origin_};
        ++held_;
    } else if (at == 0) {
        // Straight before the tail: final at once.
        Pass(Held{std::move(line), origin_});
    } else {
        static_assert(TailSize == 2, "the tail holds two lines: `at` is 1 here");
        // Between the two held lines: the older one is final now.
        Pass(std::move(tail_[0]));
        tail_[0] = Held{std::move(line), origin_};
    }
    ++count_;
}

void ReportStream::Finish() {
    if (!consumer_) return;
    for (std::size_t k = 0; k < held_; ++k) {
        batch_.push_back(std::move(tail_[k].line));
        batchOrigins_.push_back(tail_[k].origin);
    }
    held_ = 0;
    if (!batch_.empty()) HandOn();
}

}  // namespace kkm
