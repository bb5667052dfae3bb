// The ordered list of lines of one text area.
//
// A line never holds its line break. Out-of-range access is no error: Get
// past the end gives the empty text, Insert or Delete at a bad index does
// nothing. The window reads an area into a TextLines once, runs an operation
// over it and writes it back once, so a run pays no per-line widget calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "LineSplitter.h"

namespace kkm {

class TextLines {
public:
    using Index = std::ptrdiff_t;

    TextLines() = default;
    explicit TextLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}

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
