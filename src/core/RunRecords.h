// What a report run gives besides its report: the month summaries it takes
// and its records, told to a RunSink as the run reads (Report.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Amount.h"
#include "MonthNumber.h"
#include "ReportLines.h"

namespace kkm {

// A month as the report sums it up, in a summary block the report took or
// in the closing summary: its month as its date line reads, a calendar
// month or not.
struct MonthSummary {
    std::uint16_t Year = 0;
    MonthNumber Month;
    Amount Sales;
    Amount Returns;

    friend bool operator==(const MonthSummary&, const MonthSummary&) = default;
};

// One row of the month table (PeriodTotals.h) with its sums: a month
// (Number: its number as read), a quarter (1 to 4, 0 for the months that
// are none) or a year (Number 0).
struct PeriodRow {
    std::uint16_t Year = 0;
    std::uint16_t Number = 0;
    Amount Sales;
    Amount Returns;

    friend bool operator==(const PeriodRow&, const PeriodRow&) = default;
};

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
    MonthNumber Month;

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
    void MonthClosed(std::uint16_t year, MonthNumber month);
    // The end of the run, with its last month: totals that no date line
    // followed are a record of their own, and every record held is told.
    void End(std::uint16_t year, MonthNumber month);

private:
    RunSink& sink_;
    std::vector<RecordSummary> held_;
    RecordSummary open_;
    bool openHasTotals_ = false;
    std::size_t line_ = 0;
};

}  // namespace kkm
