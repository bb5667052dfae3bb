#include "Periods.h"

#include <utility>

#include "Cp1251.h"
#include "Error.h"
#include "MonthNumber.h"
#include "fmKKM.h"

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

bool IsCalendarQuarter(std::int32_t quarter) noexcept { return quarter >= 1 && quarter <= 4; }

}  // namespace

// Quarter q runs from the first day of month 3q - 2 to the last of month 3q
// (whose length never depends on the year). Any other quarter number gives
// the first quarter's bounds.
CalendarDate QuarterStart(std::int32_t quarter, std::int32_t year) noexcept {
    const int month = IsCalendarQuarter(quarter) ? 3 * quarter - 2 : 1;
    return MakeDate(year, month, 1);
}

CalendarDate QuarterEnd(std::int32_t quarter, std::int32_t year) noexcept {
    const int month = IsCalendarQuarter(quarter) ? 3 * quarter : 3;
    return MakeDate(year, month, MonthNumber(month).Days(year));
}

// Months outside 1..12 fall back to the first quarter.
std::uint16_t QuarterOf(CalendarDate date) noexcept {
    const std::uint16_t quarter = MonthNumber(date.Month).Quarter();
    return quarter != 0 ? quarter : 1;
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

namespace {

// What sets one kind of period apart from the others. Periods are numbered
// on from the start of the calendar, so that the next period is the number
// after; the walk needs nothing else.
struct PeriodRules {
    std::int32_t (*NumberOf)(CalendarDate date);
    CalendarDate (*FirstDay)(std::int32_t number);
    CalendarDate (*LastDay)(std::int32_t number);
    // The last day of the period that holds a date.
    CalendarDate (*LastDayOf)(CalendarDate date);
    // A range inside one period ends on the end date when start and end lie
    // in one month; otherwise on the period's last day.
    bool OneMonthEndsOnEndDate;
};

constexpr PeriodRules YearRules{
    [](CalendarDate d) { return std::int32_t{d.Year}; },
    [](std::int32_t year) { return MakeDate(year, 1, 1); },
    [](std::int32_t year) { return MakeDate(year, 12, 31); },
    [](CalendarDate d) { return MakeDate(d.Year, 12, 31); },
    false,  // one year always runs to 31 December
};

constexpr PeriodRules QuarterRules{
    [](CalendarDate d) { return std::int32_t{d.Year} * 4 + QuarterOf(d) - 1; },
    [](std::int32_t n) { return QuarterStart(n % 4 + 1, n / 4); },
    [](std::int32_t n) { return QuarterEnd(n % 4 + 1, n / 4); },
    QuarterEndOf,
    true,
};

constexpr PeriodRules MonthRules{
    [](CalendarDate d) { return std::int32_t{d.Year} * 12 + d.Month - 1; },
    [](std::int32_t n) { return MakeDate(n / 12, n % 12 + 1, 1); },
    [](std::int32_t n) { return MakeDate(n / 12, n % 12 + 1, MonthNumber(n % 12 + 1).Days(n / 12)); },
    [](CalendarDate d) { return MakeDate(d.Year, d.Month, MonthNumber(d.Month).Days(d.Year)); },
    true,
};

const PeriodRules& RulesOf(PeriodKind kind) noexcept {
    switch (kind) {
        case PeriodKind::Year:
            return YearRules;
        case PeriodKind::Quarter:
            return QuarterRules;
        case PeriodKind::Month:
            break;
    }
    return MonthRules;
}

// Appends the period lines "first - last". The two dates are written in
// that order (the operands of + have no fixed order of evaluation).
void AppendPeriods(const std::vector<Period>& periods, const DateTextFn& dateText, TextLines& out) {
    for (const Period& period : periods) {
        std::string line = dateText(period.First);
        line += " - ";
        line += dateText(period.Last);
        out.Add(std::move(line));
    }
}

}  // namespace

std::vector<Period> PeriodsOf(PeriodKind kind, CalendarDate start, CalendarDate end) {
    CheckRange(start, end);
    const PeriodRules& rules = RulesOf(kind);
    const std::int32_t first = rules.NumberOf(start);
    const std::int32_t last = rules.NumberOf(end);

    if (first == last) {
        const bool oneMonth = start.Year == end.Year && start.Month == end.Month;
        return {{start, rules.OneMonthEndsOnEndDate && oneMonth ? end : rules.LastDayOf(end)}};
    }
    // The walk stops in the end's period, so no date after it is ever built
    // (a range may end in 9999, the last year there is).
    std::vector<Period> periods;
    periods.reserve(static_cast<std::size_t>(last - first + 1));
    CalendarDate cursor = start;
    for (std::int32_t n = first; n < last; ++n) {
        periods.push_back({cursor, rules.LastDay(n)});
        cursor = rules.FirstDay(n + 1);
    }
    periods.push_back({cursor, end});
    return periods;
}

void ListYears(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out) {
    AppendPeriods(PeriodsOf(PeriodKind::Year, start, end), dateText, out);
}

void ListQuarters(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out) {
    AppendPeriods(PeriodsOf(PeriodKind::Quarter, start, end), dateText, out);
}

void ListMonths(CalendarDate start, CalendarDate end, const DateTextFn& dateText, TextLines& out) {
    AppendPeriods(PeriodsOf(PeriodKind::Month, start, end), dateText, out);
}

void RefreshPeriodList(CalendarDate start, CalendarDate end, PeriodKinds kinds,
                       const DateTextFn& dateText, TextLines& out) {
    out.Clear();
    if (kinds.Years) ListYears(start, end, dateText, out);
    if (kinds.Quarters) ListQuarters(start, end, dateText, out);
    if (kinds.Months) ListMonths(start, end, dateText, out);
}

}  // namespace kkm
