#include "TextLines.h"

namespace kkm {

TextLines TextLines::FromText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const std::size_t n = text.size();
    while (start < n) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
    }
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
