// Amount arithmetic and the general conversions between numbers and text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Error.h"
#include "NumberText.h"
#include "ThrownError.h"

namespace kkm {
namespace {

// Checks amount arithmetic, the conversions between amounts or 32-bit integers and text, and the
// trimming of text, by comparing results with exact values and exact error messages. Amounts are
// built from whole counts of ten-thousandths, so no expectation passes through floating point.
// Most tests walk a table of cases and print the input on a mismatch; two also draw pseudo-random
// inputs. The decimal mark is passed in as a format with each amount conversion, so these tests
// neither read nor set a process-wide mark. The tests share only constants and the small helpers
// that build amounts and expected messages.
const NumberFormat Point{'.'};
const NumberFormat Comma{','};

// With four decimals the range ends are 922337203685477.5807 and -922337203685477.5808. The lower
// end lies one unit further from zero, so its negation does not fit in 64 bits; many edge cases
// below rest on that.
constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinUnits = std::numeric_limits<std::int64_t>::min();

// One unit is a ten-thousandth: Units(125000) is 12.5 and Units(5) is 0.0005.
Amount Units(std::int64_t units) { return Amount::FromUnits(units); }

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "'" +
// std::string.
std::string Quoted(std::string_view text, std::string_view what) {
    // The text goes into the message unchanged, blanks and control characters included, because
    // the tests compare whole messages.
    std::string message(1, '\'');
    message.append(text).append("' is not a valid ").append(what);
    return message;
}

std::string NotFloat(std::string_view text) { return Quoted(text, "floating point value"); }

std::string NotInteger(std::string_view text) { return Quoted(text, "integer value"); }

// --- Amount arithmetic -----------------------------------------------------

TEST(AmountTest, SumsAndDifferencesAreExactUpToTheRangeEnds) {
    EXPECT_EQ(Units(125000) + Units(5), Units(125005));
    EXPECT_EQ(Units(5) - Units(125000), Units(-124995));
    EXPECT_EQ(Units(MaxUnits - 1) + Units(1), Units(MaxUnits));
    EXPECT_EQ(Units(MinUnits + 1) - Units(1), Units(MinUnits));
    // Operands of opposite sign cannot leave the range when added: (2^63 - 1) + (-2^63) is -1. The
    // next line lands exactly on the lower end, as -1 - (2^63 - 1) is -2^63.
    EXPECT_EQ(Units(MaxUnits) + Units(MinUnits), Units(-1));
    EXPECT_EQ(Units(-1) - Units(MaxUnits), Units(MinUnits));

    // A default amount must start at zero for this to hold: 0 + 300 - 1000 = -700.
    Amount sum;
    sum += Units(300);
    sum -= Units(1000);
    EXPECT_EQ(sum, Units(-700));
}

TEST(AmountTest, ResultOutsideTheRangeIsAnError) {
    const std::string expected = "Invalid floating point operation";
    EXPECT_EQ(test::ErrorMessageOf([] { return Units(MaxUnits) + Units(1); }), expected);
    EXPECT_EQ(test::ErrorMessageOf([] { return Units(MinUnits) + Units(-1); }), expected);
    EXPECT_EQ(test::ErrorMessageOf([] { return Units(MinUnits) - Units(1); }), expected);
    // The true result, 2^63, is one past the top. Subtraction done by negating the right operand
    // would already overflow on that negation.
    EXPECT_EQ(test::ErrorMessageOf([] { return Units(0) - Units(MinUnits); }), expected);
    // -2 - (2^63 - 1) is -2^63 - 1, one below the bottom; the same subtraction from -1 still fits.
    EXPECT_EQ(test::ErrorMessageOf([] { return Units(-2) - Units(MaxUnits); }), expected);

    // A failing compound assignment leaves the amount as it was.
    Amount total = Units(MaxUnits);
    EXPECT_THROW(total += Units(1), KkmError);
    EXPECT_EQ(total, Units(MaxUnits));
}

// --- AmountToText ----------------------------------------------------------

TEST(AmountToTextTest, WritesDigitsAndOnlyTheDecimalsThatAreNotZero) {
    struct Case {
        std::int64_t units;
        const char* text;
    };
    // Small negative amounts guard the sign: -5000 / 10000 is 0 in integer division, so a sign
    // taken from the whole part would be lost. 120500 shows that a zero between the mark and a
    // later decimal stays, while trailing zeros go. The lowest amount needs its digits without a
    // plain 64-bit negation.
    const Case cases[] = {
        {0, "0"},
        {125000, "12.5"},
        {1000000, "100"},
        {-5000, "-0.5"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {120500, "12.05"},
        {10001, "1.0001"},
        {-10000, "-1"},
        {MaxUnits, "922337203685477.5807"},
        {MinUnits, "-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AmountToText(Units(c.units), Point), c.text) << "units " << c.units;
    }
}

TEST(AmountToTextTest, WritesTheFormatsMark) {
    EXPECT_EQ(AmountToText(Units(125000), Comma), "12,5");
    EXPECT_EQ(AmountToText(Units(1000000), Comma), "100");
    EXPECT_EQ(AmountToText(Units(125000), Point), "12.5");
    // The mark may be a byte outside ASCII. The expected literal is split because a hex escape
    // takes every hex digit that follows and would swallow 5001.
    EXPECT_EQ(AmountToText(Units(-125001), NumberFormat{'\xB7'}), "-12\xB7" "5001");
}

// The text written into a caller's buffer is AmountToText's, whatever the
// buffer held before.
TEST(AmountToTextTest, BufferedTextIsTheSame) {
    AmountTextBuffer buffer;
    // Leftover filler would show up in the comparison. The buffer is not refilled inside the loop,
    // so later calls also meet the text of the call before.
    buffer.fill('#');
    for (const std::int64_t units : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-1}, std::int64_t{99990000},
                                     MaxUnits, MinUnits}) {
        EXPECT_EQ(AmountText(Units(units), Comma, buffer), AmountToText(Units(units), Comma)) << units;
    }
}

// --- TextToAmount ----------------------------------------------------------

TEST(TextToAmountTest, ReadsTextsThatFitThePattern) {
    struct Case {
        std::string_view text;
        std::int64_t units;
    };
    // A mark without digits reads as zero, though an empty text or a lone sign is rejected below.
    // Rounding works on the exact value: 0,00025 is 2.5 units and goes to the even 2, but
    // 0,000250000001 is just over the half and gives 3. The twenty-digit case is 1234.56... units,
    // hence 1235. 9,99995 is 99999.5 units, and its even neighbour carries through to 100000.
    const Case cases[] = {
        {"12,560", 125600},
        {" 5 ", 50000},
        {",", 0},
        {"-,5", -5000},
        {"+7,", 70000},
        {"2E3", 20000000},
        {"2e+3", 20000000},
        {"25E-1", 25000},
        {"1e-4", 1},
        {"5E", 50000},     // no exponent digits: exponent 0
        {"5e-", 50000},
        {",5e1", 50000},
        {"-0", 0},
        {"0000000000000000000000012", 120000},
        {"0,000000000000000000000000001", 0},
        {"12345678901234567890e-20", 1235},  // long digit strings are exact
        {"   -3,25   ", -32500},
        // Rounded to four decimals, an exact half to the even neighbour.
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,00025", 2},
        {"0,000250000001", 3},
        {"0,00024999", 2},
        {"-0,00015", -2},
        {"-0,00025", -2},
        {"0,00004999", 0},
        {"0,00006", 1},
        {"0,0000500001", 1},
        {"-0,00009", -1},
        {"9E-6", 0},
        {"9,99995", 100000},
        // The two ends of the range.
        {"922337203685477,5807", MaxUnits},
        {"-922337203685477,5808", MinUnits},
        {"922337203685477,58069", MaxUnits},
        // Exponents of many digits, and the range's ends reached by an
        // exponent: test_fuzz_regressions.cpp.
    };
    // Catching inside the loop names the text that failed and lets the remaining cases run.
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(TextToAmount(c.text, Comma), Units(c.units)) << "text '" << c.text << "'";
        } catch (const KkmError& error) {
            ADD_FAILURE() << "text '" << c.text << "' failed: " << error.Message();
        }
    }
}

TEST(TextToAmountTest, RejectsOtherTextsNamingTheWholeText) {
    // The range is judged after scaling and rounding. 1E15 would be 10^19 units, above the limit
    // of about 9.22 * 10^18. 922337203685477,58075 ends in half a unit, and its even neighbour,
    // ...5808, is already past the top.
    const std::string_view texts[] = {
        "",
        " ",
        "-",
        "+",
        "E5",
        "1.5",  // the other mark
        "5x",
        "1 234,5",
        "1,2,3",
        "- 5",
        "\t5",  // only the space is a blank
        "5\n",
        "1e5,0",
        "1e++5",
        "1234567890123456",      // sixteen integer digits
        "922337203685477,5808",  // one past the top of the range
        "-922337203685477,5809",
        "922337203685477,58075",  // rounds up past the top
        "1E15",
        "18446744073709551617e-4",  // 2^64 + 1 units: must not wrap round to 1
        "18446744073709551617,0e-4",
    };
    for (const std::string_view text : texts) {
        EXPECT_EQ(test::ErrorMessageOf([&] { return TextToAmount(text, Comma); }), NotFloat(text)) << "text '" << text << "'";
    }
}

TEST(TextToAmountTest, ExpectsTheFormatsMark) {
    EXPECT_EQ(TextToAmount("1.5", Point), Units(15000));
    EXPECT_THROW(TextToAmount("1,5", Point), KkmError);
    EXPECT_EQ(TextToAmount("1,5", Comma), Units(15000));
    EXPECT_THROW(TextToAmount("1.5", Comma), KkmError);
}

// Whatever AmountToText writes, TextToAmount reads back to the same amount.
TEST(TextToAmountTest, ReadsBackEveryAmountToText) {
    // The fixed seed repeats the same sequence from run to run, so a failure can be reproduced.
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<std::int64_t> anyUnits(MinUnits, MaxUnits);
    // Values spread evenly over 64 bits are nearly all huge. This second range, -200 to 200 in
    // whole amounts, brings in short texts and small whole parts.
    std::uniform_int_distribution<std::int64_t> smallUnits(-2000000, 2000000);
    for (const NumberFormat format : {Point, Comma}) {
        for (const std::int64_t units : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, MaxUnits,
                                         MinUnits, MaxUnits - 1, MinUnits + 1}) {
            EXPECT_EQ(TextToAmount(AmountToText(Units(units), format), format), Units(units)) << units;
        }
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t units = i % 2 == 0 ? anyUnits(random) : smallUnits(random);
            const std::string text = AmountToText(Units(units), format);
            // ASSERT ends the test at the first mismatch instead of reporting up to 4000 of them.
            ASSERT_EQ(TextToAmount(text, format), Units(units)) << "text " << text << ", mark " << format.DecimalMark;
        }
    }
}

// --- IntegerToText and TextToInteger ---------------------------------------

TEST(IntegerToTextTest, WritesPlainDecimalDigits) {
    EXPECT_EQ(IntegerToText(0), "0");
    EXPECT_EQ(IntegerToText(7), "7");
    EXPECT_EQ(IntegerToText(-42), "-42");
    EXPECT_EQ(IntegerToText(2024), "2024");
    EXPECT_EQ(IntegerToText(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(IntegerToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(TextToIntegerTest, ReadsDecimalAndHexadecimalNumbers) {
    struct Case {
        std::string_view text;
        std::int32_t value;
    };
    // Hexadecimal digits fill a 32-bit pattern first and the sign applies afterwards: $FFFFFFFF is
    // -1, so -$FFFFFFFF is 1. Decimal text has no such reading, and 2147483648 is an error.
    const Case cases[] = {
        {"03", 3},
        {" 3", 3},
        {"  -1", -1},
        {"+5", 5},
        {"0", 0},
        {"-0", 0},
        {"12", 12},
        {"0000000000000000000012", 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$C", 12},
        {"x1", 1},
        {"X1f", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"+x7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},  // a 32-bit pattern
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$FFFFFFFF", 1},
        {"$00000000000A", 10},  // leading zeros are not significant
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(TextToInteger(c.text), c.value) << "text '" << c.text << "'";
        } catch (const KkmError& error) {
            ADD_FAILURE() << "text '" << c.text << "' failed: " << error.Message();
        }
    }
}

// Plain digits up to nine of them are read at once, longer ones and every
// other text by the whole pattern: both must give the plain decimal value,
// or the error once it leaves the 32-bit range.
TEST(TextToIntegerTest, PlainDigitsOfAnyLengthReadAsDecimals) {
    std::mt19937 random(1999);
    std::uniform_int_distribution<int> digit(0, 9);
    // Lengths up to twelve cross both the step from nine to ten digits and the end of the 32-bit
    // range.
    for (std::size_t length = 1; length <= 12; ++length) {
        for (int n = 0; n < 300; ++n) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + digit(random));
            // The first two rounds are fixed at the extremes: nine nines still fit, ten do not,
            // and zeros must read as 0 at every length.
            if (n == 0) text.assign(length, '9');
            if (n == 1) text.assign(length, '0');
            // Twelve digits fit easily in 64 bits, so the reference value itself cannot overflow.
            const std::int64_t value = std::stoll(text);
            for (const std::string& written : {text, " " + text, "+" + text, "-" + text}) {
                const std::int64_t expected = written[0] == '-' ? -value : value;
                // The limits are not symmetric: 2147483648 must fail while -2147483648 must be
                // read.
                if (expected >= INT32_MIN && expected <= INT32_MAX) {
                    ASSERT_EQ(TextToInteger(written), expected) << written;
                } else {
                    ASSERT_EQ(test::ErrorMessageOf([&] { return TextToInteger(written); }),
                              "'" + written + "' is not a valid integer value");
                }
            }
        }
    }
}

TEST(TextToIntegerTest, RejectsOtherTextsNamingTheWholeText) {
    // A prefix without digits is no number, and blanks may stand only in front of the sign or
    // prefix, not after either.
    const std::string_view texts[] = {
        "",
        " ",
        "3 ",  // no trailing blanks
        "0x",
        "$",
        "--",
        "-",
        "+-1",
        "- 1",
        "\t3",
        "1.0",
        "12a",
        "1e3",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$100000000",  // nine significant digits
        "x1G",
        "0x 1",
    };
    for (const std::string_view text : texts) {
        EXPECT_EQ(test::ErrorMessageOf([&] { return TextToInteger(text); }), NotInteger(text)) << "text '" << text << "'";
    }
}

// --- TrimText --------------------------------------------------------------

TEST(TrimTextTest, RemovesControlCharactersAndBlanksAtBothEnds) {
    static constexpr Cp1251Literal Total{"Итого: 5"};
    // Built by count because a string made from a plain literal would end at its first zero
    // character.
    const std::string nulFramed = std::string(1, '\0') + "a" + std::string(1, '\0');
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // Blanks inside the text stay; only the ends are trimmed. The Cyrillic cases matter where char
    // is signed: letters from code 128 up are negative there, and a plain comparison with the
    // blank would strip them as control characters.
    const Case cases[] = {
        {"\t \r\n 12 5 \n\t", "12 5"},
        {"   ", ""},
        {"", ""},
        {"abc", "abc"},
        {"\x1f" "x\x01", "x"},
        {nulFramed, "a"},
        {"\t" + Total.Str() + "\r\n", Total.Str()},  // letters from code 128 up stay
        {Total.Str(), Total.Str()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimText(c.text), c.trimmed);
    }
}

TEST(TrimTextTest, ResultIsAViewIntoTheArgument) {
    // The text is a named variable because the view points into it; a temporary would be gone
    // before the checks below.
    const std::string text = "  inner  ";
    const std::string_view trimmed = TrimText(text);
    // Equal pointers prove that nothing was copied: the view starts after the two leading blanks
    // and its length leaves out the two trailing ones.
    EXPECT_EQ(trimmed.data(), text.data() + 2);
    EXPECT_EQ(trimmed.size(), 5u);
}

}  // namespace
}  // namespace kkm
