// The period listing over arbitrary date ranges against a model that lists
// the periods by counting them, and the quarter helpers over any numbers.
//
// Input: bytes for the start and the end date, the period kinds and the
// numbers handed to the quarter helpers.
//
// Every listed line must be two valid dates "A - B", the first line must
// start at the start date, each line must cover one period and follow the
// one before without a gap, no line may reach beyond the end's period, and
// the number of lines must be the number of periods the range touches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "FuzzSupport.h"
#include "Periods.h"
#include "TextLines.h"
#include "fmKKM.h"

namespace {

using kkm::CalendarDate;
using kkm::TextLines;
using kkm::fuzz::Escaped;

// The fuzzer's date text, "dd.MM.yyyy", which ParseDate reads back.
std::string FixedDateText(CalendarDate date) {
    return kkm::ZeroPadded(date.Day, 2) + "." + kkm::ZeroPadded(date.Month, 2) + "." + kkm::ZeroPadded(date.Year, 4);
}

constexpr kkm::Cp1251Literal StartBefore2000{"Программа работает только с датой больше 1999 г."};
constexpr kkm::Cp1251Literal StartAfterEnd{"Стартовая дата больше конечной"};

bool Leap(int y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }

int LastDay(int y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : days[m - 1];
}

bool Valid(CalendarDate d) {
    return d.Year >= 1 && d.Year <= 9999 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
           d.Day <= LastDay(d.Year, d.Month);
}

CalendarDate Date(int y, int m, int d) {
    return CalendarDate{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                        static_cast<std::uint16_t>(d)};
}

std::string Show(CalendarDate d) {
    return std::to_string(d.Day) + "." + std::to_string(d.Month) + "." + std::to_string(d.Year);
}

// A valid date: mostly near the year 2000 (ranges of a few years, both sides
// of the limit), rarely anywhere from 1 to 9999 for the start, or up to four
// centuries after the start for the end. A range of thousands of years lists
// a hundred thousand lines; the fuzzer favours such inputs for their many
// loop counts and would spend nearly all its time on them, while four
// centuries already hold every kind of leap year.
CalendarDate NextDate(kkm::fuzz::Input& input, std::optional<CalendarDate> near) {
    const std::uint8_t how = input.Byte();
    int year = 0;
    if (near && (how & 0x40) != 0) {
        year = near->Year + (how & 3) - 1;
    } else if (how == 0xBF) {
        year = near ? near->Year + input.U16() % 401 : 1 + input.U16() % 9999;
    } else {
        year = 1990 + input.Byte() % 40;
    }
    if (year < 1) year = 1;
    if (year > 9999) year = 9999;
    const int month = 1 + input.Byte() % 12;
    const int day = 1 + input.Byte() % LastDay(year, month);
    return Date(year, month, day);
}

// Parses "dd.MM.yyyy", the fixed date text.
std::optional<CalendarDate> ParseDate(std::string_view t) {
    if (t.size() != 10 || t[2] != '.' || t[5] != '.') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t at[3] = {0, 3, 6};
    const std::size_t len[3] = {2, 2, 4};
    for (int k = 0; k < 3; ++k) {
        for (std::size_t i = at[k]; i < at[k] + len[k]; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            parts[k] = parts[k] * 10 + (t[i] - '0');
        }
    }
    return Date(parts[2], parts[1], parts[0]);
}

enum class Kind { Years, Quarters, Months };

// The period of a date as one running number, and its first and last days.
int PeriodOf(Kind kind, CalendarDate d) {
    switch (kind) {
        case Kind::Years: return d.Year;
        case Kind::Quarters: return d.Year * 4 + (d.Month - 1) / 3;
        default: return d.Year * 12 + (d.Month - 1);
    }
}

CalendarDate FirstDay(Kind kind, int p) {
    switch (kind) {
        case Kind::Years: return Date(p, 1, 1);
        case Kind::Quarters: return Date(p / 4, (p % 4) * 3 + 1, 1);
        default: return Date(p / 12, p % 12 + 1, 1);
    }
}

CalendarDate LastDayOf(Kind kind, int p) {
    switch (kind) {
        case Kind::Years: return Date(p, 12, 31);
        case Kind::Quarters: return Date(p / 4, (p % 4) * 3 + 3, LastDay(p / 4, (p % 4) * 3 + 3));
        default: return Date(p / 12, p % 12 + 1, LastDay(p / 12, p % 12 + 1));
    }
}

// The lines of one kind, as pairs of dates.
std::vector<std::pair<CalendarDate, CalendarDate>> ModelList(Kind kind, CalendarDate start,
                                                             CalendarDate end) {
    const int first = PeriodOf(kind, start);
    const int last = PeriodOf(kind, end);
    if (first == last) {
        // One period: the year's line runs to 31 December, and a quarter's to
        // the quarter's last day unless start and end share their month.
        CalendarDate to = end;
        if (kind == Kind::Years) to = LastDayOf(kind, first);
        if (kind == Kind::Quarters && start.Month != end.Month) to = LastDayOf(kind, first);
        return {{start, to}};
    }
    std::vector<std::pair<CalendarDate, CalendarDate>> lines;
    for (int p = first; p <= last; ++p) {
        lines.emplace_back(p == first ? start : FirstDay(kind, p), p == last ? end : LastDayOf(kind, p));
    }
    return lines;
}

std::string Describe(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + " lines";
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i) out += "\n       " + Escaped(lines[i]);
    return out;
}

// Checks the lines of one kind one by one, so a failure says which rule broke.
void CheckLines(Kind kind, CalendarDate start, CalendarDate end,
                const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    const auto expected = ModelList(kind, start, end);
    const auto range = [&] {
        return "kind " + std::to_string(static_cast<int>(kind)) + " from " + Show(start) + " to " +
               Show(end) + ": ";
    };
    FUZZ_CHECK(to - from == expected.size(), range() + "expected " + std::to_string(expected.size()) +
                                                 ", got " + Describe(lines));
    const int endPeriod = PeriodOf(kind, end);
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view line = lines[i];
        const auto where = [&] {
            return range() + "line " + std::to_string(i - from) + " '" + Escaped(line) + "'";
        };
        FUZZ_CHECK(line.size() == 23 && line.substr(10, 3) == " - ", where());
        const auto a = ParseDate(line.substr(0, 10));
        const auto b = ParseDate(line.substr(13));
        FUZZ_CHECK(a && b && Valid(*a) && Valid(*b), where() + ": not two valid dates");
        FUZZ_CHECK(*a <= *b, where() + ": ends before it starts");
        FUZZ_CHECK(PeriodOf(kind, *a) == PeriodOf(kind, *b), where() + ": spans two periods");
        FUZZ_CHECK(PeriodOf(kind, *a) <= endPeriod, where() + ": after the end's period");
        if (i == from) FUZZ_CHECK(*a == start, where() + ": does not start at the start date");
        if (i > from) {
            const auto previous = ParseDate(std::string_view(lines[i - 1]).substr(0, 10));
            FUZZ_CHECK(PeriodOf(kind, *a) == PeriodOf(kind, *previous) + 1 &&
                           *a == FirstDay(kind, PeriodOf(kind, *a)),
                       where() + ": does not follow the line before");
        }
        FUZZ_CHECK(*a == expected[i - from].first && *b == expected[i - from].second,
                   where() + ": expected " + Show(expected[i - from].first) + " - " +
                       Show(expected[i - from].second));
    }
}

std::optional<std::string> ExpectedError(CalendarDate start, CalendarDate end) {
    if (start.Year < 2000) return StartBefore2000.Str();
    if (start > end) return StartAfterEnd.Str();
    return std::nullopt;
}

void CheckListing(CalendarDate start, CalendarDate end, kkm::PeriodKinds kinds) {
    TextLines out({"old line"});
    std::optional<std::string> error;
    try {
        kkm::RefreshPeriodList(start, end, kinds, FixedDateText, out);
    } catch (const kkm::KkmError& e) {
        error = e.Message();
    }
    const bool any = kinds.Years || kinds.Quarters || kinds.Months;
    const std::optional<std::string> expectedError = any ? ExpectedError(start, end) : std::nullopt;
    FUZZ_CHECK(error == expectedError, "from " + Show(start) + " to " + Show(end) + ": error \"" +
                                           Escaped(error.value_or("none")) + "\"");
    if (error) {
        FUZZ_CHECK(out.Count() == 0, "lines listed before a refused range");
        return;
    }
    const auto& lines = out.Items();
    std::size_t at = 0;
    const std::pair<bool, Kind> order[] = {
        {kinds.Years, Kind::Years}, {kinds.Quarters, Kind::Quarters}, {kinds.Months, Kind::Months}};
    for (const auto& [chosen, kind] : order) {
        if (!chosen) continue;
        const std::size_t n = ModelList(kind, start, end).size();
        FUZZ_CHECK(at + n <= lines.size(), "too few lines: " + Describe(lines));
        CheckLines(kind, start, end, lines, at, at + n);
        at += n;
    }
    FUZZ_CHECK(at == lines.size(), "lines left over: " + Describe(lines));
}

// An enumerator appends and never clears; a refused range appends nothing.
void CheckAppendOnly(CalendarDate start, CalendarDate end) {
    TextLines out({"kept"});
    try {
        kkm::ListQuarters(start, end, FixedDateText, out);
    } catch (const kkm::KkmError&) {
        FUZZ_CHECK(out.Count() == 1, "a refused range appended lines");
    }
    FUZZ_CHECK(out.Get(0) == "kept", "an enumerator changed an earlier line");
}

void CheckQuarterHelpers(std::int32_t quarter, std::int32_t year, std::uint16_t month) {
    const CalendarDate s = kkm::QuarterStart(quarter, year);
    const CalendarDate e = kkm::QuarterEnd(quarter, year);
    const int q = quarter >= 1 && quarter <= 4 ? quarter : 1;
    FUZZ_CHECK(s.Month == (q - 1) * 3 + 1 && s.Day == 1 && s.Year == static_cast<std::uint16_t>(year),
               "QuarterStart " + std::to_string(quarter));
    FUZZ_CHECK(e.Month == q * 3 && e.Day == (q == 1 || q == 4 ? 31 : 30) &&
                   e.Year == static_cast<std::uint16_t>(year),
               "QuarterEnd " + std::to_string(quarter));
    const CalendarDate d{2008, month, 1};
    const int expected = month >= 1 && month <= 12 ? (month - 1) / 3 + 1 : 1;
    FUZZ_CHECK(kkm::QuarterOf(d) == expected, "QuarterOf month " + std::to_string(month));
    FUZZ_CHECK(kkm::IsLeapYear(year) == Leap(year), "IsLeapYear " + std::to_string(year));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kkm::fuzz::Input input(data, size);
    const CalendarDate start = NextDate(input, std::nullopt);
    const CalendarDate end = NextDate(input, start);
    const std::uint8_t kindBits = input.Byte();
    const kkm::PeriodKinds kinds{(kindBits & 1) != 0, (kindBits & 2) != 0, (kindBits & 4) != 0};

    const std::string text = FixedDateText(start);
    FUZZ_CHECK(ParseDate(text) == start, "FixedDateText gave " + Escaped(text));

    CheckListing(start, end, kinds);
    CheckAppendOnly(start, end);
    const auto quarter = static_cast<std::int32_t>(input.U32());
    const auto year = static_cast<std::int32_t>(input.U32());
    CheckQuarterHelpers(quarter, year, input.U16());
    return 0;
}
