#include "OutputEncoder.h"

#include <utility>

#include "Cp1251Codec.h"

namespace kkm::cli {

OutputEncoder::OutputEncoder(OutputEncoding encoding, std::vector<std::string>& out)
    : encoding_(encoding), out_(out), thread_([this] { Work(); }) {}

OutputEncoder::~OutputEncoder() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        waiting_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void OutputEncoder::Push(std::string& text) {
    if (text.empty()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < MaxWaiting || error_; });
    if (error_) return;  // Finish reports it
    waiting_.emplace_back(std::move(text));
    text.clear();
    if (!spare_.empty()) {
        text = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
}

void OutputEncoder::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (waiting_.empty() && !busy_) || error_; });
    if (error_) std::rethrow_exception(error_);
}

void OutputEncoder::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
        if (closing_) return;
        std::string text = std::move(waiting_.front());
        waiting_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            // Windows-1251 output is the text itself.
            if (encoding_ == OutputEncoding::Cp1251) {
                lock.lock();
                out_.push_back(std::move(text));
            } else {
                std::string encoded = Cp1251ToUtf8(text);
                text.clear();
                lock.lock();
                out_.push_back(std::move(encoded));
                spare_.push_back(std::move(text));
            }
        } catch (...) {
            lock.lock();
            error_ = std::current_exception();
        }
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace kkm::cli
