// Turns the report's text into the bytes of the output on a second thread,
// while the run goes on producing the next lines.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "OutputBlocks.h"

namespace kkm::cli {

class OutputEncoder {
public:
    // Appends the encoded batches, in order, to `out`, which belongs to the
    // encoder until Finish.
    OutputEncoder(OutputEncoding encoding, OutputBlocks& out);
    // Stops the thread; batches not yet encoded are dropped.
    ~OutputEncoder();
    OutputEncoder(const OutputEncoder&) = delete;
    OutputEncoder& operator=(const OutputEncoder&) = delete;

    // Takes Windows-1251 text (leaving `text` empty, with room) to be
    // encoded. Waits while the thread is a few pieces behind, so that what
    // is waiting stays small.
    void Push(std::string& text);

    // Waits until every batch is encoded; rethrows an error of the thread.
    void Finish();

private:
    static constexpr std::size_t MaxWaiting = 4;

    void Work();

    OutputEncoding encoding_;
    OutputBlocks& out_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;  // texts encoded, their room kept for the next
    bool closing_ = false;
    bool busy_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace kkm::cli
