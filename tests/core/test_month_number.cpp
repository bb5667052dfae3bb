// A report's month number: which numbers are months of the calendar, and
// what only those have.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "MonthNumber.h"
#include "TestText.h"

namespace kkm {
namespace {

TEST(MonthNumber, OnlyOneToTwelveAreMonthsWithAQuarterDaysAndAName) {
    struct Case {
        std::int32_t number;
        int year;
        bool ok;
        std::uint16_t quarter;
        std::uint16_t days;
        const char* name;  // UTF-8
    };
    const Case cases[] = {
        {1, 2008, true, 1, 31, "Январь"},     {2, 2000, true, 1, 29, "Февраль"},  // divisible by 400
        {2, 2008, true, 1, 29, "Февраль"},    {2, 2009, true, 1, 28, "Февраль"},
        {2, 2100, true, 1, 28, "Февраль"},    // divisible by 100, not by 400
        {3, 2008, true, 1, 31, "Март"},       {4, 2008, true, 2, 30, "Апрель"},
        {5, 2008, true, 2, 31, "Май"},        {6, 2008, true, 2, 30, "Июнь"},
        {7, 2008, true, 3, 31, "Июль"},       {8, 2008, true, 3, 31, "Август"},
        {9, 2008, true, 3, 30, "Сентябрь"},   {10, 2008, true, 4, 31, "Октябрь"},
        {11, 2008, true, 4, 30, "Ноябрь"},    {12, 9999, true, 4, 31, "Декабрь"},
        // What a date line's month text may read as besides.
        {0, 2008, false, 0, 0, ""},           {13, 2008, false, 0, 0, ""},
        {-1, 2008, false, 0, 0, ""},          {99, 2008, false, 0, 0, ""},
        {65535, 2008, false, 0, 0, ""},       {INT32_MIN, 2008, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const MonthNumber month(c.number);
        EXPECT_EQ(month.Number(), c.number);
        EXPECT_EQ(month.ok(), c.ok) << c.number;
        EXPECT_EQ(month.Quarter(), c.quarter) << c.number;
        EXPECT_EQ(month.Days(c.year), c.days) << c.number << "/" << c.year;
        EXPECT_EQ(month.Name(), test::Cp1251Of(c.name)) << c.number;
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2100));
}

// The one rule of a calendar day, which the date reading of the workbook and
// the check's finding of a date that is none both ask.
TEST(MonthNumber, ACalendarDayHasACalendarMonthAYearFromOneAndADayOfThatMonth) {
    struct Case {
        int year;
        std::int32_t month;
        int day;
        bool ok;
    };
    const Case cases[] = {
        {2008, 2, 29, true},  {2009, 2, 29, false}, {2009, 2, 28, true},  {2100, 2, 29, false},
        {2000, 2, 29, true},  {2008, 4, 31, false}, {2008, 12, 31, true}, {2008, 1, 0, false},
        {2008, 1, -1, false}, {2008, 0, 1, false},  {2008, 13, 1, false}, {1, 1, 1, true},
        {0, 1, 1, false},     {-1, 1, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCalendarDay(c.year, MonthNumber(c.month), c.day), c.ok) << c.day << "." << c.month << "." << c.year;
    }
}

}  // namespace
}  // namespace kkm
