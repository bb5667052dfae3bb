// Inputs the fuzz targets (fuzz/) found to go wrong, kept so that they stay
// right. Each test names the target that found it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Error.h"
#include "NumberText.h"

namespace kkm {
namespace {

// The amount in ten-thousandths, or the error's message.
struct Parsed {
    std::optional<std::int64_t> units;
    std::string message;
};

Parsed Parse(std::string_view text) {
    try {
        return {TextToAmount(text, NumberFormat{'.'}).Units(), {}};
    } catch (const KkmError& error) {
        return {std::nullopt, error.Message()};
    }
}

// fuzz_text_to_amount: an exponent of many digits overflowed the signed
// 64-bit number it was read into (UBSan: signed integer overflow), and
// without the sanitizer the wrapped exponent could read a huge value as
// zero. Exponents beyond any digit count must still decide the result:
// out of range upwards, zero downwards.
TEST(FuzzRegressionTest, TextToAmountWithExponentsOfManyDigits) {
    struct Case {
        std::string_view text;
        std::optional<std::int64_t> units;  // nothing: the text must fail
    };
    const Case cases[] = {
        {"-.3e92233720368775458085 ", std::nullopt},  // the input the fuzzer found
        {"1e9223372036854775807", std::nullopt},
        {"1e9223372036854775808", std::nullopt},
        {"1e99999999999999999999999999", std::nullopt},
        {"1e-99999999999999999999999999", 0},
        {"-1e-9223372036854775809", 0},
        {"0e99999999999999999999999999", 0},
        {"5e-5", 0},   // half a unit: to the even neighbour, zero
        {"15e-5", 2},  // one and a half units: up to two
        {"0.0000000000000000000000000000001e+31", 10000},
        {"9223372036854775807e-4", INT64_MAX},
        {"9223372036854775808e-4", std::nullopt},
        {"-9223372036854775808e-4", INT64_MIN},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.units, c.units) << c.text;
        if (!c.units) {
            EXPECT_EQ(parsed.message, "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

}  // namespace
}  // namespace kkm
