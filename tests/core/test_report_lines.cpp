// The summary line's layout as the run writes it and the month naming reads
// it back, and the date's positions.
#include "SessionRun.h"
#include "ReportLines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "NumberText.h"
#include "MonthNumber.h"
#include "Report.h"
#include "Summary.h"
#include "TestText.h"

namespace kkm {
namespace {

using test::W;

TEST(ReportLinesTest, SummaryLineOfEachPlaceAndKind) {
    struct Case {
        SummaryPlace place;
        SummaryOf what;
        std::uint16_t month;
        std::uint16_t year;
        std::string expected;
    };
    const Case cases[] = {
        {SummaryPlace::InRun, SummaryOf::Sales, 3, 2008, W<"Месяц 03 год 2008 продажи:  150,25">()},
        {SummaryPlace::InRun, SummaryOf::Returns, 11, 2008, W<"Месяц 11 год 2008 возврат продаж: 150,25">()},
        {SummaryPlace::Closing, SummaryOf::Sales, 12, 7, W<"Месяц 12 Год 7 продаж: 150,25">()},
        {SummaryPlace::Closing, SummaryOf::Returns, 0, 0, W<"Месяц 00 Год 0 возврат продаж: 150,25">()},
    };
    for (const Case& c : cases) {
        const std::string line = SummaryLine(c.place, c.what, c.month, c.year, "150,25");
        EXPECT_EQ(line, c.expected);
        EXPECT_TRUE(IsMonthSummaryLine(line)) << line;
    }
}

// Every summary line a run writes, in the run and in the closing summary,
// reads back at the summary positions as the month and the year it sums:
// the month number where the naming reads it, and the year right after the
// head the name replaces.
TEST(ReportLinesTest, RunsSummaryLinesReadBackAsTheirMonths) {
    std::string source;
    for (int year = 2007; year <= 2008; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const std::string mm = (month < 10 ? "0" : "") + std::to_string(month);
            source += test::Sales(std::to_string(month * 10) + ",5") + "\n" + test::Returns("1") + "\n" +
                      test::Date("15." + mm + "." + std::to_string(year)) + "\n";
        }
    }
    TextLines report;
    test::GatheringSink sink;
    const std::vector<MonthSummary>& months = sink.Months;
    ReportRun<TextLines> run(report, NumberFormat{','}, &sink);
    const TextLines lines = test::LinesOf(source);
    for (const std::string& line : lines.Items()) run.Read(line);
    run.Close();

    BriefByMonths(report);
    ASSERT_EQ(months.size(), 24u);
    ASSERT_EQ(report.Count(), 48);
    TextLines named;
    NameMonths(report, named);
    for (std::size_t k = 0; k < report.Items().size(); ++k) {
        const std::string& line = report.Items()[k];
        const MonthSummary& month = months[k / 2];
        const std::optional<SummaryParts> parts = ReadSummaryLine(line);
        ASSERT_TRUE(parts.has_value()) << line;
        EXPECT_EQ(TextToInteger(parts->MonthText), month.Month.Number()) << line;
        EXPECT_TRUE(parts->Rest.starts_with(" " + std::to_string(month.Year) + " ")) << line;
        EXPECT_EQ(named.Items()[k], std::string(month.Month.Name()) + std::string(parts->Rest));
    }
}

TEST(ReportLinesTest, DatePartsAtFixedPositions) {
    struct Case {
        std::string date, day, month, year;
    };
    const Case cases[] = {
        {"05.03.2008", "05", "03", "2008"},
        {"05.03.2008 12:30", "05", "03", "2008"},  // what follows the year is not read
        {"5.3.2008", "5.", ".2", "08"},           // positions, not separators
        {"05.03.08", "05", "03", "08"},
        {"05.0", "05", "0", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateDayText(c.date), c.day) << c.date;
        EXPECT_EQ(DateMonthText(c.date), c.month) << c.date;
        EXPECT_EQ(DateYearText(c.date), c.year) << c.date;
    }
}

// A date as the workbook shows it: a calendar day, and a time when one
// follows; anything else is no date-time, whatever the report reads of it.
TEST(ReportLines, ReadDateTimeTakesCalendarDaysAndTimesOnly) {
    struct Case {
        std::string date;
        std::optional<DateTimeParts> parts;
    };
    const auto day = [](int y, int m, int d) {
        return DateTimeParts{static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(m),
                             static_cast<std::uint8_t>(d)};
    };
    const auto at = [&](int y, int m, int d, int h, int min, int sec, bool seconds) {
        DateTimeParts parts = day(y, m, d);
        parts.Hour = static_cast<std::uint8_t>(h);
        parts.Minute = static_cast<std::uint8_t>(min);
        parts.Second = static_cast<std::uint8_t>(sec);
        parts.HasTime = true;
        parts.HasSeconds = seconds;
        return parts;
    };
    const Case cases[] = {
        {"15.03.2008", day(2008, 3, 15)},
        {"30.11.2007 21:00", at(2007, 11, 30, 21, 0, 0, false)},
        {"29.02.2008 9:05", at(2008, 2, 29, 9, 5, 0, false)},
        {"31.12.2007 23:59:59", at(2007, 12, 31, 23, 59, 59, true)},
        {"01.01.2008 \t 00:00", at(2008, 1, 1, 0, 0, 0, false)},
        {"01.01.0001", day(1, 1, 1)},
        // Not a calendar day.
        {"29.02.2007", std::nullopt},
        {"29.02.1900", std::nullopt},
        {"31.04.2008", std::nullopt},
        {"00.01.2008", std::nullopt},
        {"01.13.2008 21:00", std::nullopt},
        {"01.00.2009 21:00", std::nullopt},
        {"01.01.0000", std::nullopt},
        // Not the layout.
        {"1.01.2008", std::nullopt},
        {"01/01/2008", std::nullopt},
        {"01.01.08", std::nullopt},
        {"01.01.2008г.", std::nullopt},
        {"01.01.200821:00", std::nullopt},
        {"", std::nullopt},
        // Not a time.
        {"01.01.2008 24:00", std::nullopt},
        {"01.01.2008 21:60", std::nullopt},
        {"01.01.2008 21:00:60", std::nullopt},
        {"01.01.2008 21", std::nullopt},
        {"01.01.2008 21:0", std::nullopt},
        {"01.01.2008 21:00:5", std::nullopt},
        {"01.01.2008 21:00 смена 2", std::nullopt},
        {"01.01.2008 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDateTime(c.date), c.parts) << c.date;
}

}  // namespace
}  // namespace kkm
