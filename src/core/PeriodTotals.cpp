#include "PeriodTotals.h"

#include <map>
#include <utility>

#include "MonthNumber.h"

namespace kkm {

namespace {

constexpr std::int64_t UnitsPerKopeck = Amount::UnitsPerOne / 100;

}  // namespace

// Integer division cuts towards zero, as the text of the sum does.
Amount ShownAmount(Amount value) noexcept {
    return Amount::FromUnits(value.Units() / UnitsPerKopeck * UnitsPerKopeck);
}

std::vector<PeriodRow> PeriodRows(std::span<const PeriodRow> months, TableGrain by) {
    if (by == TableGrain::Month) return {months.begin(), months.end()};
    std::map<std::pair<std::uint16_t, std::uint16_t>, PeriodRow> rows;
    for (const PeriodRow& month : months) {
        const std::uint16_t number = by == TableGrain::Quarter ? MonthNumber(month.Number).Quarter() : 0;
        auto [at, added] = rows.try_emplace(std::pair{month.Year, number}, PeriodRow{month.Year, number, {}, {}});
        at->second.Sales += ShownAmount(month.Sales);
        at->second.Returns += ShownAmount(month.Returns);
    }
    std::vector<PeriodRow> ordered;
    ordered.reserve(rows.size());
    for (auto& [key, row] : rows) ordered.push_back(row);
    return ordered;
}

}  // namespace kkm
