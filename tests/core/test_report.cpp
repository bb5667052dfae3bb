// The sales report: the line accumulator, the full run and the brief.
#include "Report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Cp1251.h"
#include "NumberText.h"
#include "SessionRun.h"
#include "TestText.h"
#include "ThrownError.h"

namespace kkm {
namespace {

using test::Date;
using test::Lines;
using test::Returns;
using test::Sales;
using test::W;

Amount Units(std::int64_t units) { return Amount::FromUnits(units); }

// A readable picture of the state, so that a failed comparison shows every
// field instead of raw bytes.
std::string Describe(const ReportState& s) {
    return "GrandSales=" + std::to_string(s.GrandSales.Units()) +
           " GrandReturns=" + std::to_string(s.GrandReturns.Units()) +
           " MonthSales=" + std::to_string(s.MonthSales.Units()) +
           " LastSales=" + std::to_string(s.LastSales.Units()) +
           " MonthReturns=" + std::to_string(s.MonthReturns.Units()) +
           " LastReturns=" + std::to_string(s.LastReturns.Units()) +
           " CurYear=" + std::to_string(s.CurYear) + " CurMonth=" + std::to_string(s.CurMonth);
}


// One record in record order: sales total, returns total, date.
void AddRecord(std::vector<std::string>& source, std::string_view sales, std::string_view returns,
               std::string_view date) {
    source.push_back(Sales(sales));
    source.push_back(Returns(returns));
    source.push_back(Date(date));
}

// The worked example reads totals written with "." while the locale mark is
// ",": the report's own number texts follow the locale.
class ReportTest : public ::testing::Test {
protected:
    void Feed(const TextLines& source) {
        for (const std::string& line : source.Items()) Read(state, line, report);
    }
    void Read(ReportState& s, std::string_view line, TextLines& r) {
        ProcessReportLine(s, line, r, format);
    }

    const NumberFormat format{','};
    ReportState state;
    TextLines report;
};

// ---------------------------------------------------------------------------
// The line accumulator.

TEST_F(ReportTest, WorkedExampleWritesRecordsAndTheClosedMonth) {
    Feed(test::worked::SourceLines());

    // The full report but for the four closing lines the run adds.
    std::vector<std::string> expected = test::worked::Expected("full");
    expected.resize(expected.size() - 4);
    EXPECT_EQ(report.Items(), expected);

    ReportState want;
    want.GrandSales = Units(47347500);
    want.GrandReturns = Units(1000000);
    want.MonthSales = Units(20002500);
    want.MonthReturns = Units(0);
    want.LastSales = Units(20002500);
    want.LastReturns = Units(0);
    want.CurYear = 2008;
    want.CurMonth = 2;
    EXPECT_EQ(Describe(state), Describe(want));
}

TEST_F(ReportTest, LinesWithoutMarkersChangeNothing) {
    Feed(test::worked::SourceLines());
    const ReportState before = state;
    const TextLines reportBefore = report;

    for (const std::string& line :
         {std::string(), std::string(" "), W<"Итог:">(), W<"итог продаж: 5">(),
          W<"Дата 01.03.2008">(), W<"Итог  продаж: 5">(), W<"Кассир: Иванова">()}) {
        Read(state, line, report);
    }
    EXPECT_EQ(Describe(state), Describe(before));
    EXPECT_EQ(report, reportBefore);
}

// How a total's text is read and shown: only digits, "." and "," count, the
// first mark separates the decimals, a minus sign is dropped, and a text
// without any number character counts as zero.
TEST_F(ReportTest, TotalValueAndRunningLine) {
    struct Case {
        std::string line;
        std::int64_t units;
        std::string runningLine;
    };
    const std::vector<Case> cases = {
        {W<"Итог продаж: 12.56">(), 125600, W<"12.56      / продаж: 12,56">()},
        {W<"Итог продаж:\t  -15,5 \r">(), 155000, W<"-15,5      / продаж: 15,5">()},
        {W<"Итог продаж: 1 234,5678">(), 12345670, W<"1 234,5678      / продаж: 1234,567">()},
        {W<"Итог продаж: 1,234.56">(), 12340, W<"1,234.56      / продаж: 1,234">()},
        {W<"Итог продаж: 007">(), 70000, W<"007      / продаж: 7">()},
        {W<"Итог продаж: .">(), 0, W<".      / продаж: 0">()},
        // The point of an abbreviation is taken for the decimal mark.
        {W<"Итог продаж: руб. 5">(), 5000, W<"руб. 5      / продаж: 0,5">()},
        // No number character at all: zero, and the running line as ever.
        {W<"Итог продаж:">(), 0, W<"      / продаж: 0">()},
        {W<"Итог продаж:   ">(), 0, W<"      / продаж: 0">()},
        {W<"Итог продаж: нет">(), 0, W<"нет      / продаж: 0">()},
        // The largest value that fits.
        {W<"Итог продаж: 922337203685477.580">(), 9223372036854775800,
         W<"922337203685477.580      / продаж: 922337203685477,58">()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ReportState s;
        TextLines r;
        Read(s, c.line, r);
        EXPECT_EQ(s.LastSales.Units(), c.units);
        EXPECT_EQ(s.GrandSales.Units(), c.units);
        EXPECT_EQ(s.MonthSales.Units(), c.units);
        EXPECT_EQ(r.Items(), std::vector<std::string>{c.runningLine});
    }
}

// A marker counts wherever it stands, but the value is read after as many
// characters as the marker has, counted from the start of the line. A date
// line hands its date text on to the total tests.
TEST_F(ReportTest, MarkersAnywhereInTheLine) {
    struct Case {
        std::string line;
        std::vector<std::string> report;
        std::int64_t sales;
        std::int64_t returns;
    };
    const std::vector<Case> cases = {
        {W<"xxИтог продаж: 5">(), {W<"ж: 5      / продаж: 5">()}, 50000, 0},
        {W<"Иванов Итог продаж: 5">(), {W<"продаж: 5      / продаж: 5">()}, 50000, 0},
        {W<"Смена Итог возвратов продаж: 3">(), {W<"родаж: 3     / возвратов: 3">()}, 0, 30000},
        // Each test sees what the test before left: the returns test looks at
        // the sales text, with 22 more characters taken from its start.
        {W<"Итог продаж: 5 Итог возвратов продаж: 3">(),
         {W<"5 Итог возвратов продаж: 3      / продаж: 53">(), W<"ж: 3     / возвратов: 3">()},
         530000,
         30000},
        // The sales text holds no returns marker any more: no returns total.
        {W<"Итог возвратов продаж: 3 Итог продаж: 5">(),
         {W<"ов продаж: 3 Итог продаж: 5      / продаж: 35">()},
         350000,
         0},
        {W<"Дата: 01.03.2008 Итог продаж: 7">(), {W<"тог продаж: 7      / продаж: 7">()}, 70000, 0},
        {W<"Дата: 01.03.2008 Итог продаж: 7 Итог возвратов продаж: 2">(),
         {W<"тог продаж: 7 Итог возвратов продаж: 2      / продаж: 72">(),
          W<"вратов продаж: 2     / возвратов: 2">()},
         720000,
         20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ReportState s;
        TextLines r;
        Read(s, c.line, r);
        EXPECT_EQ(r.Items(), c.report);
        EXPECT_EQ(s.GrandSales.Units(), c.sales);
        EXPECT_EQ(s.GrandReturns.Units(), c.returns);
    }
}

// The markers are found where a plain search for each finds it first, in
// random lines of whole markers, cut ones (the start of a marker and no
// more), their first letters alone and other bytes, at every position.
TEST(ReportMarkers, FoundWhereAPlainSearchForEachFindsThem) {
    struct Places : ReadingListener {
        void Markers(const MarkerPlaces& p) override {
            places = p;
            told = true;
        }
        void DateText(std::string_view) override {}
        void Total(LineKind, std::string_view, const TotalReading&) override {}
        void Date(std::string_view, std::int32_t, std::int32_t, const ReportState&, bool) override {}
        MarkerPlaces places;
        bool told = false;
    };
    const std::vector<std::string_view> markers = {MarkDate.View(), MarkSalesTotal.View(), MarkReturnsTotal.View()};
    std::mt19937 random(1251);
    const NumberFormat format{'.'};
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int pieces = static_cast<int>(random() % 5);
        for (int k = 0; k < pieces; ++k) {
            const std::string_view marker = markers[random() % markers.size()];
            switch (random() % 4) {
                case 0: line.append(marker); break;
                case 1: line.append(marker.substr(0, 1 + random() % (marker.size() - 1))); break;
                case 2: line.push_back(marker[0]); break;
                default:
                    for (std::size_t n = random() % 20; n > 0; --n) line.push_back(static_cast<char>(random() % 256));
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", line of " + std::to_string(line.size()) + " bytes");
        const std::size_t date = line.find(MarkDate.View());
        const std::size_t sales = line.find(MarkSalesTotal.View());
        const std::size_t returns = line.find(MarkReturnsTotal.View());
        const bool any = date != std::string::npos || sales != std::string::npos || returns != std::string::npos;

        // With a listener: the places of the first of each.
        TextLines report;
        Places notes;
        ReportRun<TextLines> listened(report, format, nullptr, &notes);
        try {
            listened.Read(line);
        } catch (const KkmError&) {
            // What follows a marker need not read; the places were told before.
        }
        ASSERT_EQ(notes.told, any);
        if (any) {
            EXPECT_EQ(notes.places.Date, date);
            EXPECT_EQ(notes.places.SalesTotal, sales);
            EXPECT_EQ(notes.places.ReturnsTotal, returns);
        }
        // Without one, as the views read: a record line exactly when a
        // marker stands in it (only a record line can fail).
        TextLines viewReport;
        ReportRun<TextLines> run(viewReport, format);
        bool record = true;
        try {
            record = run.Read(line);
        } catch (const KkmError&) {
        }
        ASSERT_EQ(record, any);
    }
}

TEST_F(ReportTest, ReturnsTotalTouchesOnlyTheReturnsSums) {
    Read(state, W<"Итог продаж: 10">(), report);
    Read(state, W<"Итог возвратов продаж: 3,5">(), report);
    Read(state, W<"Итог возвратов продаж:">(), report);

    EXPECT_EQ(state.LastSales.Units(), 100000);
    EXPECT_EQ(state.GrandSales.Units(), 100000);
    EXPECT_EQ(state.MonthSales.Units(), 100000);
    EXPECT_EQ(state.LastReturns.Units(), 0);
    EXPECT_EQ(state.GrandReturns.Units(), 35000);
    EXPECT_EQ(state.MonthReturns.Units(), 35000);
    EXPECT_EQ(report.Get(1), W<"3,5     / возвратов: 3,5">());
    EXPECT_EQ(report.Get(2), W<"     / возвратов: 3,5">());
}

TEST_F(ReportTest, SourceBeginningWithADateLosesItButSetsTheMonth) {
    Read(state, Date("15.03.2008"), report);
    EXPECT_EQ(report.Count(), 0);
    EXPECT_EQ(state.CurYear, 2008);
    EXPECT_EQ(state.CurMonth, 3);

    // With one line in the report the date is lost as well.
    Read(state, Sales("5"), report);
    Read(state, Date("16.03.2008"), report);
    EXPECT_EQ(report.Items(), std::vector<std::string>{W<"5      / продаж: 5">()});
}

TEST_F(ReportTest, DateGoesAboveTheLastTwoLinesEvenWithoutAReturnsTotal) {
    Feed(Lines({Sales("1"), Returns("2"), Date("01.03.2008"), Sales("3"), Date("02.03.2008")}));
    EXPECT_EQ(report.Items(), (std::vector<std::string>{
                                  "01.03.2008",
                                  W<"1      / продаж: 1">(),
                                  "02.03.2008",
                                  W<"2     / возвратов: 2">(),
                                  W<"3      / продаж: 4">(),
                              }));
}

TEST_F(ReportTest, DateTextIsReadAtFixedPositions) {
    // Anything after the year stays in the date text; a two-digit year is
    // read as such; the day and the separators are not looked at.
    Feed(Lines({Sales("1"), Returns("1"), Date("xx-03-2008 10:15")}));
    EXPECT_EQ(report.Get(0), "xx-03-2008 10:15");
    EXPECT_EQ(state.CurMonth, 3);
    EXPECT_EQ(state.CurYear, 2008);

    ReportState s;
    TextLines r;
    Read(s, Date("01.02.08"), r);
    EXPECT_EQ(s.CurYear, 8);
    EXPECT_EQ(s.CurMonth, 2);

    // The month text is whatever TextToInteger takes: "$C" is December.
    ReportState h;
    Read(h, Date("01.$C.2008"), r);
    EXPECT_EQ(h.CurMonth, 12);
}

// When a month is closed, under which month and year, and what the next
// month opens with. A month change is a change of the month or of the year;
// the month is compared as read (a negative one never equals the stored
// month), the year as it is stored (its low 16 bits); a month left unset by
// a month 00 is set afresh by the next date without closing a month,
// whatever its year.
TEST_F(ReportTest, MonthChanges) {
    const std::string separator(34, '-');
    struct Case {
        const char* what;
        std::vector<std::string> source;
        std::vector<std::string> report;
        std::uint16_t year;
        std::uint16_t month;
        std::int64_t monthSales;
        std::int64_t monthReturns;
    };
    const std::vector<Case> cases = {
        {"December to January: December closed under the old year",
         {Sales("10"), Returns("1"), Date("31.12.2008"), Sales("20"), Returns("2"), Date("01.01.2009")},
         {"31.12.2008", W<"10      / продаж: 10">(), W<"1     / возвратов: 1">(), separator,
          W<"Месяц 12 год 2008 продажи:  10.00">(), W<"Месяц 12 год 2008 возврат продаж: 1.00">(), " ",
          "01.01.2009", W<"20      / продаж: 30">(), W<"2     / возвратов: 3">()},
         2009, 1, 200000, 20000},
        {"the same month number in another year is another month",
         {Sales("10"), Returns("1"), Date("15.03.2008"), Sales("20"), Returns("2"), Date("15.03.2009"),
          Sales("40"), Returns("4"), Date("16.03.2009")},
         {"15.03.2008", W<"10      / продаж: 10">(), W<"1     / возвратов: 1">(), separator,
          W<"Месяц 03 год 2008 продажи:  10.00">(), W<"Месяц 03 год 2008 возврат продаж: 1.00">(), " ",
          "15.03.2009", W<"20      / продаж: 30">(), W<"2     / возвратов: 3">(), "16.03.2009",
          W<"40      / продаж: 70">(), W<"4     / возвратов: 7">()},
         2009, 3, 600000, 60000},
        {"month 00 closes the month and leaves it unset; the next date sets it afresh",
         {Sales("10"), Returns("1"), Date("15.03.2008"), Sales("20"), Returns("2"), Date("15.00.2008"),
          Sales("40"), Returns("4"), Date("01.04.2008")},
         {"15.03.2008", W<"10      / продаж: 10">(), W<"1     / возвратов: 1">(), separator,
          W<"Месяц 03 год 2008 продажи:  10.00">(), W<"Месяц 03 год 2008 возврат продаж: 1.00">(), " ",
          "15.00.2008", W<"20      / продаж: 30">(), W<"2     / возвратов: 3">(), "01.04.2008",
          W<"40      / продаж: 70">(), W<"4     / возвратов: 7">()},
         2008, 4, 600000, 60000},
        {"an unset month is set afresh whatever the year",
         {Sales("10"), Returns("1"), Date("15.01.2008"), Sales("20"), Returns("2"), Date("15.00.2008"),
          Sales("40"), Returns("4"), Date("01.02.2009")},
         {"15.01.2008", W<"10      / продаж: 10">(), W<"1     / возвратов: 1">(), separator,
          W<"Месяц 01 год 2008 продажи:  10.00">(), W<"Месяц 01 год 2008 возврат продаж: 1.00">(), " ",
          "15.00.2008", W<"20      / продаж: 30">(), W<"2     / возвратов: 3">(), "01.02.2009",
          W<"40      / продаж: 70">(), W<"4     / возвратов: 7">()},
         2009, 2, 600000, 60000},
        {"a year that reads negative is the same year each time",
         {Sales("10"), Returns("1"), Date("01.03.-999"), Sales("20"), Returns("2"), Date("02.03.-999")},
         {"01.03.-999", W<"10      / продаж: 10">(), W<"1     / возвратов: 1">(), "02.03.-999",
          W<"20      / продаж: 30">(), W<"2     / возвратов: 3">()},
         64537, 3, 300000, 30000},
        {"a month that reads negative closes the month every time, the first time too",
         {Sales("1"), Returns("0"), Date("01.-1.2008"), Sales("2"), Returns("0"), Date("02.-1.2008")},
         {separator, W<"Месяц 00 год 2008 продажи:  0.00">(), W<"Месяц 00 год 2008 возврат продаж: 0.00">(), " ",
          "01.-1.2008", W<"1      / продаж: 1">(), W<"0     / возвратов: 0">(), separator,
          W<"Месяц 00 год 2008 продажи:  1.00">(), W<"Месяц 00 год 2008 возврат продаж: 0.00">(), " ",
          "02.-1.2008", W<"2      / продаж: 3">(), W<"0     / возвратов: 0">()},
         2008, 65535, 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportState s;
        TextLines r;
        for (const std::string& line : c.source) Read(s, line, r);
        EXPECT_EQ(r.Items(), c.report);
        EXPECT_EQ(s.CurYear, c.year);
        EXPECT_EQ(s.CurMonth, c.month);
        EXPECT_EQ(s.MonthSales.Units(), c.monthSales);
        EXPECT_EQ(s.MonthReturns.Units(), c.monthReturns);
    }
}

// A bad month or year text fails with the text in the message, before the
// line changes the report or the state. While the year is unset it is read
// first; once set, the month is.
TEST_F(ReportTest, BadDateFailsAndChangesNothing) {
    struct Case {
        const char* what;
        bool yearSet;
        std::string line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"both bad, year unset", false, Date("1.2.20y8"), "'y8' is not a valid integer value"},
        {"both bad, year set", true, Date("1.2.20y8"), "'.2' is not a valid integer value"},
        {"month bad, year unset", false, Date("01.3 .2008"),
         "'3 ' is not a valid integer value"},
        {"year bad, year set", true, Date("01.04.2O08"), "'2O08' is not a valid integer value"},
        {"year bad on a month change", true, Date(W<"01.05.08 г.">()),
         W<"'08 г' is not a valid integer value">()},
        {"text too short for a year", true, Date("01.04"), "'' is not a valid integer value"},
        {"blank before the marker", false, " " + Date("01.04.2008"),
         "'4.20' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportState s;
        TextLines r = Lines({W<"1      / продаж: 1">(), W<"1     / возвратов: 1">()});
        if (c.yearSet) {
            s.CurYear = 2008;
            s.CurMonth = 4;
        }
        s.MonthSales = s.LastSales = s.GrandSales = Units(10000);
        s.MonthReturns = s.LastReturns = s.GrandReturns = Units(10000);
        const ReportState before = s;
        const TextLines reportBefore = r;

        EXPECT_EQ(test::ErrorMessageOf([&] { Read(s, c.line, r); }), c.message);
        EXPECT_EQ(Describe(s), Describe(before));
        EXPECT_EQ(r, reportBefore);
    }
}

TEST_F(ReportTest, TotalOutOfRangeFailsBeforeAnythingChanges) {
    Read(state, Sales("1"), report);
    const ReportState before = state;

    EXPECT_EQ(test::ErrorMessageOf([&] { Read(state, Sales("-1 000 000 000 000 000,5"), report); }),
              "'1000000000000000,500' is not a valid floating point value");
    EXPECT_EQ(Describe(state), Describe(before));
    EXPECT_EQ(report.Count(), 1);
}

TEST_F(ReportTest, SumOutOfRangeFailsWithoutItsRunningLine) {
    Read(state, Sales("922337203685477"), report);
    EXPECT_EQ(test::ErrorMessageOf([&] { Read(state, Sales("1"), report); }), "Invalid floating point operation");
    // The value was taken as the last total before the addition failed.
    EXPECT_EQ(state.LastSales.Units(), 10000);
    EXPECT_EQ(state.GrandSales.Units(), 9223372036854770000);
    EXPECT_EQ(state.MonthSales.Units(), 9223372036854770000);
    EXPECT_EQ(report.Count(), 1);
}

// ---------------------------------------------------------------------------
// The full run.

TEST_F(ReportTest, FullRunOfTheWorkedExample) {
    const TextLines source = test::worked::SourceLines();
    test::GatheringSink sink;
    const ReportResult result = test::RunLines(source, report, format, &sink);

    EXPECT_EQ(report.Items(), test::worked::Expected("full"));
    EXPECT_EQ((std::vector<std::string>{result.Totals.Sales, result.Totals.Returns}),
              test::worked::Expected("totals"));
    EXPECT_EQ(result.State.GrandSales.Units(), 47347500);
    EXPECT_EQ(result.State.CurMonth, 2);

    // After each line its index, then the count.
    std::vector<std::pair<std::size_t, std::size_t>> wantSteps;
    for (std::size_t i = 0; i <= 11; ++i) wantSteps.emplace_back(i, 11);
    EXPECT_EQ(sink.Steps, wantSteps);

    // A second run over the same source starts afresh and gives the same.
    const TextLines first = report;
    const ReportResult again = test::RunLines(source, report, format);
    EXPECT_EQ(report, first);
    EXPECT_EQ(again.Totals.Sales, result.Totals.Sales);
    EXPECT_EQ(again.State, result.State);
}

TEST_F(ReportTest, FullRunOfAnEmptySourceWritesOnlyTheClosingLines) {
    report = Lines({"old"});
    const ReportResult result = test::RunLines(TextLines(), report, format);
    EXPECT_EQ(report.Items(), (std::vector<std::string>{
                                  "==================================",
                                  W<"Месяц 00 Год 0 продаж: 0.00">(),
                                  W<"Месяц 00 Год 0 возврат продаж: 0.00">(),
                                  " ",
                              }));
    EXPECT_EQ(result.Totals.Sales, "0.00");
    EXPECT_EQ(result.Totals.Returns, "0.00");
}

TEST_F(ReportTest, FullRunWithoutDatesClosesMonthZero) {
    const ReportResult result =
        test::RunLines(Lines({Sales("1,5"), Returns("0,25"), Sales("2")}), report, format);
    EXPECT_EQ(report.Count(), 7);
    EXPECT_EQ(report.Get(4), W<"Месяц 00 Год 0 продаж: 3.50">());
    EXPECT_EQ(report.Get(5), W<"Месяц 00 Год 0 возврат продаж: 0.25">());
    EXPECT_EQ(result.Totals.Sales, "3.50");
    EXPECT_EQ(result.Totals.Returns, "0.25");
}

// The month sums and the grand totals are written with a point under every
// decimal mark; only the running totals carry the mark. A mark other than
// "." or "," must not end up among a sum's integer digits ("1234;50.00").
TEST(ReportDecimalMarks, SumsAreTheSameUnderEveryMark) {
    const TextLines source = Lines({Sales("1234.5"), Returns("0,25"), Date("15.01.2008"), Sales("100.125"),
                                    Returns("10"), Date("01.02.2008"), Sales("0.07"), Returns("0"),
                                    Date("03.02.2008")});
    // "#" stands for the mark in the running totals.
    const std::vector<std::string> pattern = {
        "15.01.2008",
        W<"1234.5      / продаж: 1234#5">(),
        W<"0,25     / возвратов: 0#25">(),
        "----------------------------------",
        W<"Месяц 01 год 2008 продажи:  1234.50">(),
        W<"Месяц 01 год 2008 возврат продаж: 0.25">(),
        " ",
        "01.02.2008",
        W<"100.125      / продаж: 1334#625">(),
        W<"10     / возвратов: 10#25">(),
        "03.02.2008",
        W<"0.07      / продаж: 1334#695">(),
        W<"0     / возвратов: 10#25">(),
        "==================================",
        W<"Месяц 02 Год 2008 продаж: 100.19">(),
        W<"Месяц 02 Год 2008 возврат продаж: 10.00">(),
        " ",
    };
    for (const char mark : {'.', ',', ';', '\'', '/'}) {
        std::vector<std::string> expected = pattern;
        for (std::string& line : expected) std::replace(line.begin(), line.end(), '#', mark);

        TextLines report;
        const ReportResult result = test::RunLines(source, report, NumberFormat{mark});
        EXPECT_EQ(report.Items(), expected) << "mark " << mark;
        EXPECT_EQ(result.Totals.Sales, "1334.69") << "mark " << mark;
        EXPECT_EQ(result.Totals.Returns, "10.25") << "mark " << mark;
    }
}

// Every run starts from zero: a month change before the run's first returns
// total must not close the month with the last returns total of an earlier
// run, which would give a negative returns sum.
TEST_F(ReportTest, FullRunStartsFromZero) {
    const ReportResult earlier = test::RunLines(Lines({Sales("9"), Returns("7"), Date("01.01.2008")}), report, format);
    ASSERT_EQ(earlier.State.LastReturns.Units(), 70000);

    const TextLines source =
        Lines({Sales("10"), Date("01.01.2008"), Sales("20"), Date("01.02.2008")});
    const ReportResult result = test::RunLines(source, report, format);
    // The first date found a report of one line and was lost; the month
    // change found two and put its block at the top.
    EXPECT_EQ(report.Get(1), W<"Месяц 01 год 2008 продажи:  10.00">());
    EXPECT_EQ(report.Get(2), W<"Месяц 01 год 2008 возврат продаж: 0.00">());
    EXPECT_EQ(report.Get(report.Count() - 2), W<"Месяц 02 Год 2008 возврат продаж: 0.00">());
    EXPECT_EQ(result.State.LastReturns.Units(), 0);
}

TEST_F(ReportTest, FullRunStopsAtTheFailingLineAndKeepsWhatItWrote) {
    const TextLines source = Lines({Sales("1"), Returns("2"), Date("01.03.2008"), Sales("3"),
                                    Returns("4"), Date("01.3.2008"), Sales("5")});
    report = Lines({"old"});
    test::GatheringSink sink;
    if (const auto error = test::ThrownError([&] { test::RunLines(source, report, format, &sink); })) {
        EXPECT_EQ(error->Line(), 6u);  // counted from 1
        EXPECT_EQ(error->Message(), "'3.' is not a valid integer value");
        // The sink heard of the stop, with its line.
        ASSERT_TRUE(sink.Stop.has_value());
        EXPECT_EQ(sink.Stop->Line(), 6u);
    }
    // The last line read whole before the stop was line 4 (from 0).
    ASSERT_FALSE(sink.Steps.empty());
    EXPECT_EQ(sink.Steps.back(), (std::pair<std::size_t, std::size_t>(4, 7)));
    EXPECT_EQ(report.Items(), (std::vector<std::string>{
                                  "01.03.2008",
                                  W<"1      / продаж: 1">(),
                                  W<"2     / возвратов: 2">(),
                                  W<"3      / продаж: 4">(),
                                  W<"4     / возвратов: 6">(),
                              }));
}

// The month summaries a run hears of are those its report took, in report
// order, the closing one last: a block that found fewer than two report
// lines gives none.
TEST_F(ReportTest, RunTellsOfTheMonthSummariesItsReportTook) {
    test::GatheringSink sink;
    const std::vector<MonthSummary>& months = sink.Months;
    TextLines r;
    ReportRun<TextLines> run(r, format, &sink);
    for (const std::string& line :
         {Sales("5"), Date("10.11.2007"), Date("01.12.2007"), Returns("1"), Date("02.12.2007"),
          Sales("2"), Returns("0"), Date("03.01.2008")}) {
        run.Read(line);
    }
    run.Close();
    // November closed while the report held one line: no block, no row.
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0], (MonthSummary{2007, MonthNumber(12), Units(50000), Units(10000)}));
    EXPECT_EQ(months[1], (MonthSummary{2008, MonthNumber(1), Units(20000), Units(0)}));
    BriefByMonths(r);
    EXPECT_EQ(r.Items(), (std::vector<std::string>{
                             W<"Месяц 12 год 2007 продажи:  5.00">(),
                             W<"Месяц 12 год 2007 возврат продаж: 1.00">(),
                             W<"Месяц 01 Год 2008 продаж: 2.00">(),
                             W<"Месяц 01 Год 2008 возврат продаж: 0.00">(),
                         }));
}

// A run tells of each line whether it is a record line (a marker anywhere
// in it), and counts them.
TEST_F(ReportTest, RunTellsWhichLinesAreRecords) {
    TextLines r;
    ReportRun<TextLines> run(r, format);
    const std::pair<std::string, bool> lines[] = {
        {W<"Кассир: Иванова">(), false},
        {Sales("5"), true},
        {W<"x Итог возвратов продаж: 1">(), true},
        {W<"итог продаж: 5">(), false},
        {"\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0: 01.12.2007", false},  // "Дата:" in UTF-8
        {Date("01.12.2007"), true},
        {std::string(), false},
    };
    std::size_t records = 0;
    for (const auto& [line, record] : lines) {
        EXPECT_EQ(run.Read(line), record) << line;
        records += record ? 1 : 0;
        EXPECT_EQ(run.Records(), records) << line;
    }
}

// ---------------------------------------------------------------------------
// The records a run tells.

// A record as a test writes it: the date text (UTF-8), the line, the sums in
// units, the month that sums it up.
struct RecordCase {
    const char* date;  // nullptr: totals that no date line follows
    std::size_t line;
    std::int64_t sales;
    std::int64_t returns;
    std::uint16_t year;
    std::uint16_t month;
};

RecordSummary Record(const RecordCase& c) {
    RecordSummary record;
    if (c.date != nullptr) {
        record.DateText = test::Cp1251Of(c.date);
        record.Dated = true;
    }
    record.Line = c.line;
    record.Sales = Units(c.sales);
    record.Returns = Units(c.returns);
    record.Year = c.year;
    record.Month = MonthNumber(c.month);
    return record;
}

std::string Describe(const RecordSummary& r) {
    return "{" + r.DateText + (r.Dated ? "" : " (no date)") + " line " + std::to_string(r.Line) + " sales " +
           std::to_string(r.Sales.Units()) + " returns " + std::to_string(r.Returns.Units()) + " in " +
           std::to_string(r.Month.Number()) + "." + std::to_string(r.Year) + "}";
}

// Each record is the totals since the date line before it, closed by its
// date line; it is summed into the month whose summary sums its totals up,
// which is not always its date's month.
TEST_F(ReportTest, RunTellsEveryRecordWithTheMonthThatSumsItUp) {
    struct Case {
        const char* what;
        std::vector<std::string> source;
        std::vector<RecordCase> records;
    };
    const std::string noise = W<"Смена N 12">();
    const Case cases[] = {
        {"records in their date's month, lines counted with the others, the last totals alone",
         {noise, Sales("10.5"), Returns("1"), Date("30.11.2007 21:00"), noise, Sales("20"), Returns("0"),
          Date("31.12.2007"), Sales("3.125")},
         {{"30.11.2007 21:00", 4, 105000, 10000, 2007, 11},
          {"31.12.2007", 8, 200000, 0, 2007, 12},
          {nullptr, 9, 31250, 0, 2007, 12}}},
        {"totals of a kind added up, a date without totals a record of nothing",
         {Sales("1"), Sales("2"), Returns("0.5"), Returns("0.25"), Date("05.03.2008"), Date("06.03.2008")},
         {{"05.03.2008", 5, 30000, 7500, 2008, 3}, {"06.03.2008", 6, 0, 0, 2008, 3}}},
        {"a month 00 leaves the month open: its record goes into the next date's month",
         {Sales("1"), Returns("0"), Date("31.01.2008"), Sales("2"), Returns("0"), Date("01.00.2008"), Sales("4"),
          Returns("0"), Date("01.02.2008")},
         {{"31.01.2008", 3, 10000, 0, 2008, 1},
          {"01.00.2008", 6, 20000, 0, 2008, 2},
          {"01.02.2008", 9, 40000, 0, 2008, 2}}},
        {"a month the report held no block for: its records wait for the next summary",
         {Sales("5"), Date("10.11.2007"), Date("01.12.2007"), Returns("1"), Date("02.12.2007"), Sales("2"),
          Returns("0"), Date("03.01.2008")},
         {{"10.11.2007", 2, 50000, 0, 2007, 12},
          {"01.12.2007", 3, 0, 0, 2007, 12},
          {"02.12.2007", 5, 0, 10000, 2007, 12},
          {"03.01.2008", 8, 20000, 0, 2008, 1}}},
        {"no date at all: one record in month 00 of year 0", {Sales("7"), Returns("1")}, {{nullptr, 2, 70000, 10000, 0, 0}}},
        {"no record line at all: no record", {noise}, {}},
    };
    for (const Case& c : cases) {
        TextLines source(c.source);
        test::GatheringSink sink;
        test::RunLines(source, report, format, &sink);
        const std::vector<RecordSummary>& told = sink.Records;
        std::string got;
        std::string want;
        for (const RecordSummary& r : told) got += Describe(r);
        for (const RecordCase& r : c.records) want += Describe(Record(r));
        EXPECT_EQ(got, want) << c.what;
    }
}

// Told between the month summaries, each month's records come just before
// its summary and add up to it, for sources whose records hold one total of
// each kind.
TEST_F(ReportTest, RecordsAddUpToTheMonthSummaryTheyComeBefore) {
    for (const TextLines& source : {test::worked::SourceLines(),
                                    test::LinesOf(test::FixtureBytes("period-totals.txt"))}) {
        // Each month with the count of records told before it.
        struct Sink : test::GatheringSink {
            std::vector<std::size_t> recordsBefore;
            void Month(const MonthSummary& m) override {
                Months.push_back(m);
                recordsBefore.push_back(Records.size());
            }
        } sink;
        test::RunLines(source, report, format, &sink);
        const std::vector<MonthSummary>& months = sink.Months;
        const std::vector<RecordSummary>& records = sink.Records;
        const std::vector<std::size_t>& recordsBefore = sink.recordsBefore;
        ASSERT_FALSE(months.empty());
        EXPECT_EQ(recordsBefore.back(), records.size());
        std::size_t first = 0;
        for (std::size_t m = 0; m < months.size(); ++m) {
            MonthSummary sum{months[m].Year, months[m].Month, {}, {}};
            for (std::size_t r = first; r < recordsBefore[m]; ++r) {
                EXPECT_EQ(records[r].Year, sum.Year) << Describe(records[r]);
                EXPECT_EQ(records[r].Month, sum.Month) << Describe(records[r]);
                sum.Sales += records[r].Sales;
                sum.Returns += records[r].Returns;
            }
            EXPECT_EQ(sum, months[m]) << "month " << m;
            first = recordsBefore[m];
        }
    }
}

// ---------------------------------------------------------------------------
// The brief.

TEST_F(ReportTest, BriefOfTheWorkedExampleLeavesTheFourSummaryLines) {
    test::RunLines(test::worked::SourceLines(), report, format);
    BriefByMonths(report);
    EXPECT_EQ(report.Items(), test::worked::Expected("brief"));

    // A brief report stays as it is.
    const TextLines brief = report;
    BriefByMonths(report);
    EXPECT_EQ(report, brief);
}

TEST_F(ReportTest, BriefLooksOnlyAtTheCapitalCyrillicEmAtTheStart) {
    report = Lines({"", W<"Мало ли что">(), W<" Месяц 01">(), W<"месяц 01">(), "Month",
                    W<"М">(), W<"ММ">(), "---", W<"Итог Месяц">()});
    BriefByMonths(report);
    EXPECT_EQ(report.Items(), (std::vector<std::string>{W<"Мало ли что">(), W<"М">(), W<"ММ">()}));

    TextLines empty;
    BriefByMonths(empty);
    EXPECT_EQ(empty.Count(), 0);
}

// Long months, and long runs of other lines, go away whole.
TEST_F(ReportTest, BriefStripsMonthsOfAnySize) {
    std::vector<std::string> source;
    for (int i = 0; i < 400; ++i) AddRecord(source, "1", "0,5", "15.01.2008");
    for (int i = 0; i < 342; ++i) AddRecord(source, "2", "0", "15.02.2008");
    AddRecord(source, "3", "0", "01.03.2008");

    test::RunLines(TextLines(std::move(source)), report, format);
    ASSERT_GT(report.Count(), 2000);
    BriefByMonths(report);
    EXPECT_EQ(report.Items(), (std::vector<std::string>{
                                  W<"Месяц 01 год 2008 продажи:  400.00">(),
                                  W<"Месяц 01 год 2008 возврат продаж: 200.00">(),
                                  W<"Месяц 02 год 2008 продажи:  684.00">(),
                                  W<"Месяц 02 год 2008 возврат продаж: 0.00">(),
                                  W<"Месяц 03 Год 2008 продаж: 3.00">(),
                                  W<"Месяц 03 Год 2008 возврат продаж: 0.00">(),
                              }));

    TextLines run;
    run.Add(W<"Месяц 1">());
    for (int i = 0; i < 5000; ++i) run.Add("x");
    run.Add(W<"Месяц 2">());
    BriefByMonths(run);
    EXPECT_EQ(run.Items(), (std::vector<std::string>{W<"Месяц 1">(), W<"Месяц 2">()}));
}

}  // namespace
}  // namespace kkm
