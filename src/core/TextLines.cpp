#include "TextLines.h"

#include <cstring>

namespace kkm {

TextLines TextLines::FromText(std::string_view text) {
    // Line ends are found with memchr, which looks at many bytes at a time:
    // an LF first, then a CR in the stretch before it. The list is sized
    // once from the count of LFs (lone CRs, rare, add to it as they come).
    if (text.empty()) return TextLines();
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto find = [](const char* from, const char* to, char c) {
        const void* hit = std::memchr(from, c, static_cast<std::size_t>(to - from));
        return hit != nullptr ? static_cast<const char*>(hit) : to;
    };

    std::size_t breaks = 0;
    for (const char* q = p; (q = find(q, end, '\n')) != end; ++q) ++breaks;
    std::vector<std::string> lines;
    lines.reserve(breaks + 1);

    const char* lf = find(p, end, '\n');  // the next LF at or after p, or end
    while (p < end) {
        if (lf < p) lf = find(p, end, '\n');
        const char* const stop = find(p, lf, '\r');  // a CR before the LF ends the line first
        lines.emplace_back(p, stop);
        if (stop == end) break;
        p = stop + 1;
        if (*stop == '\r' && p < end && *p == '\n') ++p;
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
