#include "ReportStream.h"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace kkm {

ReportStream::ReportStream(Consumer consumer, std::size_t batchSize, LineFilter filter)
    : consumer_(std::move(consumer)), batchSize_(batchSize == 0 ? 1 : batchSize), filter_(filter) {
    if (consumer_) {
        batch_.reserve(batchSize_ + TailSize);
        origins_.reserve(batchSize_ + TailSize);
    }
}

void ReportStream::HandOn(std::size_t keep) {
    // The batch goes to the consumer whole, and the lines it keeps come back
    // to begin the next batch: each line is moved once more, not shifted.
    handed_.swap(batch_);
    handedOrigins_.swap(origins_);
    const std::size_t handed = handed_.size() - keep;
    batch_.assign(std::make_move_iterator(handed_.begin() + static_cast<Index>(handed)),
                  std::make_move_iterator(handed_.end()));
    origins_.assign(handedOrigins_.begin() + static_cast<Index>(handed), handedOrigins_.end());
    handed_.resize(handed);
    handedOrigins_.resize(handed);
    consumer_(handed_, handedOrigins_);
    handed_.clear();
    handedOrigins_.clear();
}

void ReportStream::Add(std::string line) {
    ++count_;
    if (!consumer_) return;
    batch_.push_back(std::move(line));
    origins_.push_back(origin_);
    if (batch_.size() >= batchSize_ + TailSize) HandOn(TailSize);
}

void ReportStream::Insert(Index i, std::string line) {
    if (i < 0 || i > count_) return;
    // The position within the batch.
    const Index at = i - (count_ - static_cast<Index>(batch_.size()));
    if (consumer_ && (at < 0 || at < static_cast<Index>(batch_.size()) - static_cast<Index>(TailSize))) {
        throw std::logic_error("ReportStream: a final line cannot move");
    }
    ++count_;
    if (!consumer_) return;
    batch_.insert(batch_.begin() + at, std::move(line));
    origins_.insert(origins_.begin() + at, origin_);
    if (batch_.size() >= batchSize_ + TailSize) HandOn(TailSize);
}

void ReportStream::Finish() {
    if (consumer_ && !batch_.empty()) HandOn(0);
}

}  // namespace kkm
