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

// TextToAmount of ToLocaleNumber of the text: the value of a total read from
// a report. Only digits, "." and "," count; a text without any of them reads
// as one. Throws TextToAmount's error (with the cleaned text in it) when
// the value does not fit an Amount.
Amount ReadLocaleNumber(std::string_view text, const NumberFormat& format);

// Exactly `width` characters: the text right-aligned in a field of `fill`,
// or `width` fill characters when the text is longer than the field.
std::string PadLeftStr(std::string_view text, char fill, std::uint8_t width);

}  // namespace kkm
