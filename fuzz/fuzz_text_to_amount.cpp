// TextToAmount against a slow exact model of its rules, plus the texts an
// amount is written in and cleaned to.
//
// Input: the first byte picks the decimal mark ("." or ","), the second a
// field width for PadLeftStr; the rest is the text.
//
// The model reads the pattern step by step and does its arithmetic on
// decimal digit strings, so it shares no code and no numeric shortcut with
// the implementation. Any difference in the value, in success or failure,
// or in the error message aborts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Error.h"
#include "FuzzSupport.h"
#include "NumberText.h"
#include "fmKKM.h"

namespace {

using kkm::fuzz::Escaped;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view StripLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// a <=> b for digit strings without leading zeros.
int CompareDigits(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a.compare(b) > 0 ? 1 : 0);
}

// Adds one to a digit string.
std::string Increment(std::string digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// The value of a digit string known to fit 64 unsigned bits.
std::uint64_t DigitsValue(std::string_view digits) {
    std::uint64_t v = 0;
    for (const char c : digits) v = v * 10 + static_cast<std::uint64_t>(c - '0');
    return v;
}

// The amount the text stands for in ten-thousandths, or nothing when the
// text does not fit the pattern or the value does not fit an Amount.
std::optional<std::int64_t> ModelTextToAmount(std::string_view t, char mark) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    std::string digits;  // of steps 3 and 4 together
    bool anyNumberPart = false;
    while (i < t.size() && IsDigit(t[i])) {
        digits.push_back(t[i++]);
        anyNumberPart = true;
    }
    std::size_t decimals = 0;
    if (i < t.size() && t[i] == mark) {
        ++i;
        anyNumberPart = true;
        while (i < t.size() && IsDigit(t[i])) {
            digits.push_back(t[i++]);
            ++decimals;
        }
    }
    if (!anyNumberPart) return std::nullopt;
    std::string exponentDigits;
    bool exponentNegative = false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponentNegative = t[i++] == '-';
        while (i < t.size() && IsDigit(t[i])) exponentDigits.push_back(t[i++]);
    }
    while (i < t.size() && t[i] == ' ') ++i;
    if (i != t.size()) return std::nullopt;

    const std::string_view significant = StripLeadingZeros(digits);
    if (significant.empty()) return 0;  // zero, whatever the exponent and sign

    // Units are the digits times 10^scale, scale = exponent - decimals + 4.
    // An exponent of more than 18 digits dwarfs any digit count an input can
    // hold: the value is then far beyond the range or far below a unit.
    const std::string_view exponentText = StripLeadingZeros(exponentDigits);
    if (exponentText.size() > 18) {
        if (exponentNegative) return 0;
        return std::nullopt;
    }
    const std::int64_t exponent = static_cast<std::int64_t>(DigitsValue(exponentText));
    const std::int64_t scale = (exponentNegative ? -exponent : exponent) -
                               static_cast<std::int64_t>(decimals) + 4;
    const auto length = static_cast<std::int64_t>(significant.size());

    std::string units;  // the rounded magnitude in decimal digits
    if (scale >= 0) {
        // At least 10^(length - 1 + scale): beyond 2^63 from 20 digits on.
        if (length + scale > 20) return std::nullopt;
        units = std::string(significant) + std::string(static_cast<std::size_t>(scale), '0');
    } else {
        const std::int64_t cut = -scale;  // digits right of the unit point
        // Below a hundredth of a unit: rounds to zero.
        if (cut > length + 1) return 0;
        const std::string padded =
            std::string(static_cast<std::size_t>(cut + 1 > length ? cut + 1 - length : 0), '0') +
            std::string(significant);
        const std::size_t point = padded.size() - static_cast<std::size_t>(cut);
        std::string whole = padded.substr(0, point);
        const std::string dropped = padded.substr(point);
        bool up = false;
        if (dropped[0] > '5') {
            up = true;
        } else if (dropped[0] == '5') {
            const bool aboveHalf = dropped.find_first_not_of('0', 1) != std::string::npos;
            up = aboveHalf || ((whole.back() - '0') % 2 == 1);
        }
        if (up) whole = Increment(whole);
        units = std::string(StripLeadingZeros(whole));
        if (units.empty()) return 0;
    }
    const std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    if (CompareDigits(StripLeadingZeros(units), limit) > 0) return std::nullopt;
    const std::uint64_t magnitude = DigitsValue(units);
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::string ModelAmountToText(std::int64_t units, char mark) {
    if (units == 0) return "0";
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units)
                                              : static_cast<std::uint64_t>(units);
    std::string text = units < 0 ? "-" : "";
    text += std::to_string(magnitude / 10000);
    std::string decimals = std::to_string(magnitude % 10000 + 10000).substr(1);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    if (!decimals.empty()) text += mark + decimals;
    return text;
}

// FormatSum2 (2 decimals, "0.00" for the empty text) and FormatQty3
// (3 decimals, "1.000").
std::string ModelFormatFixed(std::string_view t, std::size_t decimals) {
    if (t.empty()) return decimals == 2 ? "0.00" : "1.000";
    const std::size_t mark = t.find_first_of(".,");
    std::string integer(t.substr(0, mark));
    std::string fraction;
    if (mark != std::string_view::npos) {
        for (const char c : t.substr(mark + 1)) {
            if (c != '.' && c != ',') fraction.push_back(c);
        }
        if (integer.empty()) integer = "0";
    }
    fraction = (fraction + std::string(decimals, '0')).substr(0, decimals);
    return integer + "." + fraction;
}

void CheckTextToAmount(std::string_view text, char mark) {
    const std::optional<std::int64_t> expected = ModelTextToAmount(text, mark);
    std::optional<std::int64_t> got;
    std::string message;
    try {
        got = kkm::TextToAmount(text, kkm::NumberFormat{mark}).Units();
    } catch (const kkm::KkmError& error) {
        message = error.Message();
    }
    const auto detail = [&] {
        return "text '" + Escaped(text) + "' mark '" + mark + "': model " +
               (expected ? std::to_string(*expected) : "fails") + ", got " +
               (got ? std::to_string(*got) : "error \"" + Escaped(message) + "\"");
    };
    FUZZ_CHECK(expected == got, detail());
    if (!got) {
        FUZZ_CHECK(message == "'" + std::string(text) + "' is not a valid floating point value",
                   detail());
        return;
    }
    // The general text of the amount is exact and reads back as the same amount.
    const kkm::Amount amount = kkm::Amount::FromUnits(*got);
    const kkm::NumberFormat format{mark};
    const std::string written = kkm::AmountToText(amount, format);
    FUZZ_CHECK(written == ModelAmountToText(*got, mark), detail() + ", written " + Escaped(written));
    FUZZ_CHECK(kkm::TextToAmount(written, format) == amount, detail() + ", written " + Escaped(written));
}

// What a total of the report goes through before TextToAmount reads it.
void CheckCleaning(std::string_view text, char mark, std::uint8_t width) {
    std::string kept;
    for (const char c : text) {
        if (IsDigit(c) || c == '.' || c == ',') kept.push_back(c);
    }
    FUZZ_CHECK(kkm::KeepNumChars(text) == kept, Escaped(text));
    FUZZ_CHECK(kkm::FormatSum2(text) == ModelFormatFixed(text, 2), Escaped(text));
    FUZZ_CHECK(kkm::FormatQty3(text) == ModelFormatFixed(text, 3), Escaped(text));

    // Always digits, the mark and three digits, read by TextToAmount unless
    // the integer part is beyond the range.
    std::string local = ModelFormatFixed(kept, 3);
    local[local.find('.')] = mark;
    const kkm::NumberFormat format{mark};
    const std::string cleaned = kkm::ToLocaleNumber(text, format);
    FUZZ_CHECK(cleaned == local, Escaped(text) + " cleaned to " + Escaped(cleaned));
    const std::string_view integer =
        StripLeadingZeros(std::string_view(local).substr(0, local.size() - 4));
    const std::uint64_t thousandths = DigitsValue(std::string_view(local).substr(local.size() - 3));
    // The largest amount is 922337203685477.5807.
    const int order = CompareDigits(integer, "922337203685477");
    const bool fits = order < 0 || (order == 0 && thousandths <= 580);
    std::optional<std::int64_t> read;
    try {
        read = kkm::TextToAmount(cleaned, format).Units();
    } catch (const kkm::KkmError&) {
    }
    FUZZ_CHECK(read.has_value() == fits, Escaped(cleaned));
    if (read) {
        const auto expected = static_cast<std::int64_t>(DigitsValue(integer) * 10000 + thousandths * 10);
        FUZZ_CHECK(*read == expected, Escaped(cleaned));
    }
    // The one-pass reading of a total gives the same, or fails the same (a
    // text without any digit or mark reads as zero), with or without the
    // account of what it dropped.
    const bool numberChar = text.find_first_of("0123456789.,") != std::string_view::npos;
    const std::optional<std::int64_t> total = numberChar ? read : std::optional<std::int64_t>(0);
    std::optional<std::int64_t> direct;
    try {
        direct = kkm::ReadTotal(text, format).Units();
    } catch (const kkm::KkmError&) {
    }
    FUZZ_CHECK(direct == total, Escaped(text) + " read in one pass");
    std::optional<std::int64_t> accounted;
    try {
        accounted = kkm::ReadTotalWithAccount(text, format).Value.Units();
    } catch (const kkm::KkmError&) {
    }
    FUZZ_CHECK(accounted == total, Escaped(text) + " read with the account");

    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    FUZZ_CHECK(kkm::TrimText(text) == text.substr(begin, end - begin), Escaped(text));

    const std::string padded = kkm::PadLeftStr(text, '0', width);
    const std::string expectedPad = text.size() > width
                                        ? std::string(width, '0')
                                        : std::string(width - text.size(), '0') + std::string(text);
    FUZZ_CHECK(padded == expectedPad, Escaped(text) + " width " + std::to_string(width));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kkm::fuzz::Input input(data, size);
    const char mark = (input.Byte() & 1) != 0 ? ',' : '.';
    const std::uint8_t width = input.Byte();
    const std::string_view text = input.Rest();

    CheckTextToAmount(text, mark);
    CheckCleaning(text, mark, width);
    return 0;
}
