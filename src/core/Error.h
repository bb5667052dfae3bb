// The one error type of the program: an exception carrying a message text
// and, where known, the place it belongs to: a file and a line in it.
//
// An error is raised where the fault is found, with the message alone, and
// gains its place as it travels outwards: whoever knows the line (the loop
// over a text's lines) adds it, whoever knows the file (the reader of a
// source) adds that, and the front end shows the whole once, through
// PlaceOf. A place once given is kept: the inner catcher knows better.
//
// Messages are Windows-1251 bytes, like every text of the core; the window
// and the command line convert them when they show them. A file name is
// UTF-8, since a name may hold any character.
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

    // The file as the user named it, UTF-8; empty when not known.
    const std::string& File() const noexcept { return file_; }
    // The line, counted from 1; 0 when not known.
    std::size_t Line() const noexcept { return line_; }

    // Adds the line (counted from 1) unless one is known already.
    KkmError& AtLine(std::size_t line) noexcept {
        if (line_ == 0) line_ = line;
        return *this;
    }
    // Adds the file unless one is known already.
    KkmError& InFile(std::string file) {
        if (file_.empty()) file_ = std::move(file);
        return *this;
    }

    // Whether the reading of a source could not go on (a line longer than
    // the reader takes, memory run out): no fault of the text, so no
    // finding of a check, though it has a line. The reader marks it so,
    // and whoever words it again keeps the mark.
    bool StopsReading() const noexcept { return stopsReading_; }
    KkmError& ReadingStopped() noexcept {
        stopsReading_ = true;
        return *this;
    }

private:
    std::string message_;
    std::string file_;
    std::size_t line_ = 0;
    bool stopsReading_ = false;
};

// Where an error or a finding stands, as it is written before its message:
// "FILE:LINE: ", "FILE: " for a file as a whole, and nothing when no file is
// known (a line of a text area the user may have edited is no place in a
// file). UTF-8, like the name.
std::string PlaceText(const std::string& file, std::size_t line);
std::string PlaceOf(const KkmError& error);

// The message as the user is shown it: a "." is appended when the message
// is not empty and the code of its last character (unsigned, Windows-1251)
// is greater than that of "." (46). So a message ending in a letter, a
// digit or a colon gets a full stop; one ending in ".", ")", "-", ",", "!"
// or a blank does not.
std::string WithFullStop(std::string message);

}  // namespace kkm
