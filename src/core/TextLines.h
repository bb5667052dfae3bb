// The ordered list of lines of one text area.
//
// A line never holds its line break. Out-of-range access is no error: Get
// past the end gives the empty text, Insert or Delete at a bad index does
// nothing. The window reads an area into a TextLines once, runs an operation
// over it and writes it back once, so a run pays no per-line widget calls.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kkm {

// Calls fn(std::string_view line) for every line of a text, in order, without
// copying: CR LF, a lone LF and a lone CR each end a line; a break at the
// very end starts no further line; the empty text has no lines.
//
// Line ends are found with memchr, which looks at many bytes at a time: an
// LF first, then a CR in the stretch before it.
template <class LineFn>
void ForEachLine(std::string_view text, LineFn&& fn) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto find = [](const char* from, const char* to, char c) {
        const void* hit = std::memchr(from, c, static_cast<std::size_t>(to - from));
        return hit != nullptr ? static_cast<const char*>(hit) : to;
    };
    const char* lf = p < end ? find(p, end, '\n') : end;  // the next LF at or after p, or end
    while (p < end) {
        if (lf < p) lf = find(p, end, '\n');
        const char* const stop = find(p, lf, '\r');  // a CR before the LF ends the line first
        fn(std::string_view(p, static_cast<std::size_t>(stop - p)));
        if (stop == end) break;
        p = stop + 1;
        if (*stop == '\r' && p < end && *p == '\n') ++p;
    }
}

class TextLines {
public:
    using Index = std::ptrdiff_t;

    TextLines() = default;
    explicit TextLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Splits text into lines with the rules of ForEachLine.
    static TextLines FromText(std::string_view text);

    // The lines joined with `separator` after each line but the last.
    std::string Join(std::string_view separator = "\n") const;

    Index Count() const noexcept { return static_cast<Index>(lines_.size()); }
    std::string_view Get(Index i) const noexcept {
        return (i >= 0 && i < Count()) ? std::string_view(lines_[static_cast<std::size_t>(i)])
                                       : std::string_view();
    }
    void Insert(Index i, std::string line);
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Delete(Index i);
    void Clear() noexcept { lines_.clear(); }

    // Whole-list access for batch operations.
    std::vector<std::string>& Items() noexcept { return lines_; }
    const std::vector<std::string>& Items() const noexcept { return lines_; }

    friend bool operator==(const TextLines&, const TextLines&) = default;

private:
    std::vector<std::string> lines_;
};

}  // namespace kkm
