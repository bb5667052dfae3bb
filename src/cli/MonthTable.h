// The month sums of a report as a table for spreadsheets and scripts.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"
#include "Report.h"

namespace kkm::cli {

// Every month summary of a report, in report order, and its grand totals.
struct MonthTable {
    std::vector<MonthSummary> Months;
    ReportTotals Totals;
};

// CSV (RFC 4180 quoting), each line followed by "\n": the header
// "year,month,sales,returns", then one row per month, the sums as the month
// summaries write them. By quarter: "year,quarter,sales,returns" and a row
// per quarter; by year: "year,sales,returns" and a row per year, in
// calendar order, each the sum of its months' figures (PeriodTotals.h).
// Windows-1251 text.
std::string MonthTableCsv(const MonthTable& table, TableGrain by = TableGrain::Month);

// One JSON object, followed by "\n":
// {"months":[{"year":2008,"month":1,"sales":"2734.50","returns":"100.00"},...],
//  "totals":{"sales":"4734.75","returns":"100.00"}}
// By quarter the list is "quarters" of {"year":2008,"quarter":1,...}, by
// year "years" of {"year":2008,...}, each row closed by "months" (the
// calendar months of it that the report holds; a quarter 0 its rows) and
// "partial" (true for a quarter or a year the report covers in part):
// {...,"returns":"2.25","months":1,"partial":true}. The totals stay the
// report's. The CSV has neither: scripts read its fields by position.
// Amounts are strings, so that no reader loses a digit. Every character
// beyond ASCII is written as a \u escape, so the text is ASCII (and so the
// same in any output encoding).
std::string MonthTableJson(const MonthTable& table, TableGrain by = TableGrain::Month);

}  // namespace kkm::cli
