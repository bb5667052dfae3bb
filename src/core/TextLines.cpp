#include "TextLines.h"

#include <algorithm>

namespace kkm {

TextLines TextLines::FromText(std::string_view text) {
    // The list is sized once from the count of LFs (lone CRs, rare, add to
    // it as they come).
    if (text.empty()) return TextLines();
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::vector<std::string> lines;
    lines.reserve(breaks + 1);
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return TextLines(std::move(lines));
}

std::string TextLines::Join(std::string_view separator) const {
    std::size_t size = 0;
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
