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

// One quarter of a year: 1..4, or 0 for the months that are no calendar
// month (00, 13, ...), so that the quarters of a year still add up to it.
struct QuarterTotal {
    std::uint16_t Year = 0;
    std::uint16_t Quarter = 0;
    Amount Sales;
    Amount Returns;

    friend bool operator==(const QuarterTotal&, const QuarterTotal&) = default;
};

struct YearTotal {
    std::uint16_t Year = 0;
    Amount Sales;
    Amount Returns;

    friend bool operator==(const YearTotal&, const YearTotal&) = default;
};

// The quarter of a month row: the calendar quarter of months 1..12 (the
// period listing's rule), 0 for any other month number.
std::uint16_t QuarterOfMonth(std::uint16_t month) noexcept;

// Sums of the shown month figures (ShownAmount) by quarter and by year, in
// calendar order. Every month row counts, a month met twice twice. Throws
// KkmError when a sum leaves the Amount range.
std::vector<QuarterTotal> QuarterTotals(std::span<const MonthSummary> months);
std::vector<YearTotal> YearTotals(std::span<const MonthSummary> months);

}  // namespace kkm
