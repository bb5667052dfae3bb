// Number-text helpers for the totals of a cash-register report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "NumberText.h"

namespace kkm {

// Keeps only "0".."9", "." and "," in their order.
std::string KeepNumChars(std::string_view text);

// The text's integer part, ".", and exactly two fraction characters (cut,
// never rounded). The first "." or "," is the mark; later ones are dropped
// from the fraction. An empty integer part before a mark becomes "0".
// The empty text gives "0.00".
std::string FormatSum2(std::string_view text);

// As FormatSum2 with three fraction characters; the empty text gives "1.000".
std::string FormatQty3(std::string_view text);

// FormatQty3 of KeepNumChars of the text, with its "." replaced by the
// decimal mark of `format`: something TextToAmount reads.
std::string ToLocaleNumber(std::string_view text, const NumberFormat& format);

// A blank of any kind: a space, a tab or a no-break space. Between the
// digits of a total they group them as a person writes them.
constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\xA0'; }

// The value of a total read from a report: TextToAmount of ToLocaleNumber of
// the text. Only digits, "." and "," count; a text without any of them reads
// as zero. Throws TextToAmount's error (with the cleaned text in it) when
// the value does not fit an Amount.
Amount ReadTotal(std::string_view text, const NumberFormat& format);

// A total's value and what its reading dropped, cut or assumed.
struct TotalReading {
    Amount Value;
    bool NoDigit = false;        // no digit at all: the value is zero
    bool Minus = false;          // a "-" was dropped: the value is never negative
    bool Blanks = false;         // blanks (IsBlank) were dropped
    std::string Dropped;         // the other dropped characters, each once, in the order met
    bool LaterMarks = false;     // more than one "." or ",": only the first is the decimal mark
    bool DecimalsCut = false;    // a digit other than "0" beyond the third decimal was cut
    bool ThreeDecimals = false;  // one mark and exactly three decimals after it
};

// ReadTotal, with the account of what the reading dropped, cut or assumed:
// the same value by the same rule, which walks the whole text to tell it.
TotalReading ReadTotalWithAccount(std::string_view text, const NumberFormat& format);

// Exactly `width` characters: the text right-aligned in a field of `fill`,
// or `width` fill characters when the text is longer than the field.
std::string PadLeftStr(std::string_view text, char fill, std::uint8_t width);

// The value's decimal digits, with leading zeros up to `width` ("05", "0008";
// a longer value keeps all its digits).
std::string ZeroPadded(std::uint64_t value, std::size_t width);

}  // namespace kkm
