// The one error type of the program: an exception carrying a message text.
//
// Messages are Windows-1251 bytes, like every text of the core; the window
// and the command line convert them when they show them.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

namespace kkm {

class KkmError : public std::exception {
public:
    explicit KkmError(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// An error raised by one line of a list of lines (a source line of a run, a
// report line being named), with the 0-based index of that line. Its
// message is the original error's message; the index is context that the
// caller may add to it.
class LineError : public KkmError {
public:
    LineError(std::string message, std::size_t line) : KkmError(std::move(message)), line_(line) {}
    std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// The message as the user is shown it: a "." is appended when the message
// is not empty and the code of its last character (unsigned, Windows-1251)
// is greater than that of "." (46). So a message ending in a letter, a
// digit or a colon gets a full stop; one ending in ".", ")", "-", ",", "!"
// or a blank does not.
std::string WithFullStop(std::string message);

}  // namespace kkm
