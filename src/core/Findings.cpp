/*
 * Turns the notes of a check into text for the user. FindingMessage and CheckNoteMessage wrap the
 * caller's Wording in Words and pass each note to NoteMessage, which picks a sentence by the
 * note's kind and fills it with figures, quoted texts and counts worded by the small helpers.
 * FindingTakenAs goes the same way through NoteTakenAs, but leaves out empty and repeated results.
 * The English text serves as the key of a translation and, where no Wording is given, as the
 * wording itself. Nothing is kept between calls.
 */
#include "Findings.h"

#include <initializer_list>

#include "MonthNumber.h"
#include "NumberText.h"
#include "ReportLines.h"

namespace kkm {
namespace {

// Every wording is in the "Finding" scope of the translations.
class Words {
public:
    explicit Words(const Wording& wording) : wording_(wording) {}

    // The wording of `english` with "%1", "%2", ... filled from `args`.
    std::string operator()(const char* english, std::initializer_list<std::string_view> args = {}) const {
        // -1 says that the sentence has no count.
        return Fill(Text(english, -1), args);
    }
    // The wording of a count: "%n" is `n`.
    std::string Count(const char* english, int n, std::initializer_list<std::string_view> args = {}) const {
        // The count goes in before the arguments, so a "%n" that stands inside an argument is
        // never taken for the count.
        return Fill(Text(english, n), args);
    }

private:
    std::string Text(const char* english, int n) const {
        // A Wording given must put the count in itself: its text is returned as it is, and Fill
        // knows only "%1" to "%9", so a "%n" left there would reach the user.
        if (wording_) return wording_(english, n);
        std::string text = english;
        if (n >= 0) {
            // The search starts anew after each replacement, and still ends: the digits put in
            // never form another "%n".
            for (std::size_t at; (at = text.find("%n")) != std::string::npos;) text.replace(at, 2, std::to_string(n));
        }
        return text;
    }

    // "%1" to "%9" are the arguments; any other "%" stands as it is.
    static std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
        // One pass over the wording, never over what was put in: an argument may be text of the
        // user's file and hold a "%2" of its own. "%1 and %2" filled from "a%2" and "b" gives "a%2
        // and b".
        std::string filled;
        filled.reserve(text.size() + 32);
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The NUL after the last character makes a closing "%" fail the range test, so it is
            // copied like other text.
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // "%1" gives index 0. For a character below "1" the difference wraps to a huge number,
            // but the range test on `next` comes before k is used. "%3" with two arguments has k =
            // 2, fails k < 2 and stays as written.
            const std::size_t k = static_cast<std::size_t>(next - '1');
            if (text[i] == '%' && next >= '1' && next <= '9' && k < args.size()) {
                filled.append(args.begin()[k]);
                // Steps over the digit; the loop's own step takes the "%".
                ++i;
            } else {
                filled.push_back(text[i]);
            }
        }
        return filled;
    }

    // A reference, not a copy: the Wording must outlive this object. The functions below keep to
    // that by making Words as a local or a temporary, used up before they return.
    const Wording& wording_;
};

// A character that shows nothing where it stands, named by its code: the
// control characters, the soft hyphen and the one byte Windows-1251 leaves
// without a character.
bool IsInvisible(char c) noexcept {
    // Unsigned, or every Cyrillic letter would be negative where char is signed, and so pass as a
    // control character below 32.
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 0x7F || code == 0xAD || code == 0x98 || IsBlank(c);
}

// A character's code as it is written in the findings: "0x01".
std::string HexCode(char c) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(c);
    // The high four bits choose the first digit and the low four the second: 0xAD gives 10 and 13,
    // so "0xAD". A negative code would index outside Digits.
    return {'0', 'x', Digits[code >> 4], Digits[code & 15]};
}

// Meant for characters that IsInvisible accepts, as DroppedNames makes sure: whatever has no case
// of its own, even a letter, would be called a control character.
std::string CodeName(char c, const Words& words) {
    const std::string code = HexCode(c);
    switch (static_cast<unsigned char>(c)) {
        case 0xAD:
            return words(QT_TRANSLATE_NOOP("Finding", "the soft hyphen %1"), {code});
        case 0x98:
            return words(QT_TRANSLATE_NOOP("Finding", "the byte %1"), {code});
        case 0xA0:
            return words(QT_TRANSLATE_NOOP("Finding", "the no-break space %1"), {code});
        case '\t':
            return words(QT_TRANSLATE_NOOP("Finding", "the tab %1"), {code});
        case ' ':
            return words(QT_TRANSLATE_NOOP("Finding", "the space %1"), {code});
        default:
            return words(QT_TRANSLATE_NOOP("Finding", "the control character %1"), {code});
    }
}

// A text between quotes as a person can read it: a character that shows
// nothing (but a blank) stands as its code, "<0x01>".
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text) {
        // A tab is not among the exceptions, so a tab between "a" and "b" is shown as "a<0x09>b",
        // while a space or no-break space stands as itself.
        if (IsInvisible(c) && c != ' ' && c != '\xA0') {
            quoted.append("<").append(HexCode(c)).append(">");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items, const Words& words) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0) {
            text = items[i];
        } else if (i + 1 == items.size()) {
            // `text` is both an argument and the target. That works because the arguments are only
            // views of it, and the new string is complete before it is assigned. Three items grow
            // as "a", then "a, b", then "a, b and c".
            text = words(QT_TRANSLATE_NOOP("Finding", "%1 and %2"), {text, items[i]});
        } else {
            text = words(QT_TRANSLATE_NOOP("Finding", "%1, %2"), {text, items[i]});
        }
    }
    return text;
}

// An empty part still gets its separator, so a caller that may have empty parts must leave them
// out first, as FindingTakenAs does.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) joined.append(separator);
        joined.append(parts[i]);
    }
    return joined;
}

// What a dropped character is called in a finding: the visible ones
// together between quotes, each invisible one by its code.
std::string DroppedNames(std::string_view dropped, const Words& words) {
    std::string visible;
    std::vector<std::string> names;
    for (const char c : dropped) {
        if (IsInvisible(c)) {
            names.push_back(CodeName(c, words));
        } else {
            visible.push_back(c);
        }
    }
    // The visible characters become a single name, put first wherever they stood among the others:
    // "a", a tab and "b" give "ab" in quotes, then the tab. Invisible ones keep their order, and a
    // repeated one is named again.
    if (!visible.empty()) names.insert(names.begin(), Quoted(visible));
    return Listed(names, words);
}

// An amount as a person writes it: a point and at least two decimals, more
// where the amount has them ("50.00", "100.123").
std::string AmountFigure(Amount value) {
    AmountTextBuffer buffer;
    std::string figure(AmountText(value, NumberFormat{'.'}, buffer));
    // The amount was written with "." as its decimal mark, so this search finds the mark if there
    // is one. "50" has none: it becomes "50." with point = 2, has 0 decimals and gets two zeros.
    // "12.5" has 4 - 2 - 1 = 1 decimal and gets one zero, "12.50". "100.123" has three and stays.
    std::size_t point = figure.find('.');
    if (point == std::string::npos) {
        point = figure.size();
        figure.push_back('.');
    }
    const std::size_t decimals = figure.size() - point - 1;
    if (decimals < 2) figure.append(2 - decimals, '0');
    return figure;
}

// "MM.YYYY" of a month as the report names it: the month filled to two
// digits, the year as it is.
std::string MonthFigure(std::int64_t month, std::int64_t year) {
    // A negative month goes round the padding, which takes an unsigned number: the cast would turn
    // -1 into a number of twenty digits.
    const std::string figure = month >= 0 ? ZeroPadded(static_cast<std::uint64_t>(month), 2) : std::to_string(month);
    return figure + "." + std::to_string(year);
}

// None and one have wordings of their own, because the English text used without a Wording knows
// no plural forms and would say "1 sales totals". The count must not be negative: the English text
// would then keep its "%n".
std::string SalesTotals(int n, const Words& words) {
    if (n == 0) return words(QT_TRANSLATE_NOOP("Finding", "no sales totals"));
    if (n == 1) return words(QT_TRANSLATE_NOOP("Finding", "1 sales total"));
    return words.Count(QT_TRANSLATE_N_NOOP("Finding", "%n sales totals"), n);
}

std::string ReturnsTotals(int n, const Words& words) {
    if (n == 0) return words(QT_TRANSLATE_NOOP("Finding", "no returns totals"));
    if (n == 1) return words(QT_TRANSLATE_NOOP("Finding", "1 returns total"));
    return words.Count(QT_TRANSLATE_N_NOOP("Finding", "%n returns totals"), n);
}

std::string_view MarkerText(LineKind kind) noexcept {
    switch (kind) {
        case LineKind::Date:
            return MarkDate.View();
        case LineKind::SalesTotal:
            return MarkSalesTotal.View();
        case LineKind::ReturnsTotal:
            return MarkReturnsTotal.View();
    }
    return {};
}

// Gathers every reason that applies, in this fixed order, and not just the first: a dropped minus
// sign and cut decimals give "the minus sign is dropped, the decimals beyond the third are cut".
std::string WhyTotal(const TotalReading& reading, const Words& words) {
    // Blanks between digits group them as a person writes them: dropping
    // them changes nothing a person meant, so they go unsaid.
    std::vector<std::string> why;
    if (reading.NoDigit) why.push_back(words(QT_TRANSLATE_NOOP("Finding", "it holds no digit")));
    if (reading.Minus) why.push_back(words(QT_TRANSLATE_NOOP("Finding", "the minus sign is dropped")));
    if (!reading.Dropped.empty()) {
        const std::string names = DroppedNames(reading.Dropped, words);
        // The number of dropped characters decides between "is" and "are", not the number of
        // names: two visible characters share one pair of quotes but are still two.
        why.push_back(reading.Dropped.size() == 1 ? words(QT_TRANSLATE_NOOP("Finding", "%1 is dropped"), {names})
                                                  : words(QT_TRANSLATE_NOOP("Finding", "%1 are dropped"), {names}));
    }
    if (reading.LaterMarks) why.push_back(words(QT_TRANSLATE_NOOP("Finding", "only the first decimal mark counts, later ones are dropped")));
    if (reading.DecimalsCut) why.push_back(words(QT_TRANSLATE_NOOP("Finding", "the decimals beyond the third are cut")));
    // Three decimals exactly: money has two, so a point or comma that
    // groups thousands ("12.345" for 12345) is the likely writer's meaning.
    if (reading.ThreeDecimals) {
        why.push_back(words(QT_TRANSLATE_NOOP("Finding", "money has two decimals, not three (a thousands separator typed as a decimal mark?)")));
    }
    return Joined(why, ", ");
}

// The message of one note, in the words given.
std::string NoteMessage(const CheckNote& note, const Words& words) {
    // Worked out ahead of the switch because many kinds name a month. A BeyondDigits note of a
    // quarter keeps the quarter's number in Month, so that case writes the plain number instead of
    // this figure.
    const std::string month = MonthFigure(note.Month, note.Year);
    const std::string before = MonthFigure(note.BeforeMonth, note.BeforeYear);
    switch (note.Kind) {
        case NoteKind::ForeignMarker:
            return words(QT_TRANSLATE_NOOP("Finding", "%1 written in %2, which is not read as the marker: the line holds text of another "
                                 "encoding"),
                         {Quoted(note.Text), note.Encoding});
        case NoteKind::TextBeforeMarker: {
            const std::string shift = note.Shift == 1
                                          ? words(QT_TRANSLATE_NOOP("Finding", "1 character"))
                                          : words.Count(QT_TRANSLATE_N_NOOP("Finding", "%n characters"), static_cast<int>(note.Shift));
            // Markers must not be empty here, nor for TotalRead and BeyondDigits: front() of an
            // empty vector is undefined.
            return words(QT_TRANSLATE_NOOP("Finding", "text before %1: the reading is shifted by %2"),
                         {Quoted(MarkerText(note.Markers.front())), shift});
        }
        case NoteKind::MarkersOnOneLine: {
            std::string names;
            for (const LineKind kind : note.Markers) {
                // Unlike Listed, this puts "and" between all of the names: three markers read "A
                // and B and C", in the order in which the lines are read.
                names = names.empty() ? Quoted(MarkerText(kind))
                                      : words(QT_TRANSLATE_NOOP("Finding", "%1 and %2"), {names, Quoted(MarkerText(kind))});
            }
            return words(QT_TRANSLATE_NOOP("Finding", "%1 on one line: each is read from what the one before left"), {names});
        }
        case NoteKind::TotalRead: {
            const std::string figure = AmountFigure(note.Reading.Value);
            const std::string why = WhyTotal(note.Reading, words);
            // Whatever is not a sales total is worded as a returns total, so a note of this kind
            // must carry one of these two markers.
            return note.Markers.front() == LineKind::SalesTotal
                       ? words(QT_TRANSLATE_NOOP("Finding", "sales total %1 is read as %2: %3"), {Quoted(note.Text), figure, why})
                       : words(QT_TRANSLATE_NOOP("Finding", "returns total %1 is read as %2: %3"), {Quoted(note.Text), figure, why});
        }
        case NoteKind::NoCalendarDate:
            // Month 0 is asked for before the test for a name, since it has a consequence to tell:
            // the totals move on to the month of the next date.
            if (note.Month == 0) {
                return words(QT_TRANSLATE_NOOP("Finding", "date %1 is no calendar date: taken as month %2, which leaves the month open: "
                                     "its totals go into the month of the next date"),
                             {Quoted(note.Text), month});
            }
            if (!MonthNumber(note.Month).ok()) {
                return words(QT_TRANSLATE_NOOP("Finding", "date %1 is no calendar date: taken as month %2, a month without a name"),
                             {Quoted(note.Text), month});
            }
            return words(QT_TRANSLATE_NOOP("Finding", "date %1 is no calendar date: taken as month %2"), {Quoted(note.Text), month});
        case NoteKind::ShortYear:
            return words(QT_TRANSLATE_NOOP("Finding", "the year %1 has fewer than four digits: read as the year %2"),
                         {Quoted(note.Text), std::to_string(note.Year)});
        case NoteKind::TwoDigitYearTime:
            return words(QT_TRANSLATE_NOOP("Finding", "the year %1 has two digits and the time follows it: the year is read from %2, "
                                 "which is no number"),
                         {Quoted(note.Text), Quoted(note.Read)});
        case NoteKind::OutOfOrder: {
            // Each count is worded by itself first, so a missing total reads as words: 2 sales and
            // 0 returns give "2 sales totals and no returns totals since the date before".
            const std::string sales = SalesTotals(note.Sales, words);
            const std::string returns = ReturnsTotals(note.Returns, words);
            return note.DateSeen ? words(QT_TRANSLATE_NOOP("Finding", "record out of order: %1 and %2 since the date before, not one of "
                                                 "each: the date is put above the last two running lines of the "
                                                 "report"),
                                         {sales, returns})
                                 : words(QT_TRANSLATE_NOOP("Finding", "record out of order: %1 and %2 since the start, not one of each: "
                                                 "the date is put above the last two running lines of the report"),
                                         {sales, returns});
        }
        case NoteKind::MonthAgain:
            return words(QT_TRANSLATE_NOOP("Finding", "month %1 again after %2: it is summed apart from its earlier records, with a "
                                 "summary of its own"),
                         {month, before});
        case NoteKind::MonthsGoBack:
            return words(QT_TRANSLATE_NOOP("Finding", "month %1 after %2: the months go back"), {month, before});
        case NoteKind::Stop:
            return words(QT_TRANSLATE_NOOP("Finding", "the report stops here: %1"), {note.Message});
        case NoteKind::NoRecord:
            return words(QT_TRANSLATE_NOOP("Finding", "no sales total, returns total or date line: nothing of the file is summed (is it a "
                                 "report, in an encoding that can be read?)"));
        case NoteKind::TotalsWithoutDate:
            return words(QT_TRANSLATE_NOOP("Finding", "%1 and %2 with no date line after them (a record cut off at the end?): summed into "
                                 "month %3 all the same"),
                         {SalesTotals(note.Sales, words), ReturnsTotals(note.Returns, words), month});
        case NoteKind::NoDateLine:
            return words(QT_TRANSLATE_NOOP("Finding", "the report holds no date line: its totals are summed into month %1, which is no "
                                 "month of a year"),
                         {month});
        case NoteKind::LongDateText:
            // Shift holds the length of the date text here, not a position. The 32,767 in the
            // wording repeats MostCellCharacters, so a change of one needs a change of the other,
            // and of the translations keyed by this text.
            return words(QT_TRANSLATE_NOOP("Finding", "the date text is longer than a spreadsheet cell holds (%1 characters, of "
                                 "32,767): the workbook cuts it, an ellipsis last"),
                         {std::to_string(note.Shift)});
        case NoteKind::BeyondDigits: {
            // The other way round from TotalRead: only a returns marker gives "returns", and any
            // other is worded as sales.
            const std::string what = note.Markers.front() == LineKind::ReturnsTotal
                                         ? words(QT_TRANSLATE_NOOP("Finding", "returns"))
                                         : words(QT_TRANSLATE_NOOP("Finding", "sales"));
            std::string whose;
            switch (note.Of) {
                case SumOf::Record:
                    whose = words(QT_TRANSLATE_NOOP("Finding", "of the record"));
                    break;
                case SumOf::Month:
                    whose = words(QT_TRANSLATE_NOOP("Finding", "of month %1"), {month});
                    break;
                case SumOf::Quarter:
                    whose = words(QT_TRANSLATE_NOOP("Finding", "of quarter %1 of %2"),
                                  {std::to_string(note.Month), std::to_string(note.Year)});
                    break;
                case SumOf::Year:
                    whose = words(QT_TRANSLATE_NOOP("Finding", "of the year %1"), {std::to_string(note.Year)});
                    break;
            }
            // The 10^13 written here is the limit in IsBeyondSpreadsheetDigits, and the two have
            // to agree.
            return words(QT_TRANSLATE_NOOP("Finding", "the %1 %2 are %3, 10^13 or more: a spreadsheet keeps 15 significant "
                                 "digits, so the workbook loses its kopecks"),
                         {what, whose, AmountFigure(note.Sum)});
        }
    }
    // Every kind returns from its case above. A new kind needs a case here and in NoteTakenAs, or
    // it is worded as an empty text.
    return {};
}

// What the report takes the note's line for (the value, the month, nothing
// or its stop); empty where the note says nothing of it.
std::string NoteTakenAs(const CheckNote& note, const Words& words) {
    switch (note.Kind) {
        case NoteKind::TotalRead:
            return AmountFigure(note.Reading.Value);
        case NoteKind::NoCalendarDate:
        case NoteKind::ShortYear:
        case NoteKind::MonthAgain:
        case NoteKind::MonthsGoBack:
        case NoteKind::TotalsWithoutDate:
        case NoteKind::NoDateLine:
            // These kinds need both Month and Year filled in, even ShortYear, whose message names
            // the year alone: a Month left at 0 would show as "month 00" with the year.
            return words(QT_TRANSLATE_NOOP("Finding", "month %1"), {MonthFigure(note.Month, note.Year)});
        case NoteKind::ForeignMarker:
        case NoteKind::NoRecord:
            return words(QT_TRANSLATE_NOOP("Finding", "nothing"));
        case NoteKind::Stop:
            return words(QT_TRANSLATE_NOOP("Finding", "the report stops"));
        case NoteKind::TextBeforeMarker:
        case NoteKind::MarkersOnOneLine:
        case NoteKind::TwoDigitYearTime:
        case NoteKind::OutOfOrder:
        case NoteKind::LongDateText:
        case NoteKind::BeyondDigits:
            // An empty text tells FindingTakenAs to pass the note over. These kinds are listed by
            // name although nothing is said of them.
            return {};
    }
    return {};
}

}  // namespace

bool IsBeyondSpreadsheetDigits(Amount value) noexcept {
    // Thirteen digits before the point and two of kopecks make the fifteen a spreadsheet keeps;
    // 10^13 itself has fourteen before the point, so it already counts as beyond. Both sides are
    // compared in the amount's own units, so no rounding comes in. Testing against -Limit avoids
    // taking an absolute value, which overflows for the lowest 64-bit number.
    constexpr std::int64_t Limit = 10'000'000'000'000 * Amount::UnitsPerOne;
    return value.Units() >= Limit || value.Units() <= -Limit;
}

std::string CheckNoteMessage(const CheckNote& note, const Wording& wording) { return NoteMessage(note, Words(wording)); }

std::string FindingMessage(const Finding& finding, const Wording& wording) {
    const Words words(wording);
    std::vector<std::string> notes;
    notes.reserve(finding.Notes.size());
    // Every note is worded, in its order and with repeats kept; a finding without notes gives an
    // empty text.
    for (const CheckNote& note : finding.Notes) notes.push_back(NoteMessage(note, words));
    return Joined(notes, "; ");
}

std::string FindingTakenAs(const Finding& finding, const Wording& wording) {
    const Words words(wording);
    std::vector<std::string> taken;
    for (const CheckNote& note : finding.Notes) {
        std::string text = NoteTakenAs(note, words);
        // Skipped here, or Joined would leave a stray "; " in the text.
        if (text.empty()) continue;
        bool again = false;
        // Compares the finished texts, not the notes, so different kinds can fall together: a date
        // that is no calendar date and a month that goes back, both taken as 04.2008, give "month
        // 04.2008" once. The first one keeps its place.
        for (const std::string& t : taken) again = again || t == text;
        if (!again) taken.push_back(std::move(text));
    }
    return Joined(taken, "; ");
}

}  // namespace kkm
