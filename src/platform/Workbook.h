// The month table of a report as an Excel workbook (.xlsx), with its
// quarters and years and a chart, for the spreadsheet and the accounting
// program.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

namespace kkm {

// The bytes of a workbook of three sheets, "Месяцы" (the month rows in
// report order), "Кварталы" and "Годы" (PeriodTotals.h): a header row,
// amounts as numbers of whole kopecks in a thousands-grouped two-decimal
// format, Выручка = sales less returns, a totals row of SUM formulas with
// their values stored, the header row frozen, and on the month sheet a
// column chart of sales and returns by month. The figures are the ones the
// month table shows (ShownAmount). Throws KkmError when the workbook cannot
// be made (no room for its temporary files, a sum beyond the Amount range).
// Its creation time is now, or SOURCE_DATE_EPOCH when that is set.
std::string WorkbookBytes(const std::vector<MonthSummary>& months);

// The sheet names, UTF-8.
inline constexpr const char* MonthSheetName = "Месяцы";
inline constexpr const char* QuarterSheetName = "Кварталы";
inline constexpr const char* YearSheetName = "Годы";

}  // namespace kkm
