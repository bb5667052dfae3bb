// The summary layout: month naming and the two-column rows.
#include "Summary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "TestText.h"
#include "ThrownError.h"

namespace kkm {
namespace {

using test::Lines;
using test::W;

using Strings = std::vector<std::string>;

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// ---------------------------------------------------------------------------
// Month naming.

// The 12-character head gives way to the month's name; the rest of the line
// stays as it is. The month digits are read as TextToInteger reads them.
TEST(MonthNamingTest, ReplacesTheHeadByTheName) {
    // `added` is a list because a line can add nothing at all, `{}`, or add one empty line,
    // `{""}`, and the two must stay distinct.
    struct Case {
        std::string line;
        Strings added;
    };
    // Characters 7 and 8 hold the month, and the rest is kept from character 13 on. A leading
    // blank, "$" and "x" before hexadecimal digits are accepted, so "$C" is 12 and gives
    // "Декабрь". A number outside 1 to 12 is no error: its name is empty, so "Месяц -1 год 2008"
    // leaves " 2008". A line of 8 to 12 characters leaves the name alone.
    const std::vector<Case> cases = {
        {W<"Месяц 03 год 2008 продажи:  150.25">(), {W<"Март 2008 продажи:  150.25">()}},
        {W<"Месяц 03 год 2008 возврат продаж: 12.00">(),
         {W<"Март 2008 возврат продаж: 12.00">()}},
        {W<"Месяц 12 Год 2008 продаж: 980.10">(), {W<"Декабрь 2008 продаж: 980.10">()}},
        {W<"Месяц 00 Год 0 продаж: 0.00">(), {W<" 0 продаж: 0.00">()}},
        {W<"Месяц 05">(), {W<"Май">()}},
        {W<"Месяц  5 год 2008">(), {W<"Май 2008">()}},
        {W<"Месяц $C год 2008">(), {W<"Декабрь 2008">()}},
        {W<"Месяц x1 год 2008">(), {W<"Январь 2008">()}},
        {W<"Месяц -1 год 2008">(), {" 2008"}},
        {W<"Месяц 13 год">(), {""}},  // exactly 12 characters, no name
        {W<"Какой 07">(), {W<"Июль">()}},  // the head is not checked
        {W<"Месяц 1">(), {}},              // shorter than 8 characters
        {" ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TextLines summary;
        NameMonthLine(c.line, summary);
        EXPECT_EQ(summary.Items(), c.added);
    }
}

// A blank may stand before the digit but not after it: "Месяц  5" is read, while "Месяц 6 " takes
// "6 " and fails. A rule of dashes is long enough to be read as a month line, so it fails on its
// "--".
TEST(MonthNamingTest, MonthDigitsThatAreNoIntegerFail) {
    for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
             {W<"Месяц 6 год 2008">(), "'6 ' is not a valid integer value"},
             {W<"Месяц 0x год 2008">(), "'0x' is not a valid integer value"},
             {"----------------------------------", "'--' is not a valid integer value"},
         }) {
        // The line already there shows that a failing call adds nothing, not even the name or the
        // rest of its line.
        TextLines summary = Lines({"kept"});
        EXPECT_EQ(test::ErrorMessageOf([&] { NameMonthLine(line, summary); }), message) << line;
        EXPECT_EQ(summary.Items(), Strings{"kept"});
    }
}

// The old summary goes before the first name is added, and the lines named before the failure
// stay, so a caller that catches the error holds a partial summary.
TEST(MonthNamingTest, PassReplacesTheSummaryAndStopsAtABadLine) {
    // The " " line adds nothing but still counts, which makes the "=" line number 4. The February
    // line after it is not reached.
    const TextLines report = Lines({
        W<"Месяц 01 год 2008 продажи:  2734.50">(),
        " ",
        W<"Месяц 01 год 2008 возврат продаж: 100.00">(),
        "==================================",
        W<"Месяц 02 Год 2008 продаж: 2000.25">(),
    });
    const TextLines reportBefore = report;
    TextLines summary = Lines({"RichEdit4"});

    if (const auto error = test::ThrownError([&] { NameMonths(report, summary); })) {
        EXPECT_EQ(error->Message(), "'==' is not a valid integer value");
        EXPECT_EQ(error->Line(), 4u);  // counted from 1
    }
    EXPECT_EQ(summary.Items(), (Strings{W<"Январь 2008 продажи:  2734.50">(),
                                        W<"Январь 2008 возврат продаж: 100.00">()}));
    EXPECT_EQ(report, reportBefore);

    // An empty report still clears the summary, here of the two lines left by the failed pass.
    NameMonths(TextLines(), summary);
    EXPECT_EQ(summary.Count(), 0);
}

// ---------------------------------------------------------------------------
// Two columns.

TEST(TwoColumnsTest, PairsLinesIntoRowsEndingInColumn85) {
    const std::string left = W<"Март 2008 продажи:  150.25">();           // 26
    const std::string right = W<"Март 2008 возврат продаж: 12.00">();     // 31
    const std::string x60(60, 'x');
    const std::string y30(30, 'y');
    const std::string x85(85, 'x');
    const std::string x90(90, 'x');
    const std::string x341(341, 'x');

    struct Case {
        const char* what;
        Strings lines;
        Strings rows;
    };
    // The left line starts the row and blanks push the right one to end in column 85: 26 + 28 + 31
    // = 85. A right line that does not fit is dropped, not moved to a row of its own: 60 + 30 is
    // over 85, while 61 + 24 just fits. A left line longer than 85 is kept whole.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"month pair", {left, right}, {left + Blanks(28) + right}},
        {"odd count", {left, right, left}, {left + Blanks(28) + right, left + Blanks(59)}},
        {"right does not fit", {x60, y30}, {x60 + Blanks(25)}},
        {"right just fits", {x60 + "x", std::string(24, 'y')}, {x60 + "x" + std::string(24, 'y')}},
        {"empty left", {"", right}, {Blanks(54) + right}},
        {"both empty", {"", ""}, {Blanks(85)}},
        {"left of 85", {x85, right}, {x85}},
        {"left of 90", {x90, right}, {x90}},
        {"left of 341", {x341, right}, {x341}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LayOutTwoColumns(TextLines(c.lines)).Items(), c.rows);
    }
}

// Rows of the first pass are already 85 wide, so in a second pass the right row of each pair has
// no room and is lost.
TEST(TwoColumnsTest, SecondPressKeepsEveryOtherRow) {
    // Seven lines give four rows, the last one "a4" padded with blanks.
    TextLines summary = Lines({"a1", "b1", "a2", "b2", "a3", "b3", "a4"});
    summary = LayOutTwoColumns(summary);
    ASSERT_EQ(summary.Count(), 4);
    // A copy, since the next layout replaces the summary these rows are compared with.
    const Strings first = summary.Items();

    summary = LayOutTwoColumns(summary);
    EXPECT_EQ(summary.Items(), (Strings{first[0], first[2]}));
}

}  // namespace
}  // namespace kkm
