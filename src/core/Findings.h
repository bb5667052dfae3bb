// The findings of a check as data: what the report's reading of a line took
// otherwise than a person reading the file would, one note for each thing,
// with the figures it concerns. The front ends put each into a message in
// the user's language (FindingMessage) and show them: kkm-report check as
// text, the window as a list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Amount.h"
#include "Report.h"
#include "fmKKM.h"

// The translation tools find the English wordings by these marks; the core
// needs nothing of them but the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, text) text
#endif

namespace kkm {

enum class NoteKind : std::uint8_t {
    ForeignMarker,     // a marker written in another encoding: Text, Encoding
    TextBeforeMarker,  // Markers.front() stands Shift characters into the line
    MarkersOnOneLine,  // Markers, in the order the reading takes them
    TotalRead,         // Marker's total Text read as Reading.Value, with why
    NoCalendarDate,    // date Text taken as Month.Year
    ShortYear,         // year Text read as Year
    TwoDigitYearTime,  // year Text of two digits with a time after it, read as Read
    OutOfOrder,        // Sales and Returns totals since the date before (DateSeen) or the start
    MonthAgain,        // Month.Year met again after Before
    MonthsGoBack,      // Month.Year after the later Before
    Stop,              // the report stops at the line with Message
    NoRecord,          // a file without any record line
    TotalsWithoutDate, // Sales and Returns totals no date line follows, summed into Month.Year
    NoDateLine,        // a report whose totals no date line ever follows
    LongDateText,      // a date text of Shift characters, more than a spreadsheet cell holds
    BeyondDigits,      // Sum of Markers.front() of a record, a month, a quarter or a year (Of) is 10^13 or more
};

// Whose sum a BeyondDigits note names: a record's, or that of the month
// Month.Year, of the quarter Month (0..4) of Year, or of the year Year.
enum class SumOf : std::uint8_t { Record, Month, Quarter, Year };

// The amounts a spreadsheet shows to the kopeck: of absolute value below
// 10^13, fifteen significant digits in all.
bool IsBeyondSpreadsheetDigits(Amount value) noexcept;

// The most characters a spreadsheet cell holds.
inline constexpr std::size_t MostCellCharacters = 32767;

struct CheckNote {
    NoteKind Kind = NoteKind::Stop;
    std::string Text;      // the text as it stands, Windows-1251
    std::string Read;      // what the reading took of it, where that is a text
    std::string_view Encoding;
    std::vector<LineKind> Markers;
    std::size_t Shift = 0;
    TotalReading Reading;
    std::int32_t Month = 0;
    std::int32_t Year = 0;
    std::int32_t BeforeMonth = 0;
    std::int32_t BeforeYear = 0;
    int Sales = 0;
    int Returns = 0;
    bool DateSeen = false;
    std::string Message;   // Stop: the report's error, Windows-1251
    Amount Sum;
    SumOf Of = SumOf::Record;
};

// The notes of one line, or of a file as a whole (Line 0).
struct Finding {
    std::string File;      // as the user named it, UTF-8; empty for a text area
    std::size_t Line = 0;  // counted from 1; 0 for the file as a whole
    std::string LineText;  // the line as it stands, Windows-1251
    std::vector<CheckNote> Notes;
};

// A wording in the user's language, Windows-1251: `english` is its source
// text, as marked above, and `n` the count it is said of (its "%n" and
// plural forms), or -1. No wording given: the English text, "%n" filled in.
using Wording = std::function<std::string(const char* english, int n)>;

// What a finding says: its notes, worded and joined with "; ".
std::string FindingMessage(const Finding& finding, const Wording& wording = {});
// One note, worded.
std::string CheckNoteMessage(const CheckNote& note, const Wording& wording = {});
// What the report took of the line, in short ("20.00", "month 04.2008"),
// each note's once, joined with "; ": empty when the notes take nothing
// that can be named.
std::string FindingTakenAs(const Finding& finding, const Wording& wording = {});

}  // namespace kkm
