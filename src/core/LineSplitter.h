// Where the lines of a text end: CR LF, a lone LF and a lone CR each end a
// line; a break at the very end of a text starts no further line, and the
// empty text has no lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextBytes.h"

namespace kkm {

// The line-end rule, for texts of any character type (Windows-1251 bytes,
// UTF-16): CR LF, a lone LF and a lone CR each end a line.

// Whether `c` is a character of a line end.
template <class Char>
constexpr bool IsLineEndChar(Char c) noexcept {
    return c == Char('\n') || c == Char('\r');
}

// Whether `c` ends a line, the character before it being a CR or not: a CR
// always does, an LF unless it completes a CR LF.
template <class Char>
constexpr bool EndsLine(Char c, bool afterCr) noexcept {
    return c == Char('\r') || (c == Char('\n') && !afterCr);
}

// The length of the line end at `p` (a line-end character, before `end`):
// 2 for CR LF, 1 for a lone CR or LF.
template <class Char>
constexpr std::size_t LineEndLength(const Char* p, const Char* end) noexcept {
    return *p == Char('\r') && end - p > 1 && p[1] == Char('\n') ? 2 : 1;
}

// Splits a text into its lines as it arrives, block by block, wherever the
// blocks are cut: lines that lie wholly inside a block are passed on as
// views into it, without copying; only a line that runs past the end of a
// block is gathered until its end arrives.
class LineSplitter {
public:
    // Calls fn(std::string_view line) for every line that the block ends.
    // The view is valid during the call only.
    template <class LineFn>
    void Feed(std::string_view block, LineFn&& fn);

    // The end of the text: its last line ends here even without a break.
    // The splitter is then ready for a new text.
    template <class LineFn>
    void Finish(LineFn&& fn);

    // How much of a line whose end has not arrived is held.
    std::size_t Pending() const noexcept { return partial_.size(); }

private:
    std::string partial_;     // the start of a line whose end has not arrived
    bool afterCr_ = false;    // the last block ended in a CR: an LF may follow
};

// Calls fn(std::string_view line) for every line of a whole text, in order.
template <class LineFn>
void ForEachLine(std::string_view text, LineFn&& fn) {
    LineSplitter splitter;
    splitter.Feed(text, fn);
    splitter.Finish(fn);
}

template <class LineFn>
void LineSplitter::Feed(std::string_view block, LineFn&& fn) {
    const char* p = block.data();
    const char* const end = p + block.size();
    if (p == end) return;
    if (afterCr_) {
        // The CR that ended the last block and this LF are one line end.
        afterCr_ = false;
        if (*p == '\n') ++p;
    }

    while (p < end) {
        // The first CR or LF ends the line (the rule above), many bytes looked at a time.
        const char* const stop = FirstOfEither(p, end, '\r', '\n');
        const auto length = static_cast<std::size_t>(stop - p);
        if (stop == end) {
            partial_.append(p, length);  // the line goes on in the next block
            return;
        }
        if (partial_.empty()) {
            fn(std::string_view(p, length));
        } else {
            partial_.append(p, length);
            fn(std::string_view(partial_));
            partial_.clear();
        }
        p = stop + 1;
        if (*stop == '\r') {
            if (p == end) {
                afterCr_ = true;
            } else if (*p == '\n') {
                ++p;
            }
        }
    }
}

template <class LineFn>
void LineSplitter::Finish(LineFn&& fn) {
    afterCr_ = false;
    if (partial_.empty()) return;
    // Cleared before the call, so that an error thrown by fn leaves the
    // splitter ready for a new text all the same.
    std::string last;
    last.swap(partial_);
    fn(std::string_view(last));
    last.clear();
    partial_.swap(last);  // keeps the room for the next text
}

}  // namespace kkm
