// Calendar rules, the range check and the period listings.
#include "Periods.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "TextLines.h"
#include "ThrownError.h"
#include "fmKKM.h"

namespace kkm {

// The tests' date text, "dd.MM.yyyy", which failure messages show too.
static std::string FixedDateText(CalendarDate date) {
    // Pads to two and four digits, so D(5, 12, 2008) becomes "05.12.2008". The expected listing
    // lines below are written out in this form, so a change here breaks them.
    return ZeroPadded(date.Day, 2) + "." + ZeroPadded(date.Month, 2) + "." + ZeroPadded(date.Year, 4);
}

// GoogleTest finds PrintTo through the argument's type, and that lookup does not see into an
// unnamed namespace, so this has to stay outside the one opened just below.
static void PrintTo(const CalendarDate& date, std::ostream* os) { *os << FixedDateText(date); }

namespace {

using Lines = std::vector<std::string>;

// The tests compare the raised message in full with this text, so a change of wording in the
// checked code has to be made here as well. The year limit lies between 31.12.1999, which is
// refused, and 01.01.2000, which is accepted.
inline constexpr Cp1251Literal StartBefore2000{"Программа работает только с датой больше 1999 г."};
inline constexpr Cp1251Literal StartAfterEnd{"Стартовая дата больше конечной"};

// Takes day, month, year, the order of the date texts, while CalendarDate is filled year first.
// Nothing is checked: D(1, 0, 2008) and D(1, 13, 2008) give dates with an impossible month, which
// the quarter test needs.
constexpr CalendarDate D(int day, int month, int year) {
    // The casts are required, because brace initialisation does not allow an int variable to
    // narrow to 16 bits silently.
    return CalendarDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day)};
}

// The listings take their date format as a DateTextFn argument. This one is shared by the tests
// that do not bring a format of their own.
const DateTextFn Fixed = FixedDateText;

// ---------------------------------------------------------------------------
// Calendar and quarters

TEST(Quarters, QuarterOfTheMonth) {
    struct Case {
        CalendarDate date;
        int quarter;
    };
    // Both edge days of each quarter are here, so a month boundary that is off by one shows up:
    // 31.03 must give 1 and 01.04 must give 2.
    const Case cases[] = {
        {D(1, 1, 2008), 1},   {D(31, 3, 2008), 1},  {D(1, 4, 2008), 2},
        {D(30, 6, 2008), 2},  {D(1, 7, 2008), 3},   {D(30, 9, 2008), 3},
        {D(1, 10, 2008), 4},  {D(31, 12, 2008), 4},
        // A month outside the calendar falls back to the first quarter.
        {D(1, 0, 2008), 1},   {D(1, 13, 2008), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuarterOf(c.date), c.quarter) << FixedDateText(c.date);
    }
}

TEST(Quarters, StartAndEndOfAQuarterIncludingFallbacks) {
    struct Case {
        int quarter, year;
        CalendarDate first, last;
    };
    // The rows for quarter 5 in 2008 and in 2009 show that the fallback keeps the year it was
    // given. Quarter 4 of 9999 must end on 31.12.9999, although the next quarter would start in a
    // year with five digits.
    const Case cases[] = {
        {1, 2008, D(1, 1, 2008), D(31, 3, 2008)},
        {2, 2008, D(1, 4, 2008), D(30, 6, 2008)},
        {3, 2008, D(1, 7, 2008), D(30, 9, 2008)},
        {4, 2008, D(1, 10, 2008), D(31, 12, 2008)},
        {4, 9999, D(1, 10, 9999), D(31, 12, 9999)},
        // Any other quarter number: 1 January and 31 March of the year.
        {0, 2008, D(1, 1, 2008), D(31, 3, 2008)},
        {5, 2008, D(1, 1, 2008), D(31, 3, 2008)},
        {5, 2009, D(1, 1, 2009), D(31, 3, 2009)},
        {-1, 2008, D(1, 1, 2008), D(31, 3, 2008)},
    };
    for (const auto& c : cases) {
        // The start and the end are checked separately with the quarter and year in the message,
        // so a failing row can be told from its neighbours with the same expected dates.
        EXPECT_EQ(QuarterStart(c.quarter, c.year), c.first) << c.quarter << "/" << c.year;
        EXPECT_EQ(QuarterEnd(c.quarter, c.year), c.last) << c.quarter << "/" << c.year;
    }
}

TEST(Quarters, QuarterEndOfADate) {
    // The day within the quarter does not matter: 29.02.2008 lies in quarter 1 and gives
    // 31.03.2008. A date already on the last day, such as 30.09.2009, gives itself.
    EXPECT_EQ(QuarterEndOf(D(29, 2, 2008)), D(31, 3, 2008));
    EXPECT_EQ(QuarterEndOf(D(1, 4, 2008)), D(30, 6, 2008));
    EXPECT_EQ(QuarterEndOf(D(30, 9, 2009)), D(30, 9, 2009));
    EXPECT_EQ(QuarterEndOf(D(15, 11, 2008)), D(31, 12, 2008));
}

// ---------------------------------------------------------------------------
// Range check

// The ranges refused, each with the message it is refused with: the start
// year is checked before the order of the dates.
struct RefusedRange {
    CalendarDate start, end;
    // A view that does not own its text. It refers to the message constants above, which live as
    // long as the program.
    std::string_view message;
};
// The second row breaks both rules and expects the start year message, which fixes the order of
// the checks. The last row ends in 1999 but starts in 2001, so it gets the order message: the
// end's year has no check of its own. In the row 01.04 to 31.03 the day number rises while the
// date goes back, so dates must compare by year, then month, then day.
const RefusedRange RefusedRanges[] = {
    {D(31, 12, 1999), D(13, 3, 2008), StartBefore2000},
    {D(31, 12, 1999), D(1, 12, 1999), StartBefore2000},
    {D(14, 3, 2008), D(13, 3, 2008), StartAfterEnd},
    {D(1, 4, 2008), D(31, 3, 2008), StartAfterEnd},
    {D(1, 1, 2008), D(31, 12, 2007), StartAfterEnd},
    {D(1, 1, 2009), D(31, 12, 2008), StartAfterEnd},
    {D(1, 1, 2001), D(31, 12, 1999), StartAfterEnd},
};

TEST(CheckRange, AcceptsRangesThatStartIn2000OrLaterAndDoNotRunBackwards) {
    // A range of one day is accepted, and so is 31.03 to 01.04, where the day number falls but the
    // date moves forward.
    const std::pair<CalendarDate, CalendarDate> accepted[] = {
        {D(1, 1, 2000), D(1, 1, 2000)},
        {D(13, 3, 2008), D(13, 3, 2008)},
        {D(31, 3, 2008), D(1, 4, 2008)},
        {D(1, 1, 2000), D(31, 12, 9999)},
    };
    for (const auto& [start, end] : accepted) {
        EXPECT_NO_THROW(CheckRange(start, end)) << FixedDateText(start) << " " << FixedDateText(end);
    }
}

TEST(CheckRange, RefusesWithTheStartYearMessageFirst) {
    // The listing tests below go through the same table, so the check and the listings are held to
    // the same refusals.
    for (const RefusedRange& c : RefusedRanges) {
        EXPECT_EQ(test::ErrorMessageOf([&] { CheckRange(c.start, c.end); }), c.message)
            << FixedDateText(c.start) << " " << FixedDateText(c.end);
    }
}

// ---------------------------------------------------------------------------
// Listings

struct ListingCase {
    CalendarDate start, end;
    // The expected lines of the three listings for one and the same range, in the order they must
    // be written.
    Lines years, quarters, months;
};

// Runs one listing into an empty list of its own, so the result holds nothing but that listing's
// lines. It is returned by value and therefore outlives the local list.
Lines Listed(void (*list)(CalendarDate, CalendarDate, const DateTextFn&, TextLines&),
             CalendarDate start, CalendarDate end) {
    TextLines out;
    list(start, end, Fixed, out);
    return out.Items();
}

void ExpectListings(const ListingCase& c) {
    // Different ranges can give identical lines, so the trace adds the range to a failure message.
    SCOPED_TRACE(FixedDateText(c.start) + " to " + FixedDateText(c.end));
    EXPECT_EQ(Listed(ListYears, c.start, c.end), c.years);
    EXPECT_EQ(Listed(ListQuarters, c.start, c.end), c.quarters);
    EXPECT_EQ(Listed(ListMonths, c.start, c.end), c.months);
}

TEST(Listings, EachKindOfEveryRange) {
    // How the last line ends depends on the kind. A range within one year gives a year line up to
    // 31 December: 13.03.2008 to 13.03.2008 lists "13.03.2008 - 31.12.2008". Once the range
    // reaches a second year, the last year line stops at the end date, as in "01.01.2009 -
    // 20.01.2009". A month line never runs past the end date, even when it is the only one.
    const ListingCase cases[] = {
        {D(13, 3, 2008), D(13, 3, 2008),
         {"13.03.2008 - 31.12.2008"},
         {"13.03.2008 - 13.03.2008"},
         {"13.03.2008 - 13.03.2008"}},
        // One quarter over two months: the quarter line ends on the
        // quarter's last day, not on the end date.
        {D(10, 2, 2008), D(20, 3, 2008),
         {"10.02.2008 - 31.12.2008"},
         {"10.02.2008 - 31.03.2008"},
         {"10.02.2008 - 29.02.2008", "01.03.2008 - 20.03.2008"}},
        {D(10, 2, 2008), D(20, 5, 2008),
         {"10.02.2008 - 31.12.2008"},
         {"10.02.2008 - 31.03.2008", "01.04.2008 - 20.05.2008"},
         {"10.02.2008 - 29.02.2008", "01.03.2008 - 31.03.2008", "01.04.2008 - 30.04.2008",
          "01.05.2008 - 20.05.2008"}},
        {D(5, 12, 2008), D(20, 1, 2009),
         {"05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009"},
         {"05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009"},
         {"05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009"}},
        // The same quarter number in two years is walked, not one period.
        {D(13, 3, 2008), D(1, 3, 2009),
         {"13.03.2008 - 31.12.2008", "01.01.2009 - 01.03.2009"},
         {"13.03.2008 - 31.03.2008", "01.04.2008 - 30.06.2008", "01.07.2008 - 30.09.2008",
          "01.10.2008 - 31.12.2008", "01.01.2009 - 01.03.2009"},
         {"13.03.2008 - 31.03.2008", "01.04.2008 - 30.04.2008", "01.05.2008 - 31.05.2008",
          "01.06.2008 - 30.06.2008", "01.07.2008 - 31.07.2008", "01.08.2008 - 31.08.2008",
          "01.09.2008 - 30.09.2008", "01.10.2008 - 31.10.2008", "01.11.2008 - 30.11.2008",
          "01.12.2008 - 31.12.2008", "01.01.2009 - 31.01.2009", "01.02.2009 - 28.02.2009",
          "01.03.2009 - 01.03.2009"}},
        {D(15, 11, 2007), D(10, 2, 2009),
         {"15.11.2007 - 31.12.2007", "01.01.2008 - 31.12.2008", "01.01.2009 - 10.02.2009"},
         {"15.11.2007 - 31.12.2007", "01.01.2008 - 31.03.2008", "01.04.2008 - 30.06.2008",
          "01.07.2008 - 30.09.2008", "01.10.2008 - 31.12.2008", "01.01.2009 - 10.02.2009"},
         {"15.11.2007 - 30.11.2007", "01.12.2007 - 31.12.2007", "01.01.2008 - 31.01.2008",
          "01.02.2008 - 29.02.2008", "01.03.2008 - 31.03.2008", "01.04.2008 - 30.04.2008",
          "01.05.2008 - 31.05.2008", "01.06.2008 - 30.06.2008", "01.07.2008 - 31.07.2008",
          "01.08.2008 - 31.08.2008", "01.09.2008 - 30.09.2008", "01.10.2008 - 31.10.2008",
          "01.11.2008 - 30.11.2008", "01.12.2008 - 31.12.2008", "01.01.2009 - 31.01.2009",
          "01.02.2009 - 10.02.2009"}},
        {D(1, 1, 2008), D(31, 12, 2008),
         {"01.01.2008 - 31.12.2008"},
         {"01.01.2008 - 31.03.2008", "01.04.2008 - 30.06.2008", "01.07.2008 - 30.09.2008",
          "01.10.2008 - 31.12.2008"},
         {"01.01.2008 - 31.01.2008", "01.02.2008 - 29.02.2008", "01.03.2008 - 31.03.2008",
          "01.04.2008 - 30.04.2008", "01.05.2008 - 31.05.2008", "01.06.2008 - 30.06.2008",
          "01.07.2008 - 31.07.2008", "01.08.2008 - 31.08.2008", "01.09.2008 - 30.09.2008",
          "01.10.2008 - 31.10.2008", "01.11.2008 - 30.11.2008", "01.12.2008 - 31.12.2008"}},
        {D(31, 1, 2008), D(1, 3, 2008),
         {"31.01.2008 - 31.12.2008"},
         {"31.01.2008 - 31.03.2008"},
         {"31.01.2008 - 31.01.2008", "01.02.2008 - 29.02.2008", "01.03.2008 - 01.03.2008"}},
        {D(31, 3, 2008), D(1, 4, 2008),
         {"31.03.2008 - 31.12.2008"},
         {"31.03.2008 - 31.03.2008", "01.04.2008 - 01.04.2008"},
         {"31.03.2008 - 31.03.2008", "01.04.2008 - 01.04.2008"}},
        // Across the turn of the year, one day on each side.
        {D(31, 12, 2008), D(1, 1, 2009),
         {"31.12.2008 - 31.12.2008", "01.01.2009 - 01.01.2009"},
         {"31.12.2008 - 31.12.2008", "01.01.2009 - 01.01.2009"},
         {"31.12.2008 - 31.12.2008", "01.01.2009 - 01.01.2009"}},
        // February in a year divisible by 100 but not by 400.
        {D(10, 2, 2100), D(5, 3, 2100),
         {"10.02.2100 - 31.12.2100"},
         {"10.02.2100 - 31.03.2100"},
         {"10.02.2100 - 28.02.2100", "01.03.2100 - 05.03.2100"}},
        // ... and in one divisible by 400.
        {D(1, 2, 2000), D(1, 3, 2000),
         {"01.02.2000 - 31.12.2000"},
         {"01.02.2000 - 31.03.2000"},
         {"01.02.2000 - 29.02.2000", "01.03.2000 - 01.03.2000"}},
        // One quarter within one month ends on the end date.
        {D(1, 5, 2008), D(20, 5, 2008),
         {"01.05.2008 - 31.12.2008"},
         {"01.05.2008 - 20.05.2008"},
         {"01.05.2008 - 20.05.2008"}},
        // The last year of the calendar: nothing after 31.12.9999 is built.
        {D(15, 11, 9998), D(31, 12, 9999),
         {"15.11.9998 - 31.12.9998", "01.01.9999 - 31.12.9999"},
         {"15.11.9998 - 31.12.9998", "01.01.9999 - 31.03.9999", "01.04.9999 - 30.06.9999",
          "01.07.9999 - 30.09.9999", "01.10.9999 - 31.12.9999"},
         {"15.11.9998 - 30.11.9998", "01.12.9998 - 31.12.9998", "01.01.9999 - 31.01.9999",
          "01.02.9999 - 28.02.9999", "01.03.9999 - 31.03.9999", "01.04.9999 - 30.04.9999",
          "01.05.9999 - 31.05.9999", "01.06.9999 - 30.06.9999", "01.07.9999 - 31.07.9999",
          "01.08.9999 - 31.08.9999", "01.09.9999 - 30.09.9999", "01.10.9999 - 31.10.9999",
          "01.11.9999 - 30.11.9999", "01.12.9999 - 31.12.9999"}},
        {D(31, 12, 9999), D(31, 12, 9999),
         {"31.12.9999 - 31.12.9999"},
         {"31.12.9999 - 31.12.9999"},
         {"31.12.9999 - 31.12.9999"}},
    };
    for (const auto& c : cases) ExpectListings(c);
}

TEST(Listings, RangeEndingOnTheNextFirstOfJanuary) {
    const CalendarDate start = D(1, 1, 2008);
    const CalendarDate end = D(1, 1, 2009);
    const Lines years = Listed(ListYears, start, end);
    const Lines quarters = Listed(ListQuarters, start, end);
    const Lines months = Listed(ListMonths, start, end);
    // The counts are the periods of 2008 plus one for the single day in 2009: 1 + 1, 4 + 1 and 12
    // + 1. They are asserted, not just expected, because the lines below index into the lists and
    // call back() on them.
    ASSERT_EQ(years.size(), 2u);
    ASSERT_EQ(quarters.size(), 5u);
    ASSERT_EQ(months.size(), 13u);
    for (const Lines* lines : {&years, &quarters, &months}) {
        EXPECT_EQ(lines->back(), "01.01.2009 - 01.01.2009");
    }
    EXPECT_EQ(years.front(), "01.01.2008 - 31.12.2008");
    EXPECT_EQ(quarters[3], "01.10.2008 - 31.12.2008");
    EXPECT_EQ(months[11], "01.12.2008 - 31.12.2008");
}

// Over many ranges, the periods listed tile the range: the first starts on
// the start date, each next one starts the day after the previous one ends,
// each lies inside one period of its kind, and every date written is a
// valid calendar date.
TEST(Listings, PeriodsTileTheRangeWithValidDates) {
    // Works out the next day independently of the listings, relying only on MonthNumber for the
    // length of the month. 28.02.2008 gives 29.02.2008, while 28.02.2009 gives 01.03.2009 and
    // 31.12.2008 gives 01.01.2009.
    const auto dayAfter = [](CalendarDate d) {
        if (d.Day < MonthNumber(d.Month).Days(d.Year)) return D(d.Day + 1, d.Month, d.Year);
        if (d.Month < 12) return D(1, d.Month + 1, d.Year);
        return D(1, 1, d.Year + 1);
    };
    // The month is checked before the day, so the length of a month is asked for only when the
    // month is from 1 to 12.
    const auto isValid = [](CalendarDate d) {
        return d.Year >= 1 && d.Year <= 9999 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
               d.Day <= MonthNumber(d.Month).Days(d.Year);
    };
    using Same = bool (*)(CalendarDate, CalendarDate);
    struct Kind {
        const char* name;
        void (*list)(CalendarDate, CalendarDate, const DateTextFn&, TextLines&);
        // Tells whether two dates lie in the same period of this kind. Quarters and months compare
        // the year too, otherwise March 2008 and March 2009 would pass as one period.
        Same samePeriod;
    };
    const Kind kinds[] = {
        {"years", ListYears, [](CalendarDate a, CalendarDate b) { return a.Year == b.Year; }},
        {"quarters", ListQuarters,
         [](CalendarDate a, CalendarDate b) { return a.Year == b.Year && QuarterOf(a) == QuarterOf(b); }},
        {"months", ListMonths,
         [](CalendarDate a, CalendarDate b) { return a.Year == b.Year && a.Month == b.Month; }},
    };
    // Mostly first and last days of periods, with the leap day and the end of year 9999, and a few
    // days in mid-period. Starts and ends are both taken from this table, so each date also forms
    // a range of one day.
    const CalendarDate dates[] = {
        D(1, 1, 2007),  D(15, 11, 2007), D(31, 12, 2007), D(1, 1, 2008),   D(28, 2, 2008),
        D(29, 2, 2008), D(31, 3, 2008),  D(1, 4, 2008),   D(30, 6, 2008),  D(17, 8, 2008),
        D(1, 10, 2008), D(31, 12, 2008), D(1, 1, 2009),   D(28, 2, 2009),  D(30, 9, 2009),
        D(1, 1, 9998),  D(31, 3, 9998),  D(1, 12, 9998),  D(1, 1, 9999),   D(15, 5, 9999),
        D(1, 10, 9999), D(31, 12, 9999),
    };

    for (const Kind& kind : kinds) {
        for (const CalendarDate start : dates) {
            for (const CalendarDate end : dates) {
                // Ranges of a few years; the walk is the same for longer ones.
                if (end < start || end.Year - start.Year > 3) continue;
                SCOPED_TRACE(std::string(kind.name) + " " + FixedDateText(start) + " to " +
                             FixedDateText(end));
                std::vector<CalendarDate> written;
                // Notes the dates as the listing asks for their text, so the checks work on dates
                // and need not parse the finished lines.
                const DateTextFn record = [&](CalendarDate d) {
                    written.push_back(d);
                    return FixedDateText(d);
                };
                TextLines out;
                kind.list(start, end, record, out);

                // Each line must ask for two dates, its first day and then its last, so even
                // indexes hold starts and the index after holds the end. The loop below reads in
                // pairs and could run past the vector if this did not hold, hence the assertion.
                ASSERT_EQ(written.size(), 2 * static_cast<std::size_t>(out.Count()));
                ASSERT_FALSE(written.empty());
                EXPECT_EQ(written.front(), start);
                for (std::size_t i = 0; i < written.size(); i += 2) {
                    const CalendarDate first = written[i];
                    const CalendarDate last = written[i + 1];
                    EXPECT_TRUE(isValid(first) && isValid(last))
                        << FixedDateText(first) << " - " << FixedDateText(last);
                    EXPECT_LE(first, last);
                    EXPECT_TRUE(kind.samePeriod(first, last));
                    // The first line has no predecessor. For later ones written[i - 1] is the
                    // previous line's last day: for years from 05.12.2008 to 20.01.2009, at i = 2
                    // the day after 31.12.2008 must be 01.01.2009. This rules out both gaps and
                    // overlaps.
                    if (i > 0) {
                        EXPECT_EQ(first, dayAfter(written[i - 1]));
                    }
                }
                // The walk always reaches the end's period, and the last line
                // ends on the end date unless a single period was listed.
                EXPECT_TRUE(kind.samePeriod(written.back(), end));
                if (out.Count() > 1) {
                    EXPECT_EQ(written.back(), end);
                }
            }
        }
    }
}

TEST(Listings, UseTheCallersDateText) {
    // Unpadded and year first, unlike the other tests' format, so a listing that wrote dates by
    // itself would be noticed. Only the " - " between the two dates comes from the listing.
    const DateTextFn isoLike = [](CalendarDate d) {
        return std::to_string(d.Year) + "/" + std::to_string(d.Month) + "/" + std::to_string(d.Day);
    };
    TextLines out;
    ListQuarters(D(5, 12, 2008), D(20, 1, 2009), isoLike, out);
    EXPECT_EQ(out.Items(), (Lines{"2008/12/5 - 2008/12/31", "2009/1/1 - 2009/1/20"}));
}

TEST(Listings, AppendAfterTheLinesAlreadyThere) {
    // A listing must not clear what it is given: the second call has to keep the line of the first
    // as well as the earlier one. Clearing is left to RefreshPeriodList, tested below.
    TextLines out(Lines{"earlier"});
    ListYears(D(13, 3, 2008), D(13, 3, 2008), Fixed, out);
    ListMonths(D(13, 3, 2008), D(13, 3, 2008), Fixed, out);
    EXPECT_EQ(out.Items(), (Lines{"earlier", "13.03.2008 - 31.12.2008", "13.03.2008 - 13.03.2008"}));
}

TEST(Listings, RefusedRangesAppendNothingAndPassTheErrorOn) {
    using ListFn = void (*)(CalendarDate, CalendarDate, const DateTextFn&, TextLines&);
    for (const ListFn list : {ListFn{ListYears}, ListFn{ListQuarters}, ListFn{ListMonths}}) {
        for (const RefusedRange& c : RefusedRanges) {
            SCOPED_TRACE(FixedDateText(c.start) + " to " + FixedDateText(c.end));
            // Made anew for each listing and range, so a line wrongly added in one case cannot
            // spill over into the next.
            TextLines out(Lines{"earlier"});
            EXPECT_EQ(test::ErrorMessageOf([&] { list(c.start, c.end, Fixed, out); }), c.message);
            // The earlier line alone must remain, so the range has to be refused before the first
            // line is added.
            EXPECT_EQ(out.Items(), Lines{"earlier"});
        }
    }
}

// ---------------------------------------------------------------------------
// Refresh of the whole list

class RefreshPeriodListTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with these two lines. None of
    // the expected results contains them, which shows that a refresh clears the list first.
    TextLines list{Lines{"stale line 1", "stale line 2"}};
};

TEST_F(RefreshPeriodListTest, ListsTheChosenKindsAsYearsThenQuartersThenMonths) {
    RefreshPeriodList(D(5, 12, 2008), D(20, 1, 2009), PeriodKinds{true, true, true}, Fixed, list);
    // For this range years, quarters and months all give the same two lines, so the full refresh
    // is this pair three times over, six lines. That proves the number of kinds listed but not
    // their order.
    const Lines pair{"05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009"};
    Lines expected;
    for (int kind = 0; kind < 3; ++kind) expected.insert(expected.end(), pair.begin(), pair.end());
    EXPECT_EQ(list.Items(), expected);

    // This call shows the order, since the year line ends on 31.12.2008 and the month line on
    // 13.03.2008. It also has to remove the six lines left by the call before.
    RefreshPeriodList(D(13, 3, 2008), D(13, 3, 2008), PeriodKinds{true, false, true}, Fixed, list);
    EXPECT_EQ(list.Items(), (Lines{"13.03.2008 - 31.12.2008", "13.03.2008 - 13.03.2008"}));

    // The single line can only come from the quarters: a year line would run to 31.12.2008, and
    // the months would give two lines.
    RefreshPeriodList(D(10, 2, 2008), D(20, 3, 2008), PeriodKinds{false, true, false}, Fixed, list);
    EXPECT_EQ(list.Items(), Lines{"10.02.2008 - 31.03.2008"});
}

TEST_F(RefreshPeriodListTest, NoKindChosenOnlyClearsEvenForARefusedRange) {
    // The start lies in 1999 and would be refused if a kind were chosen. With none chosen no error
    // may come out, as an exception here would fail the test.
    RefreshPeriodList(D(31, 12, 1999), D(13, 3, 2008), PeriodKinds{}, Fixed, list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RefreshPeriodListTest, RefusedRangeLeavesTheListEmptyAndRaisesOnce) {
    // Counts the dates turned into text over both calls below. Staying at zero shows that the
    // refusal comes before any line is built, not that lines were written and then removed.
    int datesWritten = 0;
    const DateTextFn counting = [&](CalendarDate d) {
        ++datesWritten;
        return FixedDateText(d);
    };
    EXPECT_EQ(test::ErrorMessageOf([&] {
                  // Two kinds are chosen, yet the caller gets a single error, and the stale lines
                  // are gone although the refresh failed.
                  RefreshPeriodList(D(14, 3, 2008), D(13, 3, 2008), PeriodKinds{false, true, true},
                                    counting, list);
              }),
              StartAfterEnd.View());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(datesWritten, 0);

    EXPECT_EQ(test::ErrorMessageOf([&] {
                  // This range breaks both rules, so the start year message must win here as it
                  // does in CheckRange.
                  RefreshPeriodList(D(31, 12, 1999), D(1, 12, 1999), PeriodKinds{true, true, true},
                                    counting, list);
              }),
              StartBefore2000.View());
    // The list was already empty after the first call, so this shows only that the second refusal
    // adds nothing.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(datesWritten, 0);
}

}  // namespace
}  // namespace kkm
