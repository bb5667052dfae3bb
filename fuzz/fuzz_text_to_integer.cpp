// TextToInteger against a slow exact model of its rules, and IntegerToText
// read back.
//
// Input: the first four bytes are a 32-bit value for the round trip; the
// rest is the text.
//
// The model tries each allowed form of the number in turn and compares
// decimal values as digit strings, so it shares no code and no numeric
// shortcut with the implementation. Any difference in the value, in success
// or failure, or in the error message aborts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Error.h"
#include "FuzzSupport.h"
#include "NumberText.h"

namespace {

using kkm::fuzz::Escaped;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    const std::string_view digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = digits.find(lower);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string_view StripLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

bool AllOf(std::string_view text, bool (*pred)(char)) {
    for (const char c : text) {
        if (!pred(c)) return false;
    }
    return true;
}

std::optional<std::int32_t> ModelTextToInteger(std::string_view t) {
    if (t.empty()) return std::nullopt;
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::string_view number = t.substr(i);

    // A hexadecimal number: a prefix, then one or more hexadecimal digits.
    for (const std::string_view prefix : std::array<std::string_view, 5>{"$", "x", "X", "0x", "0X"}) {
        if (!number.starts_with(prefix)) continue;
        const std::string_view digits = number.substr(prefix.size());
        if (digits.empty() || !AllOf(digits, [](char c) { return HexValue(c) >= 0; })) continue;
        const std::string_view significant = StripLeadingZeros(digits);
        if (significant.size() > 8) return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char c : significant) pattern = pattern * 16 + static_cast<std::uint32_t>(HexValue(c));
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    // A decimal number: one or more digits, within the 32-bit range.
    if (number.empty() || !AllOf(number, IsDigit)) return std::nullopt;
    const std::string_view significant = StripLeadingZeros(number);
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    if (significant.size() > limit.size() ||
        (significant.size() == limit.size() && significant > limit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : significant) value = value * 10 + (c - '0');
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kkm::fuzz::Input input(data, size);
    const auto value = static_cast<std::int32_t>(input.U32());
    const std::string_view text = input.Rest();

    const std::optional<std::int32_t> expected = ModelTextToInteger(text);
    std::optional<std::int32_t> got;
    std::string message;
    try {
        got = kkm::TextToInteger(text);
    } catch (const kkm::KkmError& error) {
        message = error.Message();
    }
    const auto detail = [&] {
        return "text '" + Escaped(text) + "': model " +
               (expected ? std::to_string(*expected) : "fails") + ", got " +
               (got ? std::to_string(*got) : "error \"" + Escaped(message) + "\"");
    };
    FUZZ_CHECK(expected == got, detail());
    if (!got) {
        FUZZ_CHECK(message == "'" + std::string(text) + "' is not a valid integer value", detail());
    }

    const std::string written = kkm::IntegerToText(value);
    FUZZ_CHECK(written == std::to_string(value), written);
    FUZZ_CHECK(kkm::TextToInteger(written) == value, written);
    return 0;
}
