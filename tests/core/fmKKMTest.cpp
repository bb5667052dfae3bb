// The number-text functions that clean, normalise and pad report totals.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "DecimalMarkGuard.h"
#include "Error.h"
#include "NumberText.h"
#include "fmKKM.h"

namespace kkm {
namespace {

using test::DecimalMarkGuard;

TEST(KeepNumCharsTest, KeepsOnlyDigitsPointsAndCommas) {
    static constexpr Cp1251Literal SumLine{"Сумма: 1 234,50 руб."};
    EXPECT_EQ(KeepNumChars("-1 234,50"), "1234,50");
    EXPECT_EQ(KeepNumChars(SumLine), "1234,50.");
    EXPECT_EQ(KeepNumChars("+1e5\t.,x9"), "15.,9");
    EXPECT_EQ(KeepNumChars("abc -"), "");
    EXPECT_EQ(KeepNumChars(""), "");
}

TEST(FormatFixedTest, WritesAPointAndAFixedCountOfCutDecimals) {
    struct Case {
        std::string_view text;
        const char* sum2;
        const char* qty3;
    };
    const Case cases[] = {
        {"", "0.00", "1.000"},  // an empty quantity is one piece, an empty sum nothing
        {"5", "5.00", "5.000"},
        {"12,5", "12.50", "12.500"},
        {"12.5678", "12.56", "12.567"},  // cut, never rounded
        {"12.9999", "12.99", "12.999"},
        {".5", "0.50", "0.500"},
        {"-0,5", "-0.50", "-0.500"},
        {"-.5", "-.50", "-.500"},  // the sign is an integer part of its own
        {"-0.0001", "-0.00", "-0.000"},
        {"1,234.56", "1.23", "1.234"},
        {"1,2,3.4", "1.23", "1.234"},
        {".", "0.00", "0.000"},
        {",,", "0.00", "0.000"},
        {"7.", "7.00", "7.000"},
        {" 12 ,5 x", " 12 .5 ", " 12 .5 x"},  // other characters stay in their part
        {"abc", "abc.00", "abc.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSum2(c.text), c.sum2) << "text '" << c.text << "'";
        EXPECT_EQ(FormatQty3(c.text), c.qty3) << "text '" << c.text << "'";
    }
}

// Month sums are written as FormatSum2 of AmountToText: always a point and two
// decimals, whichever mark the locale uses.
TEST(FormatFixedTest, NormalisesAmountTextUnderEitherMark) {
    for (const char markChar : {'.', ','}) {
        DecimalMarkGuard mark(markChar);
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(125000))), "12.50") << markChar;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(-1))), "-0.00") << markChar;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(0))), "0.00") << markChar;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(123456789))), "12345.67") << markChar;
    }
}

TEST(ToLocaleNumberTest, GivesDigitsTheLocaleMarkAndThreeDecimals) {
    struct Case {
        std::string_view text;
        const char* comma;
        const char* point;
    };
    const Case cases[] = {
        {"  12.56", "12,560", "12.560"},
        {"-15,5", "15,500", "15.500"},  // signs are dropped
        {"7", "7,000", "7.000"},
        {"", "1,000", "1.000"},
        {"abc", "1,000", "1.000"},  // no number characters: one
        {".", "0,000", "0.000"},
        {" ,. ", "0,000", "0.000"},
        {"1 234,5678", "1234,567", "1234.567"},
        {"1,234.56", "1,234", "1.234"},
    };
    for (const Case& c : cases) {
        {
            DecimalMarkGuard mark(',');
            EXPECT_EQ(ToLocaleNumber(c.text), c.comma) << "text '" << c.text << "'";
        }
        DecimalMarkGuard mark('.');
        EXPECT_EQ(ToLocaleNumber(c.text), c.point) << "text '" << c.text << "'";
    }
}

// The point of ToLocaleNumber: whatever total a report line holds, the result
// is something TextToAmount reads.
TEST(ToLocaleNumberTest, ResultIsReadByTextToAmount) {
    static constexpr Cp1251Literal SalesLine{"ИТОГ ПРОДАЖ    -1 234,56"};
    struct Case {
        std::string_view text;
        std::int64_t units;
    };
    const Case cases[] = {
        {SalesLine, 12345600},
        {"  12.56", 125600},
        {"", 10000},   // no digits reads as one
        {"--", 10000},
        {".", 0},
        {"0.00049", 0},  // cut to three decimals before reading
    };
    for (const char markChar : {'.', ','}) {
        DecimalMarkGuard mark(markChar);
        for (const Case& c : cases) {
            try {
                EXPECT_EQ(TextToAmount(ToLocaleNumber(c.text)), Amount::FromUnits(c.units))
                    << "text '" << c.text << "', mark " << markChar;
            } catch (const KkmError& error) {
                ADD_FAILURE() << "text '" << c.text << "' failed: " << error.Message();
            }
        }
    }
}

TEST(PadLeftStrTest, GivesExactlyWidthCharacters) {
    static constexpr Cp1251Literal Word{"Июнь"};
    struct Case {
        std::string text;
        char fill;
        std::uint8_t width;
        std::string padded;
    };
    const Case cases[] = {
        {"5", '0', 2, "05"},
        {"12", '0', 2, "12"},
        {"123", '0', 2, "00"},  // too long: fill only, nothing of the text
        {"", ' ', 3, "   "},
        {"abc", 'x', 0, ""},
        {"", '0', 0, ""},
        {Word.Str(), ' ', 6, "  " + Word.Str()},  // counts Windows-1251 characters
        {Word.Str(), ' ', 3, "   "},
        {"7", '.', 255, std::string(254, '.') + "7"},
        {std::string(256, 'a'), '-', 255, std::string(255, '-')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadLeftStr(c.text, c.fill, c.width), c.padded)
            << "text '" << c.text << "', width " << int{c.width};
    }
}

}  // namespace
}  // namespace kkm
