// Calendar periods: quarter helpers, the range check and the listing of the
// years, quarters and months between two dates.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MonthNumber.h"
#include "TextLines.h"

namespace kkm {

// A Gregorian date; compares by year, then month, then day.
struct CalendarDate {
    std::uint16_t Year = 1;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;

    friend constexpr auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

std::uint16_t QuarterOf(CalendarDate date) noexcept;
CalendarDate QuarterStart(std::int32_t quarter, std::int32_t year) noexcept;
CalendarDate QuarterEnd(std::int32_t quarter, std::int32_t year) noexcept;
CalendarDate QuarterEndOf(CalendarDate date) noexcept;

// Throws KkmError "Программа работает только с датой больше 1999 г." for a
// start before 2000, then "Стартовая дата больше конечной" for a start after
// the end.
void CheckRange(CalendarDate start, CalendarDate end);

// Writes a date as a Windows-1251 text (the window uses the locale's
// short-date format).
using DateTextFn = std::function<std::string(CalendarDate)>;

// The kinds of calendar period.
enum class PeriodKind { Year, Quarter, Month };

// One period of a listing: the first and the last day listed for it.
struct Period {
    CalendarDate First;
    CalendarDate Last;

    friend bool operator==(const Period&, const Period&) = default;
};

// Validates the range (CheckRange), then gives one period for each period
// of the kind that the range touches, in calendar order: the first from the
// start date to the end of its period, the middle ones whole, the last from
// the first day of the end's period to the end date. A range inside one
// period gives one: to the end date for quarters and months within one
// month; otherwise (years always) to the last day of that period.
std::vector<Period> PeriodsOf(PeriodKind kind, CalendarDate start, CalendarDate end);

// Each validates the range, then appends one line "A - B" per period.
void ListYears(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out);
void ListQuarters(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out);
void ListMonths(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out);

// The period kinds to list.
struct PeriodKinds {
    bool Years = false;
    bool Quarters = false;
    bool Months = false;
};

// Clears the list, then lists the chosen kinds in the order years,
// quarters, months. The first refused range ends it with the error.
void RefreshPeriodList(CalendarDate start, CalendarDate end, PeriodKinds kinds,
                       const DateTextFn& dateText, TextLines& out);

}  // namespace kkm
