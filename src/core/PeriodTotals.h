// Quarter and year sums of a report's month rows, as a bookkeeper adds them
// up from the month table she sees.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Amount.h"
#include "Report.h"

namespace kkm {

// The amount as the month table shows it: cut (never rounded) to whole
// kopecks, towards zero, as SumText writes it.
Amount ShownAmount(Amount value) noexcept;

// The periods a month table is given by.
enum class TableGrain { Month, Quarter, Year };

// The rows of the month table at its grain: the report's months as they
// are; or the sums of their shown figures (ShownAmount) by quarter (Number
// 1..4, and 0 for the months that are no calendar month, so that the
// quarters of a year still add up to it) or by year (Number 0), in calendar
// order. Every month row counts, a month met twice twice. Throws KkmError
// when a sum leaves the Amount range.
std::vector<PeriodRow> PeriodRows(std::span<const PeriodRow> months, TableGrain by);

}  // namespace kkm
