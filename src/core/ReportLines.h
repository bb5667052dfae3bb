// The layout of the lines the report writes and reads back: the markers of
// the source lines that matter, a month summary line, written by the run and
// read by the month naming, and a date line's date, read by the run and by
// the check.
//
// Both are read at fixed positions, whatever the line holds: a line the user
// typed is read at the same places as one the run wrote, and a position the
// line is too short for gives as many characters as it holds (or none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Cp1251.h"

namespace kkm {

// ---------------------------------------------------------------------------
// The markers of the three kinds of source line that matter.
inline constexpr Cp1251Literal MarkDate{"Дата:"};
inline constexpr Cp1251Literal MarkSalesTotal{"Итог продаж:"};
inline constexpr Cp1251Literal MarkReturnsTotal{"Итог возвратов продаж:"};

// Which of the three kinds of source line a marker makes.
enum class LineKind { Date, SalesTotal, ReturnsTotal };

// Where the markers stand in a source line, counted from 0: npos for a
// marker the line does not hold. The first place of each is given.
struct MarkerPlaces {
    static constexpr std::size_t npos = std::string_view::npos;
    std::size_t Date = npos;
    std::size_t SalesTotal = npos;
    std::size_t ReturnsTotal = npos;
};

// ---------------------------------------------------------------------------
// A month summary line: "Месяц MM год YYYY продажи:  SUM" and its kin.

// The head every summary line begins with.
inline constexpr Cp1251Literal SummaryHead{"Месяц "};

// Where a summary line stands: in the run, where a later date closed the
// month, or in the closing summary of the last month.
enum class SummaryPlace { InRun, Closing };
// What a summary line sums.
enum class SummaryOf { Sales, Returns };

// "Месяц MM <year word>YYYY<tail><sum text>": the month filled to two digits
// with "0" (a number of more digits gives "00"), the year not filled; the
// year word is " год " in the run and " Год " in the closing summary, the
// tail " продажи:  " (in the run) or " продаж: " (closing) for sales and
// " возврат продаж: " for returns.
std::string SummaryLine(SummaryPlace place, SummaryOf what, std::uint16_t month, std::uint16_t year,
                        std::string_view sumText);

// The month number stands in characters 7 and 8 of a summary line; the
// first 12 characters, "Месяц MM год", are its head, which a month name
// replaces (the blank after the year word stays with the rest).
inline constexpr std::size_t SummaryMonthAt = SummaryHead.Size();
inline constexpr std::size_t SummaryMonthCount = 2;
inline constexpr std::size_t SummaryHeadLength = SummaryMonthAt + SummaryMonthCount + 4;

// A line read as a summary line: its month number's two characters and
// what follows its head (empty for a line of 12 characters or fewer).
struct SummaryParts {
    std::string_view MonthText;
    std::string_view Rest;
};

// The parts of any line at the summary line's positions; none for a line
// shorter than 8 characters, which holds no month number.
inline std::optional<SummaryParts> ReadSummaryLine(std::string_view line) noexcept {
    if (line.size() < SummaryMonthAt + SummaryMonthCount) return std::nullopt;
    return SummaryParts{line.substr(SummaryMonthAt, SummaryMonthCount),
                        line.size() > SummaryHeadLength ? line.substr(SummaryHeadLength) : std::string_view()};
}

// The brief's rule: it keeps a report line whose first character is the
// first of the summary head, the capital "М". IsMonthSummaryLead takes the
// first character alone ('\0' for an empty line).
inline constexpr bool IsMonthSummaryLead(char first) noexcept { return first == SummaryHead.View()[0]; }
inline constexpr bool IsMonthSummaryLine(std::string_view line) noexcept {
    return !line.empty() && IsMonthSummaryLead(line.front());
}

// ---------------------------------------------------------------------------
// A date line's date: "DD.MM.YYYY", the text after the date marker, trimmed.
// Each part is as many of its characters as the text holds; the separators
// are not read.

// The number of a run of `count` digits at `at` (counted from 0), or -1
// when a character there is no digit or the text ends first.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count) noexcept;

// Where each part stands, counted from 0, and how many characters it has.
struct DateField {
    std::size_t At;
    std::size_t Width;
    constexpr std::size_t End() const noexcept { return At + Width; }
};
inline constexpr DateField DateDay{0, 2};    // characters 1-2
inline constexpr DateField DateMonth{3, 2};  // characters 4-5
inline constexpr DateField DateYear{6, 4};   // characters 7-10

std::string_view DateDayText(std::string_view date) noexcept;
std::string_view DateMonthText(std::string_view date) noexcept;
std::string_view DateYearText(std::string_view date) noexcept;

// A date line's date as a calendar date and time of day, for whoever shows
// it as one (the workbook): the date above, "." between its parts, then
// optionally blanks and the
// time "H:MM", "HH:MM" or "HH:MM:SS", and nothing else; a day of the
// Gregorian calendar in the years 0001-9999 and a time 00:00:00-23:59:59.
// The report itself reads only the month and the year (above).
struct DateTimeParts {
    std::uint16_t Year = 1;
    std::uint8_t Month = 1;
    std::uint8_t Day = 1;
    std::uint8_t Hour = 0;
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    bool HasTime = false;  // the text gives a time
    bool HasSeconds = false;

    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};
// Nothing when the text is not such a date.
std::optional<DateTimeParts> ReadDateTime(std::string_view date) noexcept;

}  // namespace kkm
