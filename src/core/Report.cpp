#include "Report.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Check.h"
#include "TextBytes.h"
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

// ---------------------------------------------------------------------------
// Finding the markers.

// Which markers a text contains (anywhere in it). One bit each: the three
// are built in one register, not in bytes of memory read back whole.
struct Markers {
    bool date : 1 = false;
    bool sales : 1 = false;
    bool returns : 1 = false;

    bool Any() const noexcept { return date || sales || returns; }
};

// The same with where the first of each stands, for a reading that is
// listened to. The views' reading keeps to the three flags.
struct PlacedMarkers : Markers {
    MarkerPlaces places;
};

// Both total markers begin with the letter "И", the date marker with "Д".
// One search jumps from either letter to the next (FirstOfEither, many
// bytes at a time) and compares only there; they are rare outside the
// markers. The first place of each marker is found, as a search for each
// alone would find it.
inline constexpr char DateLead = MarkDate.View()[0];
inline constexpr char TotalLead = MarkSalesTotal.View()[0];
static_assert(MarkReturnsTotal.View()[0] == TotalLead && DateLead != TotalLead);
static_assert(MarkDate.Size() <= MarkSalesTotal.Size() &&
              MarkSalesTotal.Size() <= MarkReturnsTotal.Size());

template <bool WithPlaces = false>
std::conditional_t<WithPlaces, PlacedMarkers, Markers> FindMarkers(std::string_view text) noexcept {
    std::conditional_t<WithPlaces, PlacedMarkers, Markers> found;
    // The date marker is the shortest, so no marker begins after `starts`.
    if (text.size() < MarkDate.Size()) return found;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* const starts = end - MarkDate.Size() + 1;

    for (const char* p = FirstOfEither(begin, end, DateLead, TotalLead); p < starts;
         p = FirstOfEither(p + 1, end, DateLead, TotalLead)) {
        const std::string_view rest(p, static_cast<std::size_t>(end - p));
        const auto at = static_cast<std::size_t>(p - begin);
        if (*p == DateLead) {
            if (!found.date && rest.starts_with(MarkDate.View())) {
                found.date = true;
                if constexpr (WithPlaces) found.places.Date = at;
            }
        } else if (rest.starts_with(MarkSalesTotal.View())) {
            if constexpr (WithPlaces) {
                if (!found.sales) found.places.SalesTotal = at;
            }
            found.sales = true;
        } else if (rest.starts_with(MarkReturnsTotal.View())) {
            if constexpr (WithPlaces) {
                if (!found.returns) found.places.ReturnsTotal = at;
            }
            found.returns = true;
        }
        if (found.date && found.sales && found.returns) break;
    }
    return found;
}

// The working text after a marker of `markerSize` characters: that many
// characters removed from the start (wherever the marker stood), trimmed.
std::string_view AfterMarker(std::string_view text, std::size_t markerSize) noexcept {
    return TrimText(text.substr(std::min(markerSize, text.size())));
}

// ---------------------------------------------------------------------------
// Building the report lines.

// Whether the report keeps a line that begins with `first`: a ReportStream
// may want only some lines, a TextLines wants them all.
bool Keeps(const TextLines&, char) noexcept { return true; }
bool Keeps(const ReportStream& report, char first) noexcept { return report.Keeps(first); }

// The run writes its lines as texts, or as pieces that a line joins: a
// TextLines keeps a string of each, a ReportStream writes each into its
// batch.
void AddLine(TextLines& report, std::string_view line) { report.Add(std::string(line)); }
void AddLine(ReportStream& report, std::string_view line) { report.Add(line); }

void AddLine(TextLines& report, std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::string line;
    line.reserve(size);
    for (const std::string_view piece : pieces) line.append(piece);
    report.Add(std::move(line));
}
void AddLine(ReportStream& report, std::initializer_list<std::string_view> pieces) { report.Add(pieces); }

// A line that Keeps refused: a ReportStream writes it empty. A TextLines
// refuses none.
void AddRefusedLine(TextLines&) {}
void AddRefusedLine(ReportStream& report) { report.AddRefused(); }

// Inserts a line two lines above the end of the report, above the running
// lines of the record whose date is being read. While the report holds
// fewer than two lines the index is negative and nothing is inserted.
void InsertAboveLastTwo(TextLines& report, std::string_view line) {
    if (report.Count() >= 2) report.Insert(report.Count() - 2, std::string(line));
}
void InsertAboveLastTwo(ReportStream& report, std::string_view line) {
    report.Insert(report.Count() - 2, line);
}

// The fields hold the low 16 bits of the value read.
std::uint16_t Low16(std::int32_t value) noexcept {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// ---------------------------------------------------------------------------
// Reading a line.

// One source line read into the state and the report.
template <class Report>
class LineReader {
public:
    LineReader(ReportState& state, Report& report, const NumberFormat& format, RunSink* sink,
               ReadingListener* notes, RecordCollector* records) noexcept
        : state_(state),
          report_(report),
          format_(format),
          sink_(sink),
          notes_(notes),
          records_(records) {}

    // Gives whether the line is a record line: it holds a date, sales total
    // or returns total marker.
    bool Read(std::string_view line) {
        // The three tests run in a fixed order on one working text, each on
        // the text as the test before left it: a date line leaves its date
        // text, a sales total what follows its marker's length.
        std::string_view working = line;
        Markers found;
        if (notes_ == nullptr) {
            found = FindMarkers(working);
        } else {
            const PlacedMarkers placed = FindMarkers<true>(working);
            found = placed;
            if (found.Any()) notes_->Markers(placed.places);
        }
        const bool record = found.Any();

        if (found.date) {
            working = AfterMarker(working, MarkDate.Size());
            Date(working);
            // Rare: the date text holds a total marker as well.
            found = FindMarkers(working);
        }
        if (found.sales) {
            working = AfterMarker(working, MarkSalesTotal.Size());
            Total(LineKind::SalesTotal, working, state_.LastSales, state_.GrandSales, state_.MonthSales,
                  SalesRunningLabel.View());
            // The returns test sees what the sales test left. It is part of
            // the line, so it can hold a returns marker only if the line did.
            if (found.returns) found.returns = FindMarkers(working).returns;
        }
        if (found.returns) {
            working = AfterMarker(working, MarkReturnsTotal.Size());
            Total(LineKind::ReturnsTotal, working, state_.LastReturns, state_.GrandReturns,
                  state_.MonthReturns, ReturnsRunningLabel.View());
        }
        return record;
    }

private:
    // A date line: the date goes above the record's two running lines, and
    // when the month or the year differs from the one being collected, the
    // month just closed is summarised first.
    void Date(std::string_view dateText) {
        if (notes_ != nullptr) notes_->DateText(dateText);
        const DateRead date = ReadDate(dateText);
        const bool closes = ClosesMonth(date);
        if (notes_ != nullptr) NoteDate(dateText, date, closes);
        if (closes) {
            CloseMonth(dateText, date.month);
        } else {
            InsertAboveLastTwo(report_, dateText);
        }
        if (records_ != nullptr) records_->Date(dateText);
        state_.CurYear = Low16(date.year);
    }

    // The month and the year of a date line, as read, and what the state
    // held before the line.
    struct DateRead {
        std::int32_t month = 0;
        std::int32_t year = 0;
        std::uint16_t yearBefore = 0;
        bool monthWasSet = false;  // a month was being collected
    };

    // Reads both numbers of the date (the day and the separators are not
    // read) before anything of the report changes, so a bad date leaves the
    // report and the state as they were. The year comes first while it is
    // still unset (it decides which error a wholly bad date gives), and is
    // stored then; a month that is unset (never read, or read as 0) is set
    // afresh, and closes no month, whatever the year.
    DateRead ReadDate(std::string_view dateText) {
        const std::string_view monthText = DateMonthText(dateText);
        const std::string_view yearText = DateYearText(dateText);
        DateRead date;
        date.yearBefore = state_.CurYear;
        if (state_.CurYear == 0) {
            date.year = TextToInteger(yearText);
            date.month = TextToInteger(monthText);
            state_.CurYear = Low16(date.year);
        } else {
            date.month = TextToInteger(monthText);
            date.year = TextToInteger(yearText);
        }
        date.monthWasSet = state_.CurMonth != 0;
        if (!date.monthWasSet) state_.CurMonth = Low16(date.month);
        return date;
    }

    // The month read is compared with the stored 16-bit field as it is, so a
    // negative month never equals it; the year is compared as it would be
    // stored, so a year that reads as the stored one is the same year.
    bool ClosesMonth(const DateRead& date) const noexcept {
        const bool sameMonth = date.month == state_.CurMonth;
        const bool sameYear = !date.monthWasSet || Low16(date.year) == state_.CurYear;
        return !(sameMonth && sameYear);
    }

    // Tells the listener of the date with the state as it was before the line.
    void NoteDate(std::string_view dateText, const DateRead& date, bool closes) {
        ReportState before = state_;
        before.CurYear = date.yearBefore;
        if (!date.monthWasSet) before.CurMonth = 0;
        notes_->Date(dateText, date.month, date.year, before, closes);
    }

    // The month has changed. The totals of this record were already added
    // to the month sums and are the last ones read, so the month just closed
    // is the sums less them, and the new month opens with them. Its summary
    // and the date go above the record's two running lines.
    void CloseMonth(std::string_view dateText, std::int32_t month) {
        ReportState& state = state_;
        const MonthSummary closed{state.CurYear, MonthNumber(state.CurMonth), state.MonthSales - state.LastSales,
                                  state.MonthReturns - state.LastReturns};
        std::string salesSummary = SummaryLine(SummaryPlace::InRun, SummaryOf::Sales, state.CurMonth, closed.Year,
                                               SumText(closed.Sales));
        std::string returnsSummary = SummaryLine(SummaryPlace::InRun, SummaryOf::Returns, state.CurMonth,
                                                 closed.Year, SumText(closed.Returns));
        state.MonthSales = state.LastSales;
        state.MonthReturns = state.LastReturns;
        state.CurMonth = Low16(month);

        const auto before = report_.Count();
        InsertAboveLastTwo(report_, MonthSeparator);
        InsertAboveLastTwo(report_, salesSummary);
        InsertAboveLastTwo(report_, returnsSummary);
        InsertAboveLastTwo(report_, Spacer);
        InsertAboveLastTwo(report_, dateText);
        // A block the report could not take sums up no month: its records
        // wait for the next one.
        if (report_.Count() != before) {
            if (records_ != nullptr) records_->MonthClosed(closed.Year, closed.Month);
            if (sink_ != nullptr) sink_->Month(closed);
        }
    }

    // A total line: the value is added to the sums and its running line, with
    // the grand total after the addition, is appended. A value or a sum out
    // of range throws before the running line is written.
    void Total(LineKind kind, std::string_view totalText, Amount& last, Amount& grand, Amount& month,
               std::string_view label) {
        // The account of what the reading dropped is built only for a listener.
        Amount value;
        if (notes_ == nullptr) {
            value = ReadTotal(totalText, format_);
        } else {
            const TotalReading reading = ReadTotalWithAccount(totalText, format_);
            notes_->Total(kind, totalText, reading);
            value = reading.Value;
        }
        last = value;
        grand += value;
        month += value;
        if (records_ != nullptr) records_->Total(kind, value);
        // The running line, "<total text><label><grand total>", is written
        // for every total of the source. A report that keeps only some lines
        // takes the others empty, without their being built.
        const char first = totalText.empty() ? label.front() : totalText.front();
        if (!Keeps(report_, first)) {
            AddRefusedLine(report_);
            return;
        }
        // AmountToText of the grand total, written into a buffer on the
        // stack instead of a string of its own for every line.
        AmountTextBuffer buffer;
        AddLine(report_, {totalText, label, AmountText(grand, format_, buffer)});
    }

    ReportState& state_;
    Report& report_;
    const NumberFormat& format_;
    RunSink* sink_;
    ReadingListener* notes_;
    RecordCollector* records_;
};

}  // namespace

template <class Report>
bool ProcessReportLine(ReportState& state, std::string_view line, Report& report, const NumberFormat& format,
                       const LineListeners& listeners) {
    return LineReader<Report>(state, report, format, listeners.Sink, listeners.Notes, listeners.Records).Read(line);
}

template bool ProcessReportLine(ReportState&, std::string_view, TextLines&, const NumberFormat&, const LineListeners&);
template bool ProcessReportLine(ReportState&, std::string_view, ReportStream&, const NumberFormat&,
                                const LineListeners&);

void ProcessReportLine(ReportState& state, std::string_view line, TextLines& report,
                       const NumberFormat& format) {
    ProcessReportLine(state, line, report, format, LineListeners{});
}

// The amount is written with a point whatever the user's mark: FormatSum2
// takes only "." or "," for the mark, and would keep any other one among
// the integer digits.
std::string SumText(Amount value) {
    return FormatSum2(AmountToText(value, NumberFormat{'.'}));
}

template <class Report>
ReportRun<Report>::ReportRun(Report& report, const NumberFormat& format, RunSink* sink, ReadingListener* notes)
    : report_(report), format_(format), sink_(sink), notes_(notes) {}

template <class Report>
void ReportRun<Report>::TellRecords() {
    KKM_CHECK(sink_ != nullptr, "ReportRun::TellRecords: records need a sink");
    records_ = std::make_unique<RecordCollector>(*sink_);
}

template <class Report>
bool ReportRun<Report>::Read(std::string_view line) {
    if (records_) records_->NextLine();
    if (!ProcessReportLine(state_, line, report_, format_, {sink_, notes_, records_.get()})) return false;
    ++recordLines_;
    return true;
}

// The last month is closed with its sums whole: no totals of a following
// month were added to them.
template <class Report>
ReportTotals ReportRun<Report>::Close() {
    const MonthSummary last{state_.CurYear, MonthNumber(state_.CurMonth), state_.MonthSales, state_.MonthReturns};
    AddLine(report_, ClosingSeparator);
    AddLine(report_, SummaryLine(SummaryPlace::Closing, SummaryOf::Sales, state_.CurMonth, last.Year,
                                 SumText(last.Sales)));
    AddLine(report_, SummaryLine(SummaryPlace::Closing, SummaryOf::Returns, state_.CurMonth, last.Year,
                                 SumText(last.Returns)));
    AddLine(report_, Spacer);
    if (records_) records_->End(last.Year, last.Month);
    if (sink_ != nullptr) sink_->Month(last);
    return ReportTotals{SumText(state_.GrandSales), SumText(state_.GrandReturns)};
}

template class ReportRun<TextLines>;
template class ReportRun<ReportStream>;

void BriefByMonths(TextLines& report) {
    std::erase_if(report.Items(), [](const std::string& line) { return !IsMonthSummaryLine(line); });
}

}  // namespace kkm
