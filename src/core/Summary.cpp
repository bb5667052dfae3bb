#include "Summary.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "Cp1251.h"
#include "Error.h"
#include "NumberText.h"
#include "ReportLines.h"
#include "fmKKM.h"

namespace kkm {

namespace {

// The twelve names, January first, in one text split at its blanks.
inline constexpr Cp1251Literal MonthNameList{
    "Январь Февраль Март Апрель Май Июнь Июль Август Сентябрь Октябрь Ноябрь Декабрь"};

constexpr std::array<std::string_view, 12> SplitMonthNames() {
    std::array<std::string_view, 12> names{};
    const std::string_view list = MonthNameList.View();
    std::size_t begin = 0;
    for (std::string_view& name : names) {
        std::size_t end = list.find(' ', begin);
        if (end == std::string_view::npos) end = list.size();
        name = list.substr(begin, end - begin);
        begin = end + 1;
    }
    return names;
}
inline constexpr std::array<std::string_view, 12> MonthNames = SplitMonthNames();
static_assert(MonthNames[11].size() == 7 && MonthNames[0].size() == 6);

// One row: the left line, then the right one right-aligned so that it ends
// in column 85.
std::string TwoColumnRow(std::string_view left, std::string_view right) {
    // A left line that already reaches column 85 leaves no field at all.
    constexpr auto RowWidth = static_cast<std::size_t>(SummaryRowWidth);
    const std::size_t width = left.size() < RowWidth ? RowWidth - left.size() : 0;
    std::string row;
    row.reserve(left.size() + width);
    row.append(left).append(PadLeftStr(right, ' ', static_cast<std::uint8_t>(width)));
    return row;
}

}  // namespace

std::string_view MonthName(std::int32_t month) noexcept {
    if (month < 1 || month > 12) return {};
    return MonthNames[static_cast<std::size_t>(month - 1)];
}

void NameMonthLine(std::string_view line, TextLines& summary) {
    const std::optional<SummaryParts> parts = ReadSummaryLine(line);
    if (!parts) return;

    // Whatever TextToInteger accepts is a month number here, leading blank,
    // sign and hexadecimal prefix included; anything else stops the pass.
    const std::string_view name = MonthName(TextToInteger(parts->MonthText));

    std::string named;
    named.reserve(name.size() + parts->Rest.size());
    named.append(name).append(parts->Rest);
    summary.Add(std::move(named));
}

void NameMonths(const TextLines& report, TextLines& summary) {
    summary.Clear();
    summary.Items().reserve(report.Items().size());
    const auto& lines = report.Items();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            NameMonthLine(lines[i], summary);
        } catch (KkmError& error) {
            error.AtLine(i + 1);
            throw;
        }
    }
}

TextLines LayOutTwoColumns(const TextLines& summary) {
    const auto& lines = summary.Items();
    const std::size_t count = lines.size();
    TextLines rows;
    rows.Items().reserve((count + 1) / 2);
    for (std::size_t i = 0; i < count; i += 2) {
        rows.Add(TwoColumnRow(lines[i], i + 1 < count ? std::string_view(lines[i + 1]) : ""));
    }
    return rows;
}

}  // namespace kkm
