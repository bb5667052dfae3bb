// Quarter and year sums of month rows, against sums worked by hand.
#include <gtest/gtest.h>

#include <vector>

#include "Error.h"
#include "PeriodTotals.h"

namespace kkm {
namespace {

Amount Units(std::int64_t units) { return Amount::FromUnits(units); }

MonthSummary Month(std::uint16_t year, std::uint16_t month, std::int64_t sales, std::int64_t returns) {
    return MonthSummary{year, MonthNumber(month), Units(sales), Units(returns)};
}

TEST(ShownAmount, CutsToKopecksTowardsZero) {
    const struct {
        std::int64_t units;
        std::int64_t shown;
    } cases[] = {
        {0, 0},       {99, 0},        {100, 100},      {1'000'050, 1'000'000}, {1'009'999, 1'009'900},
        {-50, 0},     {-12'390, -12'300}, {-100, -100},
        {9'999'999'999'999'999, 9'999'999'999'999'900},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownAmount(Units(c.units)), Units(c.shown)) << c.units;
        EXPECT_EQ(ShownKopecks(Units(c.units)), c.shown / 100) << c.units;
    }
}

// Months as a report gives them: across a year boundary, January met twice
// (the report went back to it), a month 00 and a month 13, and figures
// with more than two decimals, which count as the month table shows them.
// Worked by hand:
//   2007 Q4: 100.00 + 200.10 = 300.10; returns 1.50
//   2008 Q0: 13 -> 1.00; 00 -> 7.77; together 8.77; returns 0.07
//   2008 Q1: 300.00 + 0.99 + 50.00 = 350.99; returns 2.25 + 0.50 = 2.75
//   2008 Q2: 400.00; returns 4.00
//   2008:    8.77 + 350.99 + 400.00 = 759.76; returns 0.07 + 2.75 + 4.00 = 6.82
const std::vector<MonthSummary> Months = {
    Month(2007, 11, 1'000'050, 15'000),  // 100.0050 / 1.50
    Month(2007, 12, 2'001'000, 0),        // 200.10
    Month(2008, 1, 3'000'090, 22'500),    // 300.0090 / 2.25
    Month(2008, 4, 4'000'000, 40'000),    // 400.00 / 4.00
    Month(2008, 13, 10'000, 0),           // 1.00
    Month(2008, 1, 9'990, 5'000),         // 0.9990 / 0.50, January again
    Month(2008, 0, 77'700, 700),          // 7.77 / 0.07
    Month(2008, 2, 500'000, 0),           // 50.00
};

TEST(PeriodRows, QuartersAddTheShownMonthFiguresInCalendarOrder) {
    const std::vector<PeriodRow> expected = {
        {2007, 4, Units(3'001'000), Units(15'000)},
        {2008, 0, Units(87'700), Units(700)},
        {2008, 1, Units(3'509'900), Units(27'500)},
        {2008, 2, Units(4'000'000), Units(40'000)},
    };
    EXPECT_EQ(PeriodRows(Months, TableGrain::Quarter), expected);
    // Months are the rows as they are.
    const std::vector<PeriodRow> months = PeriodRows(Months, TableGrain::Month);
    ASSERT_EQ(months.size(), Months.size());
    for (std::size_t m = 0; m < months.size(); ++m) {
        EXPECT_EQ(months[m], (PeriodRow{Months[m].Year, static_cast<std::uint16_t>(Months[m].Month.Number()),
                                        Months[m].Sales, Months[m].Returns}));
    }
}

TEST(PeriodRows, YearsAddTheShownMonthFiguresAndEqualTheirQuarters) {
    const std::vector<PeriodRow> expected = {
        {2007, 0, Units(3'001'000), Units(15'000)},
        {2008, 0, Units(7'597'600), Units(68'200)},
    };
    const std::vector<PeriodRow> years = PeriodRows(Months, TableGrain::Year);
    EXPECT_EQ(years, expected);

    // The quarters of each year add up to the year.
    for (const PeriodRow& year : years) {
        Amount sales;
        Amount returns;
        for (const PeriodRow& quarter : PeriodRows(Months, TableGrain::Quarter)) {
            if (quarter.Year != year.Year) continue;
            sales += quarter.Sales;
            returns += quarter.Returns;
        }
        EXPECT_EQ(sales, year.Sales) << year.Year;
        EXPECT_EQ(returns, year.Returns) << year.Year;
    }
}

TEST(PeriodRows, NoMonthsNoRowsAndASumBeyondTheRangeIsAnError) {
    const std::int64_t big = 9'000'000'000'000'000'000;
    const std::vector<MonthSummary> huge = {Month(2008, 1, big, 0), Month(2008, 2, big, 0)};
    for (const TableGrain by : {TableGrain::Quarter, TableGrain::Year}) {
        EXPECT_TRUE(PeriodRows({}, by).empty());
        EXPECT_THROW(PeriodRows(huge, by), KkmError);
    }
}

// The cover of each period: a month met twice counts once, months that are
// no calendar month count as rows of quarter 0 (never partial) and not
// towards their year.
TEST(PeriodSumsOf, CountTheCalendarMonthsAndMarkPartialPeriods) {
    std::vector<MonthSummary> wholeYear;
    for (std::uint16_t m = 1; m <= 12; ++m) wholeYear.push_back(Month(2009, m, 100, 0));
    wholeYear.push_back(Month(2009, 5, 100, 0));  // May again
    const struct {
        const char* name;
        std::vector<MonthSummary> months;
        TableGrain by;
        std::vector<std::pair<std::uint16_t, bool>> cover;  // Months, Partial of each row
    } cases[] = {
        {"quarters of the odd months", Months, TableGrain::Quarter, {{2, true}, {2, false}, {2, true}, {1, true}}},
        {"years of the odd months", Months, TableGrain::Year, {{2, true}, {3, true}}},
        {"months", Months, TableGrain::Month, std::vector<std::pair<std::uint16_t, bool>>(Months.size(), {1, false})},
        {"a whole year's quarters", wholeYear, TableGrain::Quarter, {{3, false}, {3, false}, {3, false}, {3, false}}},
        {"a whole year", wholeYear, TableGrain::Year, {{12, false}}},
        {"January alone, by quarter", {Month(2023, 1, 100, 0)}, TableGrain::Quarter, {{1, true}}},
        {"January alone, by year", {Month(2023, 1, 100, 0)}, TableGrain::Year, {{1, true}}},
        {"a month 00 alone, by year", {Month(2023, 0, 100, 0)}, TableGrain::Year, {{0, true}}},
    };
    for (const auto& c : cases) {
        const std::vector<PeriodSums> sums = PeriodSumsOf(c.months, c.by);
        const std::vector<PeriodRow> rows = PeriodRows(c.months, c.by);
        ASSERT_EQ(sums.size(), c.cover.size()) << c.name;
        for (std::size_t i = 0; i < sums.size(); ++i) {
            EXPECT_EQ(sums[i].Row, rows[i]) << c.name << " row " << i;
            EXPECT_EQ(sums[i].Months, c.cover[i].first) << c.name << " row " << i;
            EXPECT_EQ(sums[i].Partial, c.cover[i].second) << c.name << " row " << i;
        }
    }
}

}  // namespace
}  // namespace kkm
