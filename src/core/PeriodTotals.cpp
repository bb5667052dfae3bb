#include "PeriodTotals.h"

#include <map>
#include <utility>

#include "Periods.h"

namespace kkm {

namespace {

constexpr std::int64_t UnitsPerKopeck = Amount::UnitsPerOne / 100;

// Adds the month's shown figures to the row of `key`, made on first use.
template <class Key, class Row, class MakeRow>
void AddTo(std::map<Key, Row>& rows, const Key& key, const MonthSummary& month, MakeRow&& makeRow) {
    auto [at, added] = rows.try_emplace(key, Row{});
    if (added) at->second = makeRow();
    at->second.Sales += ShownAmount(month.Sales);
    at->second.Returns += ShownAmount(month.Returns);
}

template <class Key, class Row>
std::vector<Row> InOrder(std::map<Key, Row>&& rows) {
    std::vector<Row> ordered;
    ordered.reserve(rows.size());
    for (auto& [key, row] : rows) ordered.push_back(std::move(row));
    return ordered;
}

}  // namespace

// Integer division cuts towards zero, as the text of the sum does.
Amount ShownAmount(Amount value) noexcept {
    return Amount::FromUnits(value.Units() / UnitsPerKopeck * UnitsPerKopeck);
}

std::uint16_t QuarterOfMonth(std::uint16_t month) noexcept {
    if (month < 1 || month > 12) return 0;
    return QuarterOf(CalendarDate{2000, month, 1});
}

std::vector<QuarterTotal> QuarterTotals(std::span<const MonthSummary> months) {
    std::map<std::pair<std::uint16_t, std::uint16_t>, QuarterTotal> rows;
    for (const MonthSummary& month : months) {
        const std::uint16_t quarter = QuarterOfMonth(month.Month);
        AddTo(rows, std::pair{month.Year, quarter}, month, [&] { return QuarterTotal{month.Year, quarter, {}, {}}; });
    }
    return InOrder(std::move(rows));
}

std::vector<YearTotal> YearTotals(std::span<const MonthSummary> months) {
    std::map<std::uint16_t, YearTotal> rows;
    for (const MonthSummary& month : months) {
        AddTo(rows, month.Year, month, [&] { return YearTotal{month.Year, {}, {}}; });
    }
    return InOrder(std::move(rows));
}

}  // namespace kkm
