// The month sums of a report as a table for spreadsheets and scripts.
#pragma once

#include <string>
#include <vector>

#include "NumberText.h"
#include "Report.h"

namespace kkm::cli {

// Every month summary of a report, in report order, and its grand totals.
struct MonthTable {
    std::vector<MonthSummary> Months;
    ReportTotals Totals;
};

// CSV (RFC 4180 quoting), each line followed by "\n": the header
// "year,month,sales,returns", then one row per month, the sums as the month
// summaries write them. Windows-1251 text.
std::string MonthTableCsv(const MonthTable& table, const NumberFormat& format);

// One JSON object, followed by "\n":
// {"months":[{"year":2008,"month":1,"sales":"2734.50","returns":"100.00"},...],
//  "totals":{"sales":"4734.75","returns":"100.00"}}
// Amounts are strings, so that no reader loses a digit. Every character
// beyond ASCII is written as a \u escape, so the text is ASCII (and so the
// same in any output encoding).
std::string MonthTableJson(const MonthTable& table, const NumberFormat& format);

}  // namespace kkm::cli
