/*
 * Writes month summary lines and takes a date line's text apart by fixed character positions. The
 * part readers cut out whatever characters stand at a position and accept short text, while
 * ReadDateTime is strict: it turns digits into numbers through DigitsAt and gives nothing as soon
 * as one part fails. No state is kept between calls, and the views returned point into the
 * caller's text, which must outlive them.
 */
#include "ReportLines.h"

#include "NumberText.h"
#include "MonthNumber.h"
#include "fmKKM.h"

namespace kkm {

namespace {

inline constexpr Cp1251Literal InRunYearWord{" год "};
inline constexpr Cp1251Literal ClosingYearWord{" Год "};
inline constexpr Cp1251Literal InRunSalesTail{" продажи:  "};  // two blanks at the end
inline constexpr Cp1251Literal ClosingSalesTail{" продаж: "};
inline constexpr Cp1251Literal ReturnsTail{" возврат продаж: "};

// The head a month name replaces ends with the year word but for its last
// blank, in both places.
static_assert(SummaryHeadLength == SummaryHead.Size() + SummaryMonthCount + InRunYearWord.Size() - 1);
// The length checked above uses the in-run word alone; equal sizes make the one head length hold
// for closing lines too.
static_assert(InRunYearWord.Size() == ClosingYearWord.Size());

// Characters [first, first + count) of a text, counted from 0, or fewer
// (or none) where the text is shorter.
std::string_view Chars(std::string_view text, std::size_t first, std::size_t count) noexcept {
    // substr throws when the start lies beyond the end, which would terminate the program in a
    // noexcept function.
    return first < text.size() ? text.substr(first, count) : std::string_view();
}

}  // namespace

int DigitsAt(std::string_view text, std::size_t at, std::size_t count) noexcept {
    // Checked before the loop, so no character past the end is read. The value is an int without
    // an overflow check: keep count to nine or fewer.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string SummaryLine(SummaryPlace place, SummaryOf what, std::uint16_t month, std::uint16_t year,
                        std::string_view sumText) {
    const bool inRun = place == SummaryPlace::InRun;
    const std::string_view yearWord = inRun ? InRunYearWord.View() : ClosingYearWord.View();
    const std::string_view tail =
        what == SummaryOf::Returns ? ReturnsTail.View() : (inRun ? InRunSalesTail.View() : ClosingSalesTail.View());
    // Month 5 of 2008 in the run becomes "Месяц 05 год 2008", then the tail and the sum. The
    // padding keeps the month at the two positions ReadSummaryLine cuts out.
    const std::string monthText = PadLeftStr(IntegerToText(month), '0', static_cast<std::uint8_t>(SummaryMonthCount));
    const std::string yearText = IntegerToText(year);
    std::string line;
    line.reserve(SummaryHead.Size() + monthText.size() + yearWord.size() + yearText.size() + tail.size() +
                 sumText.size());
    line.append(SummaryHead.View())
        .append(monthText)
        .append(yearWord)
        .append(yearText)
        .append(tail)
        .append(sumText);
    return line;
}

std::string_view DateDayText(std::string_view date) noexcept { return Chars(date, DateDay.At, DateDay.Width); }
std::string_view DateMonthText(std::string_view date) noexcept { return Chars(date, DateMonth.At, DateMonth.Width); }
std::string_view DateYearText(std::string_view date) noexcept { return Chars(date, DateYear.At, DateYear.Width); }

std::optional<DateTimeParts> ReadDateTime(std::string_view date) noexcept {
    static_assert(DateDay.End() + 1 == DateMonth.At && DateMonth.End() + 1 == DateYear.At);
    const int day = DigitsAt(date, DateDay.At, DateDay.Width);
    const int month = DigitsAt(date, DateMonth.At, DateMonth.Width);
    const int year = DigitsAt(date, DateYear.At, DateYear.Width);
    // The number tests must come first: a year that was read proves the text has ten characters,
    // so both separator positions exist.
    if (day < 0 || month < 0 || year < 0 || date[DateDay.End()] != '.' || date[DateMonth.End()] != '.') {
        return std::nullopt;
    }
    // Checked while the parts are still ints, before they are narrowed to the smaller fields.
    if (!IsCalendarDay(year, MonthNumber(month), day)) return std::nullopt;
    DateTimeParts parts;
    parts.Year = static_cast<std::uint16_t>(year);
    parts.Month = static_cast<std::uint8_t>(month);
    parts.Day = static_cast<std::uint8_t>(day);

    const std::size_t dateEnd = DateYear.End();
    std::size_t at = dateEnd;
    if (at == date.size()) return parts;
    // The time, after at least one blank.
    while (at < date.size() && (date[at] == ' ' || date[at] == '\t')) ++at;
    // Refuses text that follows the year without a blank, and blanks with no time after them.
    if (at == dateEnd || at == date.size()) return std::nullopt;
    // In "15.05.2008 9:05" the hour is at 11 and the colon at 12, so one digit is read; the
    // minutes at 13 and 14 then end the text.
    const bool oneDigitHour = at + 1 < date.size() && date[at + 1] == ':';
    const int hour = DigitsAt(date, at, oneDigitHour ? 1 : 2);
    at += oneDigitHour ? 1 : 2;
    if (hour < 0 || hour > 23 || at >= date.size() || date[at] != ':') return std::nullopt;
    const int minute = DigitsAt(date, at + 1, 2);
    // This may step past the end, but only when the minutes were too short, and the next line then
    // returns before the position is used.
    at += 3;
    if (minute < 0 || minute > 59) return std::nullopt;
    int second = 0;
    if (at < date.size()) {
        if (date[at] != ':') return std::nullopt;
        second = DigitsAt(date, at + 1, 2);
        at += 3;
        // Seconds must end the text, so even a trailing blank is refused.
        if (second < 0 || second > 59 || at != date.size()) return std::nullopt;
        parts.HasSeconds = true;
    }
    parts.Hour = static_cast<std::uint8_t>(hour);
    parts.Minute = static_cast<std::uint8_t>(minute);
    parts.Second = static_cast<std::uint8_t>(second);
    parts.HasTime = true;
    return parts;
}

}  // namespace kkm
