// Number-text helpers for the totals of a cash-register report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
// locale's decimal mark: something TextToAmount reads.
std::string ToLocaleNumber(std::string_view text);

// Exactly `width` characters: the text right-aligned in a field of `fill`,
// or `width` fill characters when the text is longer than the field.
std::string PadLeftStr(std::string_view text, char fill, std::uint8_t width);

}  // namespace kkm
