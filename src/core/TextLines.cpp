/*
 * Joins the lines into one text, and edits the list by index, ignoring indexes out of range.
 */
#include "TextLines.h"

#include <algorithm>

namespace kkm {

std::string TextLines::Join(std::string_view separator) const {
    std::size_t size = 0;
    // Counts one separator too many, so appending never reallocates: "ab" and "c" with "\n"
    // reserve 5 and use 4.
    for (const auto& line : lines_) size += line.size() + separator.size();
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i != 0) text.append(separator);
        text.append(lines_[i]);
    }
    return text;
}

void TextLines::Insert(Index i, std::string line) {
    if (i < 0 || i > Count()) return;
    lines_.insert(lines_.begin() + i, std::move(line));
}

void TextLines::Delete(Index i) {
    if (i < 0 || i >= Count()) return;
    lines_.erase(lines_.begin() + i);
}

}  // namespace kkm
