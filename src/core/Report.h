// The sales report: reading a cash-register report line by line, the full
// run with its closing summary, and the brief view of the month lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Amount.h"
#include "Cp1251.h"
#include "Error.h"
#include "NumberText.h"
#include "ReportLines.h"
#include "ReportStream.h"
#include "fmKKM.h"
#include "TextLines.h"

namespace kkm {

class ReportCheck;

// Markers of the three kinds of source line that matter.
inline constexpr Cp1251Literal MarkDate{"Дата:"};
inline constexpr Cp1251Literal MarkSalesTotal{"Итог продаж:"};
inline constexpr Cp1251Literal MarkReturnsTotal{"Итог возвратов продаж:"};

// Accumulators of one report run.
struct ReportState {
    Amount GrandSales;
    Amount GrandReturns;
    Amount MonthSales;
    Amount LastSales;
    Amount MonthReturns;
    Amount LastReturns;
    std::uint16_t CurYear = 0;   // 0: not yet set
    std::uint16_t CurMonth = 0;  // 0: not yet set

    friend bool operator==(const ReportState&, const ReportState&) = default;
};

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

// What the reading of a line took, told as it takes it, for whoever wants
// to know what the reading dropped, cut or assumed (kkm-report check). The
// reading is the one the report views use: they pass no listener and pay a
// pointer test per marker line.
class ReadingListener {
public:
    virtual ~ReadingListener() = default;

    // A line that holds at least one marker, before anything of it is read.
    virtual void Markers(const MarkerPlaces& places) = 0;

    // A date line's date text, before its numbers are read (a number that
    // cannot be read stops the run right after).
    virtual void DateText(std::string_view dateText) = 0;

    // A total as read: the text after its marker, trimmed, and its reading
    // (the value it counts and what the reading dropped, cut or assumed).
    // Told before the value is added.
    virtual void Total(LineKind kind, std::string_view text, const TotalReading& reading) = 0;

    // A date as read: the date text, the month and the year read from it,
    // the state as the line found it, and whether the line closed the month
    // being collected (a summary block). Told once both numbers are read.
    virtual void Date(std::string_view dateText, std::int32_t month, std::int32_t year,
                      const ReportState& before, bool closesMonth) = 0;
};

// Reads one source line: a date line inserts the date (and, when the month
// or the year changes, the summary block of the month just closed) two
// lines above the end of the report; a total line adds to the sums and
// appends its running line. Throws KkmError on a date whose month or year
// is not an integer, or a total or sum outside the Amount range.
void ProcessReportLine(ReportState& state, std::string_view line, TextLines& report,
                       const NumberFormat& format);

// The sum text of an amount, as the month summaries, the grand-total fields
// and the month table show it: a point and exactly two decimals, further
// ones cut off, whatever decimal mark the running lines are written with.
std::string SumText(Amount value);

// One period of a report with its sums: a month as the report sums it up,
// in a summary block the report took or in the closing summary (Number: the
// month as its date line reads, a calendar month or not), or a quarter or
// a year of the month table (PeriodTotals.h).
struct PeriodRow {
    std::uint16_t Year = 0;
    std::uint16_t Number = 0;
    Amount Sales;
    Amount Returns;

    friend bool operator==(const PeriodRow&, const PeriodRow&) = default;
};
using MonthSummary = PeriodRow;

// One record of the report: the totals read since the record before it,
// closed by a date line, or the totals the report ends with when no date
// line follows them.
struct RecordSummary {
    std::string DateText;  // the date line's date, after the marker, trimmed
    bool Dated = false;    // closed by a date line; else DateText is empty
    // The line that closes the record, counted from 1 over every line the
    // run read: its date line, or the last of its totals when no date line
    // follows them.
    std::size_t Line = 0;
    Amount Sales;    // the sum of its sales totals
    Amount Returns;  // the sum of its returns totals
    // The month summary that sums its totals up.
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;

    friend bool operator==(const RecordSummary&, const RecordSummary&) = default;
};

// What a run tells as it reads: the month summaries its report takes, in
// report order, and, when asked for (ReportRun::TellRecords), its records.
// Both do nothing unless overridden.
class RunSink {
public:
    virtual ~RunSink() = default;
    virtual void Month(const MonthSummary&) {}
    virtual void Record(RecordSummary&&) {}
};

// The records of a run, each held until the month summary that sums it up
// is known. A month summary sums up the records closed since the summary
// before it, but not the record whose date closes the month: its totals
// were read last and open the next month. A date line that sets a month
// afresh (the first one, or one after a month 00) closes no month, so its
// records wait for the next summary. Held are the records of one month.
class RecordCollector {
public:
    explicit RecordCollector(RunSink& sink) : sink_(sink) {}

    // The next line of the run is being read.
    void NextLine() noexcept { ++line_; }
    // A total of the open record, as read.
    void Total(LineKind kind, Amount value);
    // A date line: it closes the open record.
    void Date(std::string_view dateText);
    // The month summary the report took: the records held are told with it.
    void MonthClosed(std::uint16_t year, std::uint16_t month);
    // The end of the run, with its last month: totals that no date line
    // followed are a record of their own, and every record held is told.
    void End(std::uint16_t year, std::uint16_t month);

private:
    RunSink& sink_;
    std::vector<RecordSummary> held_;
    RecordSummary open_;
    bool openHasTotals_ = false;
    std::size_t line_ = 0;
};

// Whoever listens to the reading of a line in a run; none for a line read
// on its own.
struct LineListeners {
    RunSink* Sink = nullptr;             // the month summaries the report takes
    ReadingListener* Notes = nullptr;    // what the reading took (the check)
    RecordCollector* Records = nullptr;  // the records
};

// ProcessReportLine as a run reads each line: into a TextLines or a
// ReportStream, with its listeners. Gives whether the line is a record line
// (it holds a date, sales total or returns total marker).
template <class Report>
bool ProcessReportLine(ReportState& state, std::string_view line, Report& report, const NumberFormat& format,
                       const LineListeners& listeners);

// The texts of the two grand-total fields.
struct ReportTotals {
    std::string Sales;
    std::string Returns;
};

// A full run fed one source line at a time: the state starts at zero, every
// line is read into the report, and the close appends the closing summary
// of the last month. `Report` is a TextLines or a ReportStream; the run only
// counts its lines, appends, and inserts above the last two. `sink`, when
// given, hears of every month summary the report takes, in report order.
// A report session (ReportSession.h) drives it for both front ends.
template <class Report>
class ReportRun {
public:
    // `sink` and `notes` (what the reading of every line took), when given,
    // must outlive the run.
    ReportRun(Report& report, const NumberFormat& format, RunSink* sink = nullptr,
              ReadingListener* notes = nullptr);

    // Tells the sink of every record the run reads, in report order, each
    // with the month that sums it up (RecordCollector): so a record is told
    // once its month is closed, the last ones by Close, and the records of
    // a month come just before its summary is told. Set before the first
    // line; needs a sink.
    void TellRecords();

    // Reads one source line (ProcessReportLine): throws its errors, and the
    // run then stops there. Gives whether the line is a record line
    // (Records).
    bool Read(std::string_view line);

    // Appends the closing summary and gives the grand totals' texts.
    ReportTotals Close();

    const ReportState& State() const noexcept { return state_; }

    // The record lines read so far: lines that hold a date, sales total or
    // returns total marker.
    std::size_t Records() const noexcept { return recordLines_; }

private:
    ReportState state_;
    std::size_t recordLines_ = 0;
    Report& report_;
    NumberFormat format_;
    RunSink* sink_;
    ReadingListener* notes_;
    std::unique_ptr<RecordCollector> records_;
};

extern template bool ProcessReportLine(ReportState&, std::string_view, TextLines&, const NumberFormat&,
                                       const LineListeners&);
extern template bool ProcessReportLine(ReportState&, std::string_view, ReportStream&, const NumberFormat&,
                                       const LineListeners&);
extern template class ReportRun<TextLines>;
extern template class ReportRun<ReportStream>;

// What a completed full run leaves besides its report.
struct ReportResult {
    ReportState State;
    ReportTotals Totals;
};

// Deletes every line that IsMonthSummaryLine does not keep.
void BriefByMonths(TextLines& report);

}  // namespace kkm
