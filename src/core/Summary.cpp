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
#include "MonthNumber.h"
#include "fmKKM.h"

namespace kkm {

namespace {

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

void NameMonthLine(std::string_view line, TextLines& summary) {
    const std::optional<SummaryParts> parts = ReadSummaryLine(line);
    if (!parts) return;

    // Whatever TextToInteger accepts is a month number here, leading blank,
    // sign and hexadecimal prefix included; anything else stops the pass.
    const std::string_view name = MonthNumber(TextToInteger(parts->MonthText)).Name();

    std::string named;
    named.reserve(name.size() + parts->Rest.size());
    named.append(name).append(parts->Rest);
    summary.Add(std::move(named));
}

void NameMonths(const TextLines& report, TextLines& summary) {
    summary.Clear();
    summary.Items().reserve(report.Items().size());
    for (TextLines::Index i = 0; i < report.Count(); ++i) {
        try {
            NameMonthLine(report.Get(i), summary);
        } catch (KkmError& error) {
            error.AtLine(static_cast<std::size_t>(i) + 1);
            throw;
        }
    }
}

TextLines LayOutTwoColumns(const TextLines& summary) {
    const TextLines::Index count = summary.Count();
    TextLines rows;
    rows.Items().reserve(static_cast<std::size_t>(count + 1) / 2);
    // The right line of the last row of an odd count is past the end: Get
    // gives the empty text there.
    for (TextLines::Index i = 0; i < count; i += 2) rows.Add(TwoColumnRow(summary.Get(i), summary.Get(i + 1)));
    return rows;
}

}  // namespace kkm
