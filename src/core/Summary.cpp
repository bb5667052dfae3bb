#include "Summary.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "Cp1251.h"
#include "NumberText.h"
#include "fmKKM.h"

namespace kkm {

namespace {

inline constexpr Cp1251Literal January{"Январь"};
inline constexpr Cp1251Literal February{"Февраль"};
inline constexpr Cp1251Literal March{"Март"};
inline constexpr Cp1251Literal April{"Апрель"};
inline constexpr Cp1251Literal May{"Май"};
inline constexpr Cp1251Literal June{"Июнь"};
inline constexpr Cp1251Literal July{"Июль"};
inline constexpr Cp1251Literal August{"Август"};
inline constexpr Cp1251Literal September{"Сентябрь"};
inline constexpr Cp1251Literal October{"Октябрь"};
inline constexpr Cp1251Literal November{"Ноябрь"};
inline constexpr Cp1251Literal December{"Декабрь"};

inline constexpr std::array<std::string_view, 12> MonthNames{
    January.View(), February.View(), March.View(),     April.View(),
    May.View(),     June.View(),     July.View(),      August.View(),
    September.View(), October.View(), November.View(), December.View(),
};

// A summary line begins with "Месяц MM год" (or "Год"): the month number in
// characters 7 and 8, and 12 characters in all that the name replaces.
constexpr std::size_t MonthDigitsAt = 6;
constexpr std::size_t MonthDigitsCount = 2;
constexpr std::size_t HeadLength = 12;

}  // namespace

std::string_view MonthName(std::int32_t month) noexcept {
    if (month < 1 || month > 12) return {};
    return MonthNames[static_cast<std::size_t>(month - 1)];
}

void NameMonthLine(std::string_view line, TextLines& summary) {
    if (line.size() < MonthDigitsAt + MonthDigitsCount) return;

    // Whatever TextToInteger accepts is a month number here, leading blank,
    // sign and hexadecimal prefix included; anything else stops the pass.
    const std::string_view name =
        MonthName(TextToInteger(line.substr(MonthDigitsAt, MonthDigitsCount)));
    const std::string_view rest = line.size() > HeadLength ? line.substr(HeadLength) : "";

    std::string named;
    named.reserve(name.size() + rest.size());
    named.append(name).append(rest);
    summary.Add(std::move(named));
}

void NameMonths(const TextLines& report, TextLines& summary) {
    summary.Clear();
    summary.Items().reserve(report.Items().size());
    for (const std::string& line : report.Items()) NameMonthLine(line, summary);
}

void LayOutTwoColumns(TextLines& summary, TextLines& scratch) {
    scratch.Clear();
    const auto& lines = summary.Items();
    const std::size_t count = lines.size();
    scratch.Items().reserve((count + 1) / 2);

    constexpr auto RowWidth = static_cast<std::size_t>(SummaryRowWidth);
    for (std::size_t i = 0; i < count; i += 2) {
        const std::string_view left = lines[i];
        const std::string_view right = i + 1 < count ? std::string_view(lines[i + 1]) : "";

        // The right line ends in column 85. A left line that already reaches
        // that column leaves no field at all, so the row is the left line.
        const std::size_t width = left.size() < RowWidth ? RowWidth - left.size() : 0;

        std::string row;
        row.reserve(left.size() + width);
        row.append(left).append(PadLeftStr(right, ' ', static_cast<std::uint8_t>(width)));
        scratch.Add(std::move(row));
    }

    // The scratch keeps its rows; the summary takes a copy of them.
    summary.Items() = scratch.Items();
}

}  // namespace kkm
