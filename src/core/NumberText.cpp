#include "NumberText.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "Error.h"

namespace kkm {

namespace {

// Magnitudes of the two ends of the Amount range, as unsigned numbers: the
// negative end is one larger than the positive one.
constexpr std::uint64_t MaxPositiveMagnitude =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
constexpr std::uint64_t MaxNegativeMagnitude = MaxPositiveMagnitude + 1;


// The value of a hexadecimal digit, or -1 for any other character.
constexpr int HexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid floating point value");
    throw KkmError(std::move(message));
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    throw KkmError(std::move(message));
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

// An optional "+" or "-" at `pos`: the place after it, and whether it is
// a "-" in `negative`.
std::size_t SkipSign(std::string_view text, std::size_t pos, bool& negative) noexcept {
    negative = pos < text.size() && text[pos] == '-';
    return pos < text.size() && (negative || text[pos] == '+') ? pos + 1 : pos;
}

// The blanks a number may begin with and its sign, as both readers take
// them.
std::size_t SkipBlanksAndSign(std::string_view text, bool& negative) noexcept {
    return SkipSign(text, SkipBlanks(text, 0), negative);
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// The digits before and after the decimal mark, seen as one digit sequence
// without copying them.
class DigitSequence {
public:
    DigitSequence(std::string_view integerDigits, std::string_view fractionDigits) noexcept
        : integer_(integerDigits), fraction_(fractionDigits) {}

    std::size_t Size() const noexcept { return integer_.size() + fraction_.size(); }
    int At(std::size_t i) const noexcept {
        const char c = i < integer_.size() ? integer_[i] : fraction_[i - integer_.size()];
        return c - '0';
    }

private:
    std::string_view integer_;
    std::string_view fraction_;
};

// An exponent read with this magnitude or more is kept at it. Any real text
// has far fewer digits than this, so a capped exponent still decides the
// result the same way: out of range when positive, zero when negative.
constexpr std::int64_t ExponentCap = 1'000'000'000'000'000'000;

// The magnitude of digits × 10^scale rounded to a whole number, half to even;
// `ok` turns false when the rounded magnitude does not fit `limit`.
std::uint64_t RoundedMagnitude(const DigitSequence& digits, std::int64_t scale, std::uint64_t limit,
                               bool& ok) noexcept {
    ok = true;
    std::size_t first = 0;
    while (first < digits.Size() && digits.At(first) == 0) ++first;
    if (first == digits.Size()) return 0;  // zero, whatever the exponent

    const auto significant = static_cast<std::int64_t>(digits.Size() - first);
    // 19 digits always fit in 64 unsigned bits (and so does 10^19, the
    // largest value a round-up of 19 nines can give); anything longer is
    // beyond the Amount range anyway.
    constexpr std::int64_t MaxDigits = 19;

    std::uint64_t magnitude = 0;
    if (scale >= 0) {
        if (significant + scale > MaxDigits) {
            ok = false;
            return 0;
        }
        for (std::size_t i = first; i < digits.Size(); ++i) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(digits.At(i));
        }
        for (std::int64_t i = 0; i < scale; ++i) magnitude *= 10;
    } else {
        const std::int64_t kept = significant + scale;  // digits left of the unit point
        if (kept < 0) return 0;  // below a tenth of the last unit: rounds to zero
        if (kept > MaxDigits) {
            ok = false;
            return 0;
        }
        const std::size_t cut = first + static_cast<std::size_t>(kept);
        for (std::size_t i = first; i < cut; ++i) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(digits.At(i));
        }
        // Round on the dropped digits: above a half goes up, below goes down,
        // an exact half goes to the even neighbour.
        const int firstDropped = digits.At(cut);
        bool roundUp = firstDropped > 5;
        if (firstDropped == 5) {
            bool moreThanHalf = false;
            for (std::size_t i = cut + 1; i < digits.Size() && !moreThanHalf; ++i) {
                moreThanHalf = digits.At(i) != 0;
            }
            roundUp = moreThanHalf || (magnitude % 2 == 1);
        }
        if (roundUp) ++magnitude;
    }
    if (magnitude > limit) ok = false;
    return magnitude;
}

}  // namespace

std::string_view AmountText(Amount value, const NumberFormat& format,
                            AmountTextBuffer& buffer) noexcept {
    // Written from the end of the buffer backwards, digits two at a time
    // (half the divisions): a running line of the report holds one of these
    // for every total of the source.
    static constexpr char DigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const auto writePair = [](char* at, std::uint32_t pair) noexcept {
        at[0] = DigitPairs[2 * pair];
        at[1] = DigitPairs[2 * pair + 1];
    };

    char* end = buffer.data() + buffer.size();
    char* p = end;
    const std::int64_t units = value.Units();
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units)
                                              : static_cast<std::uint64_t>(units);
    const auto perOne = static_cast<std::uint64_t>(Amount::UnitsPerOne);
    std::uint64_t whole = magnitude / perOne;
    const auto fraction = static_cast<std::uint32_t>(magnitude - whole * perOne);

    if (fraction != 0) {
        // The four decimals, then their trailing zeros cut off the end.
        p -= 4;
        writePair(p, fraction / 100);
        writePair(p + 2, fraction % 100);
        while (end[-1] == '0') --end;  // fraction != 0: one digit is not
        *--p = format.DecimalMark;
    }
    while (whole >= 100) {
        p -= 2;
        writePair(p, static_cast<std::uint32_t>(whole % 100));
        whole /= 100;
    }
    if (whole >= 10) {
        p -= 2;
        writePair(p, static_cast<std::uint32_t>(whole));
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    if (units < 0) *--p = '-';
    return {p, static_cast<std::size_t>(end - p)};
}

std::string AmountToText(Amount value, const NumberFormat& format) {
    AmountTextBuffer buffer;
    return std::string(AmountText(value, format, buffer));
}

Amount TextToAmount(std::string_view text, const NumberFormat& format) {
    const char mark = format.DecimalMark;
    bool negative = false;
    std::size_t pos = SkipBlanksAndSign(text, negative);

    const std::size_t integerBegin = pos;
    pos = SkipDigits(text, pos);
    const std::string_view integerDigits = text.substr(integerBegin, pos - integerBegin);

    bool hasMark = false;
    std::string_view fractionDigits;
    if (pos < text.size() && text[pos] == mark) {
        hasMark = true;
        const std::size_t fractionBegin = ++pos;
        pos = SkipDigits(text, pos);
        fractionDigits = text.substr(fractionBegin, pos - fractionBegin);
    }
    if (integerDigits.empty() && !hasMark) ThrowNotFloat(text);

    // The exponent's digits may be missing ("2E" is 2).
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        bool exponentNegative = false;
        pos = SkipSign(text, pos + 1, exponentNegative);
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            const int digit = text[pos] - '0';
            exponent = exponent > (ExponentCap - digit) / 10 ? ExponentCap : exponent * 10 + digit;
        }
        if (exponentNegative) exponent = -exponent;
    }

    pos = SkipBlanks(text, pos);
    if (pos != text.size()) ThrowNotFloat(text);

    // digits × 10^(exponent − decimals) in ten-thousandths is
    // digits × 10^(exponent − decimals + 4).
    const std::int64_t scale =
        exponent - static_cast<std::int64_t>(fractionDigits.size()) + 4;
    bool ok = true;
    const std::uint64_t magnitude =
        RoundedMagnitude(DigitSequence(integerDigits, fractionDigits), scale,
                         negative ? MaxNegativeMagnitude : MaxPositiveMagnitude, ok);
    if (!ok) ThrowNotFloat(text);

    // Unsigned negation wraps, so the magnitude 2^63 gives the most negative
    // amount; the conversion back to signed is modular.
    return Amount::FromUnits(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

std::string IntegerToText(std::int32_t value) { return std::to_string(value); }

std::int32_t TextToInteger(std::string_view text) {
    // Plain decimal digits, as the dates of a report hold, are read at once:
    // nine of them always fit. Every other text takes the whole pattern.
    if (!text.empty() && text.size() <= 9) {
        std::int32_t value = 0;
        std::size_t i = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
        if (i == text.size()) return value;
    }

    // The empty text needs no check of its own: it has no digits.
    bool negative = false;
    std::size_t pos = SkipBlanksAndSign(text, negative);

    // A hexadecimal number starts with "$", "x", "X", "0x" or "0X".
    std::size_t hexPrefix = 0;
    if (pos < text.size()) {
        const char c = text[pos];
        if (c == '$' || c == 'x' || c == 'X') {
            hexPrefix = 1;
        } else if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            hexPrefix = 2;
        }
    }

    if (hexPrefix != 0) {
        pos += hexPrefix;
        const std::size_t begin = pos;
        std::uint32_t pattern = 0;
        int significant = 0;
        for (int digit = 0; pos < text.size() && (digit = HexDigitValue(text[pos])) >= 0; ++pos) {
            if (significant > 0 || digit != 0) ++significant;
            if (significant > 8) ThrowNotInteger(text);
            pattern = pattern * 16 + static_cast<std::uint32_t>(digit);
        }
        if (pos == begin || pos != text.size()) ThrowNotInteger(text);
        // The digits are a 32-bit pattern: "$FFFFFFFF" is -1. Unsigned
        // negation wraps and the conversion to signed is modular.
        return static_cast<std::int32_t>(negative ? 0 - pattern : pattern);
    }

    const std::size_t begin = pos;
    constexpr std::uint64_t MaxPositive = 2147483647;
    constexpr std::uint64_t MaxNegative = 2147483648;
    std::uint64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        if (magnitude > MaxNegative) ThrowNotInteger(text);
    }
    if (pos == begin || pos != text.size()) ThrowNotInteger(text);
    if (magnitude > (negative ? MaxNegative : MaxPositive)) ThrowNotInteger(text);
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string_view TrimText(std::string_view text) noexcept {
    const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace kkm
