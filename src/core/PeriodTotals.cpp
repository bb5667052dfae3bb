/*
 * Groups month summaries into quarter or year rows through a map ordered by year and period
 * number, so the rows come out in calendar order whatever the input order. PeriodSumsOf takes its
 * rows from PeriodRows, then walks the same months again to measure cover, so both must build the
 * same key.
 */
#include "PeriodTotals.h"

#include <bit>
#include <map>
#include <utility>

#include "MonthNumber.h"

namespace kkm {

namespace {

constexpr std::int64_t UnitsPerKopeck = Amount::UnitsPerOne / 100;

}  // namespace

// Integer division cuts towards zero, as the text of the sum does.
std::int64_t ShownKopecks(Amount value) noexcept { return value.Units() / UnitsPerKopeck; }

Amount ShownAmount(Amount value) noexcept { return Amount::FromUnits(ShownKopecks(value) * UnitsPerKopeck); }

std::vector<PeriodRow> PeriodRows(std::span<const MonthSummary> months, TableGrain by) {
    std::vector<PeriodRow> ordered;
    // Month rows keep the input order and their uncut amounts.
    if (by == TableGrain::Month) {
        ordered.reserve(months.size());
        for (const MonthSummary& month : months) {
            ordered.push_back(PeriodRow{month.Year, static_cast<std::uint16_t>(month.Month.Number()), month.Sales,
                                        month.Returns});
        }
        return ordered;
    }
    std::map<std::pair<std::uint16_t, std::uint16_t>, PeriodRow> rows;
    for (const MonthSummary& month : months) {
        const std::uint16_t number = by == TableGrain::Quarter ? month.Month.Quarter() : 0;
        auto [at, added] = rows.try_emplace(std::pair{month.Year, number}, PeriodRow{month.Year, number, {}, {}});
        // Each month is cut before it is added: 1.239 twice gives 2.46, while cutting the full sum
        // 2.478 would give 2.47.
        at->second.Sales += ShownAmount(month.Sales);
        at->second.Returns += ShownAmount(month.Returns);
    }
    ordered.reserve(rows.size());
    for (auto& [key, row] : rows) ordered.push_back(row);
    return ordered;
}

std::vector<PeriodSums> PeriodSumsOf(std::span<const MonthSummary> months, TableGrain by) {
    std::vector<PeriodSums> sums;
    for (const PeriodRow& row : PeriodRows(months, by)) sums.push_back(PeriodSums{row, 0, false});
    if (by == TableGrain::Month) {
        for (PeriodSums& sum : sums) sum.Months = 1;
        return sums;
    }
    // Each period's calendar months as bits 1..12; quarter 0 counts rows.
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::pair<std::uint16_t, int>> cover;
    for (const MonthSummary& month : months) {
        const MonthNumber number = month.Month;
        const std::uint16_t period = by == TableGrain::Quarter ? number.Quarter() : 0;
        auto& [bits, rows] = cover[std::pair{month.Year, period}];
        // Setting a bit twice changes nothing, so months 1, 2 and 2 leave two bits: Months is 2
        // and the quarter is partial.
        if (number.ok()) bits = static_cast<std::uint16_t>(bits | (1u << number.Number()));
        ++rows;
    }
    for (PeriodSums& sum : sums) {
        // The key is present, since PeriodRows formed its rows from these same months.
        const auto& [bits, rows] = cover.at(std::pair{sum.Row.Year, sum.Row.Number});
        // Year rows also carry Number 0, so the grain is tested to tell them from quarter 0.
        const bool calendar = by == TableGrain::Year || sum.Row.Number != 0;
        sum.Months = calendar ? static_cast<std::uint16_t>(std::popcount(bits)) : static_cast<std::uint16_t>(rows);
        sum.Partial = calendar && sum.Months < (by == TableGrain::Quarter ? 3 : 12);
    }
    return sums;
}

}  // namespace kkm
