#include "Report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "fmKKM.h"

namespace kkm {

namespace {

// Fixed texts of the report lines.
inline constexpr Cp1251Literal SalesRunningLabel{"      / продаж: "};       // six blanks
inline constexpr Cp1251Literal ReturnsRunningLabel{"     / возвратов: "};  // five blanks

inline constexpr std::string_view MonthSeparator = "----------------------------------";
inline constexpr std::string_view ClosingSeparator = "==================================";
inline constexpr std::string_view Spacer = " ";
static_assert(MonthSeparator.size() == 34 && ClosingSeparator.size() == 34);

inline constexpr Cp1251Literal SummaryHead{"Месяц "};
inline constexpr Cp1251Literal InRunYearWord{" год "};
inline constexpr Cp1251Literal ClosingYearWord{" Год "};
inline constexpr Cp1251Literal InRunSalesTail{" продажи:  "};  // two blanks at the end
inline constexpr Cp1251Literal ClosingSalesTail{" продаж: "};
inline constexpr Cp1251Literal ReturnsTail{" возврат продаж: "};

// The first character of the lines that the brief keeps: the capital "М".
inline constexpr char SummaryLead = SummaryHead.View()[0];

// ---------------------------------------------------------------------------
// Finding the markers.

// Which markers a text contains (anywhere in it).
struct Markers {
    bool date = false;
    bool sales = false;
    bool returns = false;
};

// Both total markers begin with the letter "И", the date marker with "Д".
// The search jumps from one of these letters to the next (a memchr) and
// compares only there; they are rare outside the markers.
inline constexpr char DateLead = MarkDate.View()[0];
inline constexpr char TotalLead = MarkSalesTotal.View()[0];
static_assert(MarkReturnsTotal.View()[0] == TotalLead && DateLead != TotalLead);
static_assert(MarkDate.Size() <= MarkSalesTotal.Size() &&
              MarkSalesTotal.Size() <= MarkReturnsTotal.Size());

Markers FindMarkers(std::string_view text) noexcept {
    Markers found;
    // The date marker is the shortest, so no marker begins after `starts`.
    if (text.size() < MarkDate.Size()) return found;
    const std::string_view starts = text.substr(0, text.size() - MarkDate.Size() + 1);
    constexpr auto npos = std::string_view::npos;

    for (auto i = starts.find(DateLead); i != npos; i = starts.find(DateLead, i + 1)) {
        if (text.substr(i).starts_with(MarkDate.View())) {
            found.date = true;
            break;
        }
    }
    for (auto i = starts.find(TotalLead); i != npos; i = starts.find(TotalLead, i + 1)) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(MarkSalesTotal.View())) {
            found.sales = true;
        } else if (rest.starts_with(MarkReturnsTotal.View())) {
            found.returns = true;
        }
        if (found.sales && found.returns) break;
    }
    return found;
}

// The working text after a marker of `markerSize` characters: that many
// characters removed from the start (wherever the marker stood), trimmed.
std::string_view AfterMarker(std::string_view text, std::size_t markerSize) noexcept {
    return TrimText(text.substr(std::min(markerSize, text.size())));
}

// Characters [first, first + count) of a text, counted from 0, or fewer
// (or none) where the text is shorter.
std::string_view Chars(std::string_view text, std::size_t first, std::size_t count) noexcept {
    return first < text.size() ? text.substr(first, count) : std::string_view();
}

// ---------------------------------------------------------------------------
// Reading a total.

// Reads a total without building any intermediate text, giving exactly
// TextToAmount(ToLocaleNumber(text)) for the decimal marks "." and ",".
//
// ToLocaleNumber keeps only digits, "." and ","; the first mark splits the
// integer digits from the fraction digits, later marks are dropped, and the
// fraction is cut or filled to three digits. TextToAmount then reads that
// as a plain positive decimal, which is out of range only when the integer
// part is. So the value is (integer part) * 10000 + (three fraction digits)
// * 10, provided it fits.
//
// Returns false when the value does not fit an Amount (the caller then
// takes the slow way, which raises the error with its exact message).
// A text without any digit, "." or "," counts as zero.
bool ReadTotalFast(std::string_view text, Amount& value) noexcept {
    // At most 15 significant integer digits can fit: 10^15 * 10000 is
    // already beyond the Amount range, and 15 nines times 10000 plus the
    // fraction still fit an unsigned 64-bit number.
    constexpr int MaxIntegerDigits = 15;

    std::uint64_t integer = 0;
    int integerDigits = 0;  // significant ones: leading zeros are skipped
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    bool seenMark = false;

    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (seenMark) {
                if (fractionDigits < 3) {
                    fraction = fraction * 10 + digit;
                    ++fractionDigits;
                }
            } else if (integerDigits > 0 || digit != 0) {
                if (++integerDigits > MaxIntegerDigits) return false;
                integer = integer * 10 + digit;
            }
        } else if (c == '.' || c == ',') {
            seenMark = true;
        }
    }
    for (; fractionDigits < 3; ++fractionDigits) fraction *= 10;

    // With no number character at all, integer and fraction are both zero.
    const std::uint64_t units =
        integer * static_cast<std::uint64_t>(Amount::UnitsPerOne) + fraction * 10;
    if (units > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return false;
    }
    value = Amount::FromUnits(static_cast<std::int64_t>(units));
    return true;
}

bool HasNumberChar(std::string_view text) noexcept {
    return text.find_first_of("0123456789.,") != std::string_view::npos;
}

// The value of a total's trimmed text: TextToAmount of ToLocaleNumber of it,
// except that a text without any digit, "." or "," counts as zero (reading
// it through ToLocaleNumber would give one, inventing money).
Amount ReadTotal(std::string_view text) {
    const char mark = LocaleDecimalMark();
    if (mark == '.' || mark == ',') {
        Amount value;
        if (ReadTotalFast(text, value)) return value;
    } else if (!HasNumberChar(text)) {
        return Amount();
    }
    // Out of range (or an unusual locale mark): the general composition,
    // which raises the conversion error with the cleaned text in it.
    return TextToAmount(ToLocaleNumber(text));
}

// ---------------------------------------------------------------------------
// Building the report lines.

std::string SumText(Amount value) { return FormatSum2(AmountToText(value)); }

// AmountToText of an amount, written into a buffer instead of a string of
// its own: a running line is written for every total of the source, so its
// grand total goes straight into the line. Gives the text's length; the
// text ends at the end of the buffer.
//
// The longest text is "-922337203685477.5808", 21 characters.
using AmountTextBuffer = std::array<char, 24>;

std::size_t WriteAmountText(Amount value, AmountTextBuffer& buffer) noexcept {
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    const std::int64_t units = value.Units();
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude = units < 0 ? 0 - static_cast<std::uint64_t>(units)
                                              : static_cast<std::uint64_t>(units);
    const auto perOne = static_cast<std::uint64_t>(Amount::UnitsPerOne);
    std::uint64_t whole = magnitude / perOne;
    std::uint64_t fraction = magnitude % perOne;

    // Digits two at a time: half the divisions.
    static constexpr char DigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (fraction != 0) {
        // The four decimals without their trailing zeros.
        const std::size_t high = static_cast<std::size_t>(fraction / 100) * 2;
        const std::size_t low = static_cast<std::size_t>(fraction % 100) * 2;
        const char decimals[4] = {DigitPairs[high], DigitPairs[high + 1], DigitPairs[low],
                                  DigitPairs[low + 1]};
        std::size_t count = 4;
        while (decimals[count - 1] == '0') --count;  // fraction != 0: one digit is not
        p -= count;
        std::memcpy(p, decimals, count);
        *--p = LocaleDecimalMark();
    }
    while (whole >= 100) {
        const std::size_t pair = static_cast<std::size_t>(whole % 100) * 2;
        whole /= 100;
        *--p = DigitPairs[pair + 1];
        *--p = DigitPairs[pair];
    }
    if (whole >= 10) {
        const std::size_t pair = static_cast<std::size_t>(whole) * 2;
        *--p = DigitPairs[pair + 1];
        *--p = DigitPairs[pair];
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    if (units < 0) *--p = '-';
    return static_cast<std::size_t>(end - p);
}

// "<total text><label><grand total>": the running line of one total.
std::string RunningLine(std::string_view total, std::string_view label, Amount grand) {
    AmountTextBuffer buffer;
    const std::size_t length = WriteAmountText(grand, buffer);
    const std::string_view grandText(buffer.data() + buffer.size() - length, length);

    // Sized once and filled: no capacity checks on the way.
    std::string line(total.size() + label.size() + grandText.size(), '\0');
    char* out = line.data();
    std::memcpy(out, total.data(), total.size());
    std::memcpy(out + total.size(), label.data(), label.size());
    std::memcpy(out + total.size() + label.size(), grandText.data(), grandText.size());
    return line;
}

// "Месяц MM <year word>YYYY<tail><sum>". The month is filled to two digits
// with "0" (a number of more digits gives "00"); the year is not filled.
std::string SummaryLine(std::uint16_t month, std::uint16_t year, std::string_view yearWord,
                        std::string_view tail, Amount sum) {
    const std::string monthText = PadLeftStr(IntegerToText(month), '0', 2);
    const std::string yearText = IntegerToText(year);
    const std::string sumText = SumText(sum);
    std::string line;
    line.reserve(SummaryHead.Size() + monthText.size() + yearWord.size() + yearText.size() +
                 tail.size() + sumText.size());
    line.append(SummaryHead.View())
        .append(monthText)
        .append(yearWord)
        .append(yearText)
        .append(tail)
        .append(sumText);
    return line;
}

// The report is written into either a TextLines or a ReportStream: the run
// only counts its lines, appends, and inserts above the last two, which both
// do alike.

// Inserts a line two lines above the end of the report, above the running
// lines of the record whose date is being read. While the report holds
// fewer than two lines the index is negative and nothing is inserted.
template <class Report>
void InsertAboveLastTwo(Report& report, std::string line) {
    report.Insert(report.Count() - 2, std::move(line));
}

// TextToInteger of a month or year text. A date line holds plain decimal
// digits there, which are read directly; anything else (blanks, a sign, a
// hexadecimal prefix, an error) goes the general way.
std::int32_t DateNumber(std::string_view text) {
    if (!text.empty() && text.size() <= 9) {
        std::int32_t value = 0;
        bool digits = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digits) return value;
    }
    return TextToInteger(text);
}

// The fields hold the low 16 bits of the value read.
std::uint16_t Low16(std::int32_t value) noexcept {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// A date line: the date goes above the record's two running lines, and when
// the month or the year differs from the one being collected, the month
// just closed is summarised first.
template <class Report>
void ProcessDate(ReportState& state, std::string_view dateText, Report& report) {
    // DD.MM.YYYY at fixed positions; the day and the separators are not read.
    const std::string_view monthText = Chars(dateText, 3, 2);
    const std::string_view yearText = Chars(dateText, 6, 4);

    // Both numbers are read before anything changes, so a bad date leaves
    // the report and the state as they were. The year comes first while it
    // is still unset (it decides which error a wholly bad date gives).
    std::int32_t month = 0;
    std::int32_t year = 0;
    if (state.CurYear == 0) {
        year = DateNumber(yearText);
        month = DateNumber(monthText);
        state.CurYear = Low16(year);
    } else {
        month = DateNumber(monthText);
        year = DateNumber(yearText);
    }
    // A month that is unset (never read, or read as 0) is set afresh here,
    // and no month is closed, whatever the year.
    const bool monthWasSet = state.CurMonth != 0;
    if (!monthWasSet) state.CurMonth = Low16(month);

    // The month read is compared with the stored 16-bit field as it is, so a
    // negative month never equals it; the year is compared as it would be
    // stored, so a year that reads as the stored one is the same year.
    const bool sameMonth = month == state.CurMonth;
    const bool sameYear = !monthWasSet || Low16(year) == state.CurYear;
    if (sameMonth && sameYear) {
        InsertAboveLastTwo(report, std::string(dateText));
        state.CurYear = Low16(year);
        return;
    }

    // The month has changed. The totals of this record were already added
    // to the month sums and are the last ones read, so the month just closed
    // is the sums less them, and the new month opens with them.
    std::string salesSummary =
        SummaryLine(state.CurMonth, state.CurYear, InRunYearWord.View(), InRunSalesTail.View(),
                    state.MonthSales - state.LastSales);
    std::string returnsSummary =
        SummaryLine(state.CurMonth, state.CurYear, InRunYearWord.View(), ReturnsTail.View(),
                    state.MonthReturns - state.LastReturns);
    state.MonthSales = state.LastSales;
    state.MonthReturns = state.LastReturns;
    state.CurMonth = Low16(month);

    InsertAboveLastTwo(report, std::string(MonthSeparator));
    InsertAboveLastTwo(report, std::move(salesSummary));
    InsertAboveLastTwo(report, std::move(returnsSummary));
    InsertAboveLastTwo(report, std::string(Spacer));
    InsertAboveLastTwo(report, std::string(dateText));

    state.CurYear = Low16(year);
}

// A total line: the value is added to the sums and its running line, with
// the grand total after the addition, is appended. A value or a sum out of
// range throws before the running line is written.
template <class Report>
void ProcessTotal(std::string_view totalText, Amount& last, Amount& grand, Amount& month,
                  std::string_view label, Report& report) {
    const Amount value = ReadTotal(totalText);
    last = value;
    grand += value;
    month += value;
    report.Add(RunningLine(totalText, label, grand));
}

template <class Report>
void ReadLine(ReportState& state, std::string_view line, Report& report) {
    // The three tests run in a fixed order on one working text, each on the
    // text as the test before left it: a date line leaves its date text, a
    // sales total what follows its marker's length.
    std::string_view working = line;
    Markers found = FindMarkers(working);

    if (found.date) {
        working = AfterMarker(working, MarkDate.Size());
        ProcessDate(state, working, report);
        // Rare: the date text holds a total marker as well.
        found = FindMarkers(working);
    }
    if (found.sales) {
        working = AfterMarker(working, MarkSalesTotal.Size());
        ProcessTotal(working, state.LastSales, state.GrandSales, state.MonthSales,
                     SalesRunningLabel.View(), report);
        // The returns test sees what the sales test left. It is part of the
        // line, so it can hold a returns marker only if the line did.
        if (found.returns) found.returns = FindMarkers(working).returns;
    }
    if (found.returns) {
        working = AfterMarker(working, MarkReturnsTotal.Size());
        ProcessTotal(working, state.LastReturns, state.GrandReturns, state.MonthReturns,
                     ReturnsRunningLabel.View(), report);
    }
}

// Reads source line `index` of a full run.
template <class Report>
void ReadRunLine(ReportState& state, std::string_view line, std::size_t index, Report& report) {
    try {
        ReadLine(state, line, report);
    } catch (const KkmError& error) {
        throw ReportRunError(error.Message(), index);
    }
}

// The end of a full run: the last month is closed with its sums whole (no
// totals of a following month were added to them).
template <class Report>
ReportTotals CloseRun(const ReportState& state, Report& report) {
    report.Add(std::string(ClosingSeparator));
    report.Add(SummaryLine(state.CurMonth, state.CurYear, ClosingYearWord.View(),
                           ClosingSalesTail.View(), state.MonthSales));
    report.Add(SummaryLine(state.CurMonth, state.CurYear, ClosingYearWord.View(),
                           ReturnsTail.View(), state.MonthReturns));
    report.Add(std::string(Spacer));
    return ReportTotals{SumText(state.GrandSales), SumText(state.GrandReturns)};
}

}  // namespace

void ProcessReportLine(ReportState& state, std::string_view line, TextLines& report) {
    ReadLine(state, line, report);
}

ReportTotals RunFullReport(ReportState& state, const TextLines& source, TextLines& report,
                           const ReportProgress& progress) {
    // Every run starts afresh, the last totals included: a month change
    // before the first total of a kind must not use a total of an earlier run.
    state = ReportState{};
    report.Clear();

    const auto& lines = source.Items();
    const std::size_t count = lines.size();
    // A report in record order has about one line per source line.
    report.Items().reserve(count + 4);

    for (std::size_t i = 0; i < count; ++i) {
        ReadRunLine(state, lines[i], i, report);
        if (progress) progress(i, count);
    }
    if (progress) progress(count, count);
    return CloseRun(state, report);
}

ReportTotals RunFullReport(ReportState& state, std::string_view source, ReportStream& report) {
    state = ReportState{};
    std::size_t index = 0;
    ForEachLine(source, [&](std::string_view line) { ReadRunLine(state, line, index++, report); });
    ReportTotals totals = CloseRun(state, report);
    report.Finish();
    return totals;
}

bool IsMonthSummaryLine(std::string_view line) noexcept {
    return !line.empty() && line.front() == SummaryLead;
}

void BriefByMonths(TextLines& report) {
    std::erase_if(report.Items(), [](const std::string& line) { return !IsMonthSummaryLine(line); });
}

}  // namespace kkm
