// The number-text functions that clean, normalise and pad report totals.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Error.h"
#include "NumberText.h"
#include "fmKKM.h"

namespace kkm {
namespace {

const NumberFormat Point{'.'};
const NumberFormat Comma{','};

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
    for (const NumberFormat format : {Point, Comma}) {
        const char mark = format.DecimalMark;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(125000), format)), "12.50") << mark;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(-1), format)), "-0.00") << mark;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(0), format)), "0.00") << mark;
        EXPECT_EQ(FormatSum2(AmountToText(Amount::FromUnits(123456789), format)), "12345.67") << mark;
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
        EXPECT_EQ(ToLocaleNumber(c.text, Comma), c.comma) << "text '" << c.text << "'";
        EXPECT_EQ(ToLocaleNumber(c.text, Point), c.point) << "text '" << c.text << "'";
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
    for (const NumberFormat format : {Point, Comma}) {
        for (const Case& c : cases) {
            try {
                EXPECT_EQ(TextToAmount(ToLocaleNumber(c.text, format), format), Amount::FromUnits(c.units))
                    << "text '" << c.text << "', mark " << format.DecimalMark;
            } catch (const KkmError& error) {
                ADD_FAILURE() << "text '" << c.text << "' failed: " << error.Message();
            }
        }
    }
}

// ReadTotal reads a total in one pass where it can; whatever the text and
// the mark, it must give what TextToAmount gives for ToLocaleNumber of the
// text (zero for a text without any digit, "." or ","), error messages
// included (and at the end of the range too). The reading with the account
// walks the whole text and must give the same.
TEST(ReadTotalTest, AgreesWithTextToAmountOfToLocaleNumber) {
    static constexpr Cp1251Literal Letters{"рИ"};
    const std::string alphabet = "0000123456789..,,- eE+a" + Letters.Str();
    std::mt19937 random(20080330);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> digit(0, 9);

    // The two usual marks, and marks that TextToAmount could mistake for
    // part of a number (a digit makes the one-pass reading step aside).
    for (const char mark : {'.', ',', ' ', '-', 'e', '5', '\xB7'}) {
        const NumberFormat format{mark};
        for (int n = 0; n < 4000; ++n) {
            std::string text;
            if (n % 4 == 0) {
                // Long runs of digits around the 15 that fit.
                text.assign(static_cast<std::size_t>(length(random) % 4), '0');
                const int digits = 13 + length(random) % 6;
                for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + digit(random));
                text += (n % 8 == 0) ? "," : ".";
                for (int d = 0; d < 4; ++d) text += static_cast<char>('0' + digit(random));
            } else {
                for (int i = length(random); i > 0; --i) text += alphabet[pick(random)];
            }
            SCOPED_TRACE(std::string("mark '") + mark + "' text '" + text + "'");

            const bool numberChar = text.find_first_of("0123456789.,") != std::string::npos;
            std::string expected;
            try {
                expected = numberChar ? std::to_string(TextToAmount(ToLocaleNumber(text, format), format).Units())
                                      : "0";
            } catch (const KkmError& error) {
                expected = error.Message();
            }
            std::string actual;
            try {
                actual = std::to_string(ReadTotal(text, format).Units());
            } catch (const KkmError& error) {
                actual = error.Message();
            }
            ASSERT_EQ(actual, expected);
            std::string accounted;
            try {
                accounted = std::to_string(ReadTotalWithAccount(text, format).Value.Units());
            } catch (const KkmError& error) {
                accounted = error.Message();
            }
            ASSERT_EQ(accounted, expected);
        }
    }
}

// What the reading of a total dropped, cut or assumed, beside its value.
TEST(ReadTotalTest, AccountsForWhatItDropsCutsAndAssumes) {
    struct Case {
        std::string text;
        std::int64_t units;
        bool noDigit, minus, blanks;
        std::string dropped;
        bool laterMarks, decimalsCut, threeDecimals;
    };
    const std::vector<Case> cases{
        {"12.50", 125000, false, false, false, "", false, false, false},
        {"", 0, true, false, false, "", false, false, false},
        {"abc", 0, true, false, false, "abc", false, false, false},
        {".", 0, true, false, false, "", false, false, false},
        {"-5.00", 50000, false, true, false, "", false, false, false},
        {"1 234.5", 12345000, false, false, true, "", false, false, false},
        {"1\xA0""2\t3", 1230000, false, false, true, "", false, false, false},
        {"1a2ba,5a", 125000, false, false, false, "ab", false, false, false},
        {"1.2.3", 12300, false, false, false, "", true, false, false},
        {"1,5,", 15000, false, false, false, "", true, false, false},
        {"1.23456", 12340, false, false, false, "", false, true, false},
        {"1.123000", 11230, false, false, false, "", false, false, false},
        {"12.345", 123450, false, false, false, "", false, false, true},
        {"1.2.34", 12340, false, false, false, "", true, false, false},
        {"1.2x34", 12340, false, false, false, "x", false, false, true},
    };
    for (const NumberFormat format : {NumberFormat{'.'}, NumberFormat{','}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("text '" + c.text + "' mark '" + format.DecimalMark + "'");
            const TotalReading r = ReadTotalWithAccount(c.text, format);
            EXPECT_EQ(r.Value.Units(), c.units);
            EXPECT_EQ(r.NoDigit, c.noDigit);
            EXPECT_EQ(r.Minus, c.minus);
            EXPECT_EQ(r.Blanks, c.blanks);
            EXPECT_EQ(r.Dropped, c.dropped);
            EXPECT_EQ(r.LaterMarks, c.laterMarks);
            EXPECT_EQ(r.DecimalsCut, c.decimalsCut);
            EXPECT_EQ(r.ThreeDecimals, c.threeDecimals);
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
