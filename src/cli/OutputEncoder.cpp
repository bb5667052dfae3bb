#include "OutputEncoder.h"

#include <algorithm>
#include <utility>

#include "Cp1251Codec.h"

namespace kkm::cli {
namespace {

// A block with less room than this much text needs is left as it is.
constexpr std::size_t LeastRoom = Utf8Room(256);

// Converts the text straight into the output's blocks, a part at a time: as
// much as the room of the last block is sure to take.
void AppendUtf8(OutputBlocks& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t room = out.RoomSize(LeastRoom);
        const std::string_view part = text.substr(0, (room - Utf8Room(0)) / 3);
        char* const begin = out.Room();
        out.Commit(static_cast<std::size_t>(Cp1251ToUtf8(part, begin) - begin));
        text.remove_prefix(part.size());
    }
}

}  // namespace

OutputEncoder::OutputEncoder(OutputEncoding encoding, OutputBlocks& out)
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
            // The output belongs to this thread until Finish.
            if (encoding_ == OutputEncoding::Cp1251) {
                out_.Append(text);  // Windows-1251 output is the text itself
            } else {
                AppendUtf8(out_, text);
            }
            text.clear();
            lock.lock();
            spare_.push_back(std::move(text));
        } catch (...) {
            lock.lock();
            error_ = std::current_exception();
        }
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace kkm::cli
