// The month table of a report as an Excel workbook (.xlsx), with its
// quarters, years and records and a chart, for the spreadsheet and the
// accounting program.
#pragma once

#include <QFileInfo>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Report.h"

namespace kkm {

// Where the workbook's temporary folders are made: TMPDIR as it is given
// (Qt's own answer is empty for a folder that does not exist, and the
// folder was then made in the root), or the system's folder for an unset or
// empty one.
QString WorkbookTemporaryBase();

// "Cannot make a temporary folder for the workbook in "<base>": <why>", in
// the user's language, Windows-1251.
std::string WorkbookFolderMessage(const QString& base, const QString& why);

// A source file of the report, as the workbook names it.
struct WorkbookSource {
    std::string Name;             // UTF-8: the file's name without its folder
    std::size_t LinesBefore = 0;  // the report's lines in the sources before it
};

// The name of the source at `path` as the workbook gives it
// (WorkbookSource::Name): the window and kkm-report both name a file so,
// so that the same report gives the same workbook in both. Inline: the
// workbook itself is a module of its own that kkm-report loads only to make
// one.
inline std::string WorkbookSourceName(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

// What a workbook is made of: the month summaries and the records of one
// full run (ReportRun), and the sources it read, in order. A record's line
// counts over the lines of every source; the source whose lines hold it
// gives its name and its own line.
struct WorkbookContent {
    std::span<const MonthSummary> Months;
    std::span<const RecordSummary> Records;
    std::span<const WorkbookSource> Sources;
};

// The most rows a sheet holds (Excel's limit), the header, the empty row
// and the total row among them.
inline constexpr std::uint32_t MaxSheetRows = 1048576;

// The bytes of the workbook:
// - the sheets "Месяцы" (the month rows in report order), "Кварталы" and
//   "Годы" (PeriodTotals.h), each one table of the same name: a header row
//   with filter buttons, banded rows, the amounts as numbers of whole
//   kopecks in a thousands-grouped two-decimal format (the figures the month
//   table shows, ShownAmount), Выручка a formula of the row's sales less its
//   returns; below the table, outside it and one empty row apart, a total
//   row "Итого" of SUBTOTAL sums that follow a filter. A quarter or a year
//   row tells the calendar months it holds ("Месяцев") and is marked
//   "неполный" when that is less than its whole (PeriodSumsOf).
//   Every formula has its value stored. A month is the date of its first day
//   (empty for a month that is no calendar month) beside its year and number;
//   the month sheet holds a column chart of sales by month and one of
//   returns below it, every month named, fixed in place whatever a filter
//   hides;
// - the records (RecordSummary), one row each, in tables "Записи",
//   "Записи_2", ... of at most `sheetRows` rows a sheet (at least 4): the
//   date and time as a date cell where they read as one (ReadDateTime),
//   otherwise the date's text (cut to what a cell holds); the sales and
//   returns as read; the year and month that sum them up; the source's name
//   and line; "Дата в отчете" narrow when no record needs it;
// - printed on A4 one page wide with grid lines, the header row on every
//   page, the sheet's name and the report's period above, "Страница N из M"
//   below; the heads over numbers and dates aligned to the right as they
//   are, texts and their heads a blank off the left edge;
// - document properties that name the period, the sources and the program.
// Its creation time is now, or SOURCE_DATE_EPOCH when that is set. Throws
// KkmError when the workbook cannot be made (no room for its temporary
// files, with the system's reason; a sum beyond the Amount range); the
// library's own lines about it never reach the standard error.
std::string WorkbookBytes(const WorkbookContent& content, std::uint32_t sheetRows = MaxSheetRows);

// The widest column, in characters: a text wider than a page is cut at
// its edge.
inline constexpr std::size_t MostColumnWidth = 100;

// The sheet and table names, UTF-8.
inline constexpr const char* MonthSheetName = "Месяцы";
inline constexpr const char* QuarterSheetName = "Кварталы";
inline constexpr const char* YearSheetName = "Годы";
inline constexpr const char* RecordSheetName = "Записи";

}  // namespace kkm
