// The sales report: reading a cash-register report line by line, the full
// run with its closing summary, and the brief view of the month lines. What
// a run gives besides its report is in RunRecords.h, the layout of the
// lines it reads and writes in ReportLines.h.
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
#include "RunRecords.h"
#include "fmKKM.h"
#include "TextLines.h"

namespace kkm {

class ReportCheck;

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
