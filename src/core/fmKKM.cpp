#include "fmKKM.h"

#include <cstddef>
#include <limits>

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
        if (integer.empty()) integer.assign(1, '0');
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

std::string ToLocaleNumber(std::string_view text, const NumberFormat& format) {
    std::string number = FormatQty3(KeepNumChars(text));
    // Only digits and marks went in, and FormatQty3 dropped every mark but
    // the one it wrote as ".": the point is the only one in the text.
    number[number.find('.')] = format.DecimalMark;
    return number;
}

namespace {

// ReadLocaleNumber in one pass over the text, without the two intermediate
// texts: KeepNumChars keeps digits, "." and ","; the first mark splits the
// integer digits from the fraction digits and later marks are dropped;
// FormatQty3 cuts or fills the fraction to three digits (and makes the empty
// text "1.000"); TextToAmount then reads a plain positive decimal, which is
// out of range only when its integer part is. So the value is
// integer * 10000 + fraction * 10, where it fits.
//
// False when it does not fit: the caller then takes the general way, which
// raises the error with its exact message.
bool ReadNumberCharsAtOnce(std::string_view text, Amount& value) noexcept {
    // At most 15 significant integer digits can fit: 10^15 * 10000 is
    // already beyond the Amount range, while anything below 10^15 times
    // 10000 plus the fraction still fits an unsigned 64-bit number.
    constexpr std::uint64_t IntegerLimit = 1'000'000'000'000'000;

    const char* p = text.data();
    const char* const end = p + text.size();
    std::uint64_t integer = 0;
    bool seenNumberChar = false;
    bool seenMark = false;
    while (p < end) {
        const char c = *p++;
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit <= 9) {
            seenNumberChar = true;
            integer = integer * 10 + digit;  // leading zeros leave it 0
            if (integer >= IntegerLimit) return false;
        } else if (IsMark(c)) {
            seenNumberChar = seenMark = true;
            break;
        }
    }
    // After the first mark only the first three digits count: later marks
    // are dropped and further digits cut, so the scan stops there.
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    if (seenMark) {
        for (; p < end && fractionDigits < 3; ++p) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
            if (digit <= 9) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            }
        }
    }
    if (!seenNumberChar) integer = 1;  // FormatQty3 of the empty text is "1.000"
    for (; fractionDigits < 3; ++fractionDigits) fraction *= 10;

    const std::uint64_t units =
        integer * static_cast<std::uint64_t>(Amount::UnitsPerOne) + fraction * 10;
    if (units > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    value = Amount::FromUnits(static_cast<std::int64_t>(units));
    return true;
}

}  // namespace

Amount ReadLocaleNumber(std::string_view text, const NumberFormat& format) {
    // The one-pass reading holds for every mark but a digit, which
    // TextToAmount would read as part of the integer digits.
    const char mark = format.DecimalMark;
    if (mark < '0' || mark > '9') {
        Amount value;
        if (ReadNumberCharsAtOnce(text, value)) return value;
    }
    return TextToAmount(ToLocaleNumber(text, format), format);
}

std::string PadLeftStr(std::string_view text, char fill, std::uint8_t width) {
    const std::size_t field = width;
    if (text.size() > field) return std::string(field, fill);
    std::string padded(field - text.size(), fill);
    padded.append(text);
    return padded;
}

}  // namespace kkm
