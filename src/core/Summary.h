// The summary layout: month lines headed by month names, and two columns.
#pragma once

#include <cstdint>
#include <string_view>

#include "TextLines.h"

namespace kkm {

// Width of a two-column row: the right line ends in this column.
inline constexpr int SummaryRowWidth = 85;

// Appends the line with its 12-character head "Месяц MM год" replaced by
// the month's name, read as ReadSummaryLine reads any line; lines shorter
// than 8 characters add nothing. Throws KkmError when characters 7 and 8
// are not an integer.
void NameMonthLine(std::string_view line, TextLines& summary);

// Clears the summary, then names every report line in order. An error ends
// the pass, with the report line (counted from 1) added; the lines named
// before it stay.
void NameMonths(const TextLines& report, TextLines& summary);

// The rows of the summary laid out in pairs, one row each: the first line
// at the left, the second right-aligned to column 85 (not shown when it does
// not fit beside the first; a first line that already reaches column 85 is
// the row alone).
TextLines LayOutTwoColumns(const TextLines& summary);

}  // namespace kkm
