#include "Periods.h"

#include <utility>

#include "Cp1251.h"
#include "Error.h"

namespace kkm {

namespace {

inline constexpr Cp1251Literal StartBefore2000{"Программа работает только с датой больше 1999 г."};
inline constexpr Cp1251Literal StartAfterEnd{"Стартовая дата больше конечной"};

// Builds a date from int parts. Callers pass parts that fit the calendar;
// the years walked never go past the end's year, which is at most 9999.
CalendarDate MakeDate(int year, int month, int day) noexcept {
    return CalendarDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day)};
}

CalendarDate LastDayOfYear(int year) noexcept { return MakeDate(year, 12, 31); }

// Appends the period line "first - last". The two dates are written in
// that order (the operands of + have no fixed order of evaluation).
void AppendPeriod(CalendarDate first, CalendarDate last, const DateTextFn& dateText, TextLines& out) {
    std::string line = dateText(first);
    line += " - ";
    line += dateText(last);
    out.Add(std::move(line));
}

// The value as decimal digits, with leading zeros up to `width`.
std::string ZeroPadded(unsigned value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

bool IsLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1..12 has no days: the result is 0.
std::uint16_t DaysInMonth(int year, int month) noexcept {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return 31;
        case 4: case 6: case 9: case 11:
            return 30;
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        default:
            return 0;
    }
}

// Months outside 1..12 fall back to the first quarter.
std::uint16_t QuarterOf(CalendarDate date) noexcept {
    switch (date.Month) {
        case 4: case 5: case 6:
            return 2;
        case 7: case 8: case 9:
            return 3;
        case 10: case 11: case 12:
            return 4;
        default:
            return 1;
    }
}

// Any quarter number other than 1..4 gives 1 January. The walk over the
// quarters relies on this: quarter 5 of a year is 1 January of that year.
CalendarDate QuarterStart(std::int32_t quarter, std::int32_t year) noexcept {
    switch (quarter) {
        case 2:
            return MakeDate(year, 4, 1);
        case 3:
            return MakeDate(year, 7, 1);
        case 4:
            return MakeDate(year, 10, 1);
        default:
            return MakeDate(year, 1, 1);
    }
}

// Any quarter number other than 1..4 gives 31 March.
CalendarDate QuarterEnd(std::int32_t quarter, std::int32_t year) noexcept {
    switch (quarter) {
        case 2:
            return MakeDate(year, 6, 30);
        case 3:
            return MakeDate(year, 9, 30);
        case 4:
            return MakeDate(year, 12, 31);
        default:
            return MakeDate(year, 3, 31);
    }
}

CalendarDate QuarterEndOf(CalendarDate date) noexcept {
    return QuarterEnd(QuarterOf(date), date.Year);
}

void CheckRange(CalendarDate start, CalendarDate end) {
    // The start year is checked first: a start before 2000 gets this message
    // even when the end lies before the start.
    if (start.Year < 2000) throw KkmError(StartBefore2000.Str());
    if (start > end) throw KkmError(StartAfterEnd.Str());
}

std::string FixedDateText(CalendarDate date) {
    return ZeroPadded(date.Day, 2) + "." + ZeroPadded(date.Month, 2) + "." + ZeroPadded(date.Year, 4);
}

// The three listings share one shape: a range inside one period gives one
// line; otherwise a walk from the start's period to the end's. The cursor is
// the first day of the next period to list. The walk makes at most one pass
// per calendar year of the range; the end test after each step stops it
// as soon as the cursor reaches the end's period, so no date after that
// period is ever built (a range may end in 9999, the last year there is).

void ListYears(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out) {
    CheckRange(start, end);

    // One year: the line runs to 31 December, whatever the end day.
    if (start.Year == end.Year) {
        AppendPeriod(start, LastDayOfYear(start.Year), dateText, out);
        return;
    }

    int year = start.Year;
    CalendarDate cursor = start;
    const int passes = end.Year - start.Year + 1;
    for (int pass = 0; pass < passes; ++pass) {
        AppendPeriod(cursor, LastDayOfYear(year), dateText, out);
        ++year;
        cursor = MakeDate(year, 1, 1);
        if (year == end.Year) {
            AppendPeriod(cursor, end, dateText, out);
            return;
        }
    }
}

void ListQuarters(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out) {
    CheckRange(start, end);

    const int endQuarter = QuarterOf(end);

    // One quarter of one year. Within one month the line runs to the end
    // date; across months it runs to the last day of the quarter instead.
    if (QuarterOf(start) == endQuarter && start.Year == end.Year) {
        const CalendarDate last = start.Month == end.Month ? end : QuarterEndOf(end);
        AppendPeriod(start, last, dateText, out);
        return;
    }

    int year = start.Year;
    CalendarDate cursor = start;
    const int passes = end.Year - start.Year + 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The first pass starts at the start's quarter, every later one at
        // the first quarter, since the cursor then stands on 1 January.
        for (int quarter = QuarterOf(cursor); quarter <= 4; ++quarter) {
            AppendPeriod(cursor, QuarterEnd(quarter, year), dateText, out);
            cursor = quarter < 4 ? QuarterStart(quarter + 1, year) : QuarterStart(5, year + 1);
            if (QuarterOf(cursor) == endQuarter && cursor.Year == end.Year) {
                AppendPeriod(cursor, end, dateText, out);
                return;
            }
        }
        ++year;
    }
}

void ListMonths(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out) {
    CheckRange(start, end);

    if (start.Year == end.Year && start.Month == end.Month) {
        AppendPeriod(start, end, dateText, out);
        return;
    }

    int year = start.Year;
    int month = start.Month;
    CalendarDate cursor = start;
    const int passes = end.Year - start.Year + 1;
    for (int pass = 0; pass < passes; ++pass) {
        // The rest of the year: the first pass from the start's month, every
        // later one from January.
        const int steps = 13 - month;
        for (int step = 0; step < steps; ++step) {
            AppendPeriod(cursor, MakeDate(year, month, DaysInMonth(year, month)), dateText, out);
            ++month;
            if (month == 13) {
                month = 1;
                ++year;
            }
            cursor = MakeDate(year, month, 1);
            if (year == end.Year && month == end.Month) {
                AppendPeriod(cursor, end, dateText, out);
                return;
            }
        }
    }
}

void RefreshPeriodList(CalendarDate start, CalendarDate end, PeriodKinds kinds,
                       const DateTextFn& dateText, TextLines& out) {
    out.Clear();
    if (kinds.Years) ListYears(start, end, dateText, out);
    if (kinds.Quarters) ListQuarters(start, end, dateText, out);
    if (kinds.Months) ListMonths(start, end, dateText, out);
}

}  // namespace kkm
