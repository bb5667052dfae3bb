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

bool HasNumberChar(std::string_view text) noexcept {
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || IsMark(c)) return true;
    }
    return false;
}

// The general way: TextToAmount of ToLocaleNumber of the text, zero for a
// text without digit, "." or "," (which ToLocaleNumber makes "1.000").
Amount ReadThroughText(std::string_view text, const NumberFormat& format) {
    if (!HasNumberChar(text)) return Amount();
    return TextToAmount(ToLocaleNumber(text, format), format);
}

// A character the reading drops, other than a digit or a mark, entered in
// the account.
void NoteDropped(char c, TotalReading& account) {
    if (c == '-') {
        account.Minus = true;
    } else if (IsBlank(c)) {
        account.Blanks = true;
    } else if (account.Dropped.find(c) == std::string::npos) {
        account.Dropped.push_back(c);
    }
}

// The reading of a total in one pass over the text, without the two
// intermediate texts: KeepNumChars keeps digits, "." and ","; the first mark
// splits the integer digits from the fraction digits and later marks are
// dropped; FormatQty3 cuts or fills the fraction to three digits; TextToAmount
// then reads a plain positive decimal, which is out of range only when its
// integer part is. So the value is integer * 10000 + fraction * 10, where it
// fits, and zero for a text without digits (ReadTotal's rule for a text
// without any digit or mark; marks alone read as zero anyway).
//
// Without the account (`Account` false) the scan stops after the third
// decimal; with it, it walks the whole text and enters each dropped, cut or
// assumed character in `*account`.
//
// False when the value does not fit: the caller then takes the general way,
// which raises the error with its exact message.
template <bool Account>
bool ReadAtOnce(std::string_view text, Amount& value, TotalReading* account) {
    // At most 15 significant integer digits can fit: 10^15 * 10000 is
    // already beyond the Amount range, while anything below 10^15 times
    // 10000 plus the fraction still fits an unsigned 64-bit number.
    constexpr std::uint64_t IntegerLimit = 1'000'000'000'000'000;

    const char* p = text.data();
    const char* const end = p + text.size();
    std::uint64_t integer = 0;
    bool fits = true;
    bool anyDigit = false;
    bool seenMark = false;
    while (p < end) {
        const char c = *p++;
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit <= 9) {
            integer = integer * 10 + digit;  // leading zeros leave it 0
            if (integer >= IntegerLimit) {
                if constexpr (!Account) return false;
                fits = false;
                integer = 0;  // the value is taken the general way
            }
            if constexpr (Account) anyDigit = true;
        } else if (IsMark(c)) {
            seenMark = true;
            break;
        } else if constexpr (Account) {
            NoteDropped(c, *account);
        }
    }
    // After the first mark only the first three digits count: later marks
    // are dropped and further digits cut, so without the account the scan
    // stops there.
    std::uint64_t fraction = 0;
    int decimals = 0;
    if (seenMark) {
        for (; p < end && (Account || decimals < 3); ++p) {
            const char c = *p;
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
            if (digit <= 9) {
                if (decimals < 3) {
                    fraction = fraction * 10 + digit;
                } else if constexpr (Account) {
                    if (c != '0') account->DecimalsCut = true;
                }
                ++decimals;
                if constexpr (Account) anyDigit = true;
            } else if constexpr (Account) {
                if (IsMark(c)) {
                    account->LaterMarks = true;
                } else {
                    NoteDropped(c, *account);
                }
            }
        }
    }
    if constexpr (Account) {
        account->NoDigit = !anyDigit;
        account->ThreeDecimals = seenMark && !account->LaterMarks && decimals == 3;
    }
    for (int d = decimals; d < 3; ++d) fraction *= 10;

    const std::uint64_t units =
        integer * static_cast<std::uint64_t>(Amount::UnitsPerOne) + fraction * 10;
    if (!fits || units > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    value = Amount::FromUnits(static_cast<std::int64_t>(units));
    return true;
}

// The one-pass reading holds for every mark but a digit, which TextToAmount
// would read as part of the integer digits.
bool MarkIsDigit(const NumberFormat& format) noexcept {
    return format.DecimalMark >= '0' && format.DecimalMark <= '9';
}

}  // namespace

Amount ReadTotal(std::string_view text, const NumberFormat& format) {
    if (!MarkIsDigit(format)) {
        Amount value;
        if (ReadAtOnce<false>(text, value, nullptr)) return value;
    }
    return ReadThroughText(text, format);
}

TotalReading ReadTotalWithAccount(std::string_view text, const NumberFormat& format) {
    TotalReading reading;
    if (!ReadAtOnce<true>(text, reading.Value, &reading) || MarkIsDigit(format)) {
        reading.Value = ReadThroughText(text, format);
    }
    return reading;
}

std::string PadLeftStr(std::string_view text, char fill, std::uint8_t width) {
    const std::size_t field = width;
    if (text.size() > field) return std::string(field, fill);
    std::string padded(field - text.size(), fill);
    padded.append(text);
    return padded;
}

std::string ZeroPadded(std::uint64_t value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace kkm
