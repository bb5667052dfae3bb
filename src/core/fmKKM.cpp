#include "fmKKM.h"

#include <cstddef>

#include "NumberText.h"

namespace kkm {

namespace {

constexpr bool IsMark(char c) noexcept { return c == '.' || c == ','; }

// The common body of FormatSum2 and FormatQty3: the integer part, ".", and
// exactly `decimals` fraction characters, cut or filled with "0".
std::string FormatFixed(std::string_view text, std::size_t decimals, std::string_view forEmpty) {
    if (text.empty()) return std::string(forEmpty);

    std::string integer;
    std::string fraction;
    std::size_t mark = 0;
    while (mark < text.size() && !IsMark(text[mark])) ++mark;
    integer.assign(text.substr(0, mark));
    if (mark < text.size()) {
        // Further points and commas after the first mark are dropped; every
        // other character stays where it is.
        for (std::size_t i = mark + 1; i < text.size(); ++i) {
            if (!IsMark(text[i])) fraction.push_back(text[i]);
        }
        if (integer.empty()) integer = "0";
    }
    fraction.resize(decimals, '0');  // cuts (never rounds) or fills on the right

    integer.push_back('.');
    integer.append(fraction);
    return integer;
}

}  // namespace

std::string KeepNumChars(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || IsMark(c)) kept.push_back(c);
    }
    return kept;
}

std::string FormatSum2(std::string_view text) { return FormatFixed(text, 2, "0.00"); }

// An empty quantity means one piece, hence "1.000" rather than zero.
std::string FormatQty3(std::string_view text) { return FormatFixed(text, 3, "1.000"); }

std::string ToLocaleNumber(std::string_view text) {
    std::string number = FormatQty3(KeepNumChars(text));
    // Only digits and marks went in, and FormatQty3 dropped every mark but
    // the one it wrote as ".": the point is the only one in the text.
    number[number.find('.')] = LocaleDecimalMark();
    return number;
}

std::string PadLeftStr(std::string_view text, char fill, std::uint8_t width) {
    const std::size_t field = width;
    if (text.size() > field) return std::string(field, fill);
    std::string padded(field - text.size(), fill);
    padded.append(text);
    return padded;
}

}  // namespace kkm
