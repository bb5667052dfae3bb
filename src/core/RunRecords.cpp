/*
 * Sums totals into an open record, holds it once a date line closes it, and hands the held records
 * to the sink when their month is known.
 */
#include "RunRecords.h"

#include <utility>

namespace kkm {

void RecordCollector::Total(LineKind kind, Amount value) {
    if (kind == LineKind::SalesTotal) {
        open_.Sales += value;
    } else {
        open_.Returns += value;
    }
    open_.Line = line_;
    openHasTotals_ = true;
}

// For a date that closes a month, MonthClosed must run first, or this record is told under the
// earlier month.
void RecordCollector::Date(std::string_view dateText) {
    open_.DateText.assign(dateText);
    open_.Dated = true;
    open_.Line = line_;
    held_.push_back(std::move(open_));
    open_ = RecordSummary{};
    openHasTotals_ = false;
}

void RecordCollector::MonthClosed(std::uint16_t year, MonthNumber month) {
    for (RecordSummary& record : held_) {
        record.Year = year;
        record.Month = month;
        sink_.Record(std::move(record));
    }
    held_.clear();
}

void RecordCollector::End(std::uint16_t year, MonthNumber month) {
    // With no totals since the last date line, no empty record is added.
    if (openHasTotals_) {
        held_.push_back(std::move(open_));
        open_ = RecordSummary{};
        openHasTotals_ = false;
    }
    MonthClosed(year, month);
}

}  // namespace kkm
