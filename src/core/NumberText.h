// The general conversions between numbers and text.
//
// All texts are Windows-1251 byte strings; every length counts bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Amount.h"

namespace kkm {

// How numbers are written and read: the one setting that comes from the
// user's locale. The front ends take it from the locale (or the command
// line) and pass it down to every conversion that needs it.
struct NumberFormat {
    char DecimalMark = '.';  // a Windows-1251 character

    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// A decimal digit, "0" to "9".
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Room for the longest text of an amount, "-922337203685477.5808".
using AmountTextBuffer = std::array<char, 24>;

// "0" for zero; otherwise an optional "-", the integer digits ("0" below
// one) and, only when the four decimals are not all zero, the decimal mark
// and the decimals without trailing zeros. Never an exponent or grouping.
std::string AmountToText(Amount value, const NumberFormat& format);

// The same text written into `buffer`, for callers that copy it on at once:
// no allocation. The view points into the buffer.
std::string_view AmountText(Amount value, const NumberFormat& format,
                            AmountTextBuffer& buffer) noexcept;

// Blanks, optional sign, digits, optional decimal mark and digits (at least one
// character of digits or mark), optional exponent (E/e, optional sign,
// digits), blanks. Exact decimal arithmetic, rounded half to even to four
// decimals. Throws KkmError "'<text>' is not a valid floating point value"
// when the text does not fit the pattern or the value is out of range.
Amount TextToAmount(std::string_view text, const NumberFormat& format);

// Decimal digits, "-" for a negative value.
std::string IntegerToText(std::int32_t value);

// Leading blanks, optional sign, then a decimal number or a hexadecimal one
// with the prefix "$", "x", "X", "0x" or "0X" (at most eight significant
// digits, read as a 32-bit pattern). No trailing blanks. Throws KkmError
// "'<text>' is not a valid integer value".
std::int32_t TextToInteger(std::string_view text);

// Removes leading and trailing characters with codes 0..32. The result is a
// view into the argument.
std::string_view TrimText(std::string_view text) noexcept;

}  // namespace kkm
