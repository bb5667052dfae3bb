// Money amounts and the general conversions between numbers and text.
//
// All texts are Windows-1251 byte strings; every length counts bytes.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace kkm {

// Money as a signed 64-bit count of ten-thousandths (four implied decimals):
// 0.01 is held as 100. Range -922337203685477.5808 .. 922337203685477.5807.
// Sums and differences are exact; one outside the range throws KkmError
// "Invalid floating point operation".
class Amount {
public:
    static constexpr std::int64_t UnitsPerOne = 10000;

    constexpr Amount() noexcept = default;
    static constexpr Amount FromUnits(std::int64_t units) noexcept { return Amount(units); }
    constexpr std::int64_t Units() const noexcept { return units_; }

    friend Amount operator+(Amount a, Amount b);
    friend Amount operator-(Amount a, Amount b);
    Amount& operator+=(Amount other) { return *this = *this + other; }
    Amount& operator-=(Amount other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Amount, Amount) noexcept = default;

private:
    constexpr explicit Amount(std::int64_t units) noexcept : units_(units) {}
    std::int64_t units_ = 0;
};

// The decimal separator of the user's locale ('.' until set). Process-wide;
// the window and the command line set it from the locale at start-up and
// whenever the regional settings change.
char LocaleDecimalMark() noexcept;
void SetLocaleDecimalMark(char mark) noexcept;

// "0" for zero; otherwise an optional "-", the integer digits ("0" below
// one) and, only when the four decimals are not all zero, the decimal mark
// and the decimals without trailing zeros. Never an exponent or grouping.
std::string AmountToText(Amount value);

// Blanks, optional sign, digits, optional mark and digits (at least one
// character of digits or mark), optional exponent (E/e, optional sign,
// digits), blanks. Exact decimal arithmetic, rounded half to even to four
// decimals. Throws KkmError "'<text>' is not a valid floating point value"
// when the text does not fit the pattern or the value is out of range.
Amount TextToAmount(std::string_view text);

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
