// Quarter and year sums of a report's month rows, as a bookkeeper adds them
// up from the month table she sees.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Amount.h"
#include "Report.h"

namespace kkm {

// The amount in whole kopecks, cut (never rounded) towards zero, as SumText
// writes it.
std::int64_t ShownKopecks(Amount value) noexcept;
// The amount as the month table shows it: its ShownKopecks.
Amount ShownAmount(Amount value) noexcept;

// The periods a month table is given by.
enum class TableGrain { Month, Quarter, Year };

// The rows of the month table at its grain: the report's months as they
// are; or the sums of their shown figures (ShownAmount) by quarter (Number
// 1..4, and 0 for the months that are no calendar month, so that the
// quarters of a year still add up to it) or by year (Number 0), in calendar
// order. Every month row counts, a month met twice twice. Throws KkmError
// when a sum leaves the Amount range.
std::vector<PeriodRow> PeriodRows(std::span<const MonthSummary> months, TableGrain by);

// A row of the month table with how much of its period the report covers.
// Months: for a quarter or a year, the distinct calendar months of it that
// have a row (a month met twice counts once); for quarter 0, the months that
// are no calendar month, its row count; for a month, 1. Partial: a quarter
// with fewer than three months, a year with fewer than twelve; never a month
// nor quarter 0.
struct PeriodSums {
    PeriodRow Row;
    std::uint16_t Months = 0;
    bool Partial = false;

    friend bool operator==(const PeriodSums&, const PeriodSums&) = default;
};

// PeriodRows with each row's cover, in the same order.
std::vector<PeriodSums> PeriodSumsOf(std::span<const MonthSummary> months, TableGrain by);

}  // namespace kkm
