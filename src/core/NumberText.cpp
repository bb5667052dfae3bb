#include "NumberText.h"

#include <atomic>
#include <cstddef>
#include <limits>

#include "Error.h"

namespace kkm {

namespace {

constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinUnits = std::numeric_limits<std::int64_t>::min();

// Magnitudes of the two ends of the Amount range, as unsigned numbers: the
// negative end is one larger than the positive one.
constexpr std::uint64_t MaxPositiveMagnitude = static_cast<std::uint64_t>(MaxUnits);
constexpr std::uint64_t MaxNegativeMagnitude = MaxPositiveMagnitude + 1;

// The read-out of the user's locale. Written by the window at start-up and on
// a change of the regional settings, read by every conversion. Atomic only so
// that a stray read from another thread is not a data race; the program
// itself touches it from the one window thread.
std::atomic<char> g_decimalMark{'.'};

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1 for any other character.
constexpr int HexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

[[noreturn]] void ThrowOutOfRange() { throw KkmError("Invalid floating point operation"); }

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

Amount operator+(Amount a, Amount b) {
    const std::int64_t x = a.units_;
    const std::int64_t y = b.units_;
    if ((y > 0 && x > MaxUnits - y) || (y < 0 && x < MinUnits - y)) ThrowOutOfRange();
    return Amount(x + y);
}

Amount operator-(Amount a, Amount b) {
    const std::int64_t x = a.units_;
    const std::int64_t y = b.units_;
    if ((y < 0 && x > MaxUnits + y) || (y > 0 && x < MinUnits + y)) ThrowOutOfRange();
    return Amount(x - y);
}

char LocaleDecimalMark() noexcept { return g_decimalMark.load(std::memory_order_relaxed); }

void SetLocaleDecimalMark(char mark) noexcept { g_decimalMark.store(mark, std::memory_order_relaxed); }

std::string AmountToText(Amount value) {
    const std::int64_t units = value.Units();
    if (units == 0) return "0";

    // Unsigned arithmetic so that the most negative amount has a magnitude.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units)
                                              : static_cast<std::uint64_t>(units);
    const auto perOne = static_cast<std::uint64_t>(Amount::UnitsPerOne);
    std::uint64_t fraction = magnitude % perOne;

    std::string text;
    if (units < 0) text.push_back('-');
    text.append(std::to_string(magnitude / perOne));
    if (fraction != 0) {
        // Four decimals, then the trailing zeros dropped.
        char decimals[4];
        for (int i = 3; i >= 0; --i) {
            decimals[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        std::size_t count = 4;
        while (decimals[count - 1] == '0') --count;
        text.push_back(LocaleDecimalMark());
        text.append(decimals, count);
    }
    return text;
}

Amount TextToAmount(std::string_view text) {
    const char mark = LocaleDecimalMark();
    std::size_t pos = SkipBlanks(text, 0);

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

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
        ++pos;
        bool exponentNegative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exponentNegative = text[pos] == '-';
            ++pos;
        }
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
    // The empty text needs no check of its own: it has no digits.
    std::size_t pos = SkipBlanks(text, 0);

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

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
