#include "Workbook.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "ArgumentText.h"
#include "Check.h"
#include "Cp1251Codec.h"
#include "Error.h"
#include "FileError.h"
#include "Findings.h"
#include "MonthNumber.h"
#include "NumberText.h"
#include "PeriodTotals.h"
#include "RemovedOnSignal.h"
#include "ReportLines.h"

namespace kkm {

namespace {

// libxlsxwriter writes numbers with the C library's printf, whose decimal
// mark follows LC_NUMERIC: the workbook is written under the "C" one, and
// the caller's is put back.
class CNumericLocale {
public:
    CNumericLocale() {
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) saved_ = current;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string saved_ = "C";
};

// The name of a folder as the C library's narrow calls take it (the
// library's temporary files): the local 8-bit bytes where they name it
// exactly; on Windows otherwise the folder's short (ASCII) name.
std::optional<std::string> NarrowFolderName(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    const QByteArray local = QFile::encodeName(native);
    if (QFile::decodeName(local) == native) return local.toStdString();
#ifdef _WIN32
    std::wstring wide = native.toStdWString();
    const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size != 0) {
        std::wstring shortName(size, L'\0');
        const DWORD got = GetShortPathNameW(wide.c_str(), shortName.data(), size);
        if (got != 0 && got < size) {
            shortName.resize(got);
            const QString name = QString::fromStdWString(shortName);
            const QByteArray bytes = QFile::encodeName(name);
            if (QFile::decodeName(bytes) == name) return bytes.toStdString();
        }
    }
#endif
    return std::nullopt;
}

// The workbook's own name for the library: it opens it by UTF-8 converted
// to wide characters on Windows, by bytes elsewhere.
std::string LibraryFileName(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

std::optional<std::time_t> FixedCreationTime() {
    const QByteArray text = qgetenv("SOURCE_DATE_EPOCH");
    bool ok = false;
    const qlonglong seconds = text.toLongLong(&ok);
    if (!ok || seconds < 0) return std::nullopt;
    return static_cast<std::time_t>(seconds);
}

// The number of a two-decimal figure the month table shows: whole kopecks
// (ShownKopecks), an exact integer in a double up to 2^53 of them, divided
// into the double nearest to the figure.
double ShownValue(Amount value) { return static_cast<double>(ShownKopecks(value)) / 100.0; }

// The number of an amount as read, every decimal it holds: the double
// nearest to it.
double ExactValue(Amount value) {
    return static_cast<double>(value.Units()) / static_cast<double>(Amount::UnitsPerOne);
}

// Characters of a figure as "#,##0.00" writes it: the integer digits of
// the amount's text, a group separator every three, the mark and two
// decimals, a minus sign.
std::size_t FigureWidth(Amount value) {
    AmountTextBuffer buffer;
    const std::string_view text = AmountText(value, NumberFormat{'.'}, buffer);
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    const std::size_t digits = std::min(text.find('.'), text.size()) - sign;
    return digits + (digits - 1) / 3 + 3 + sign;
}

std::size_t NumberWidth(std::int64_t value) { return std::to_string(value).size(); }

// Characters of a UTF-8 text as a spreadsheet counts them.
std::size_t TextWidth(const std::string& utf8) { return static_cast<std::size_t>(QString::fromStdString(utf8).size()); }

// A text for a cell, UTF-8: one longer than a cell holds
// (MostCellCharacters) is cut, "…" in its last place (kkm-report check
// names such a text). A Windows-1251 character is one UTF-16 unit, as the
// limit counts them.
std::string CellText(std::string_view cp1251) {
    QString text = FromCp1251(cp1251);
    constexpr auto most = static_cast<qsizetype>(MostCellCharacters);
    if (text.size() > most) text = text.left(most - 1) + QChar(u'\u2026');
    return text.toStdString();
}

// A UTF-8 text of this file (a sheet's or a table's name) for a message.
QString NameText(const std::string& utf8) { return QString::fromStdString(utf8); }

// A text for the page header and the document properties, which the
// library writes into the markup as it is: control characters, which XML
// does not allow there, become blanks. (A cell's text the library writes
// escaped.)
std::string MarkupText(std::string utf8) {
    std::replace_if(utf8.begin(), utf8.end(), [](char c) { return c >= 0 && c < ' '; }, ' ');
    return utf8;
}

// The error of a workbook that cannot be made, in the user's language; the
// message Windows-1251, as every KkmError's.
[[noreturn]] void CannotMake(const QString& reason) {
    throw KkmError(ToCp1251(QCoreApplication::translate("Workbook", "Cannot make the workbook: %1").arg(reason)));
}

// A failed library call ends the workbook with what it was making (a text
// marked for translation in the "Workbook" context) and the library's
// reason, which the library gives in English.
void Require(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) {
        CannotMake(QCoreApplication::translate("Workbook", what) + QStringLiteral(": ") +
                   QString::fromUtf8(lxw_strerror(error)));
    }
}
void Require(lxw_error error, const QString& what) {
    if (error != LXW_NO_ERROR) CannotMake(what + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(error)));
}

// Dates that a spreadsheet can hold: the years 1900 to 9999.
bool IsSheetYear(int year) noexcept { return year >= 1900 && year <= 9999; }

// The number formats the cells use.
struct Formats {
    lxw_format* money = nullptr;       // "#,##0.00"
    lxw_format* total = nullptr;       // bold: the total row's label
    lxw_format* moneyTotal = nullptr;  // bold "#,##0.00": its sums
    lxw_format* month = nullptr;       // the month's name and year, in Russian
    lxw_format* date = nullptr;        // day, month, year
    lxw_format* minutes = nullptr;     // and the time to the minute
    lxw_format* seconds = nullptr;     // and to the second
    lxw_format* numberHead = nullptr;  // a head over numbers: right, as they
    lxw_format* wrappedHead = nullptr; // a head over a narrow column: wrapped
    lxw_format* text = nullptr;        // a text, and its head: indented a little
};

// What a table column holds: the total row sums its amounts, and Выручка
// is the formula of the amounts before it. A key is a number or a date (to
// the right, as a spreadsheet aligns them), a text one stands to the left.
enum class ColumnKind { Key, Text, Amount, Net };

struct TableColumn {
    const char* Head;
    ColumnKind Kind = ColumnKind::Key;
};

// The heads of the amount columns, which Выручка's formula names too: each
// written once, so that a head and the formula that names it cannot part.
constexpr const char* SalesHead = "Продажи";
constexpr const char* ReturnsHead = "Возвраты";
constexpr const char* NetHead = "Выручка";

// Printed on A4, one page wide, the header row on every page; above each
// page the sheet's name (&A) and the period, below it the page's number
// and the number of pages printed (&P, &N: the sheet's when it is printed
// alone, all sheets' when the whole workbook is).
void SetUpPages(lxw_worksheet* sheet, bool landscape, const std::string& period) {
    constexpr std::uint8_t A4 = 9;
    worksheet_set_paper(sheet, A4);
    if (landscape) {
        worksheet_set_landscape(sheet);
    } else {
        worksheet_set_portrait(sheet);
    }
    worksheet_fit_to_pages(sheet, 1, 0);
    // Grid lines on paper too: a printed table without them is columns of
    // figures that run into each other.
    worksheet_gridlines(sheet, LXW_SHOW_ALL_GRIDLINES);
    Require(worksheet_repeat_rows(sheet, 0, 0), QT_TRANSLATE_NOOP("Workbook", "the repeated header row"));
    std::string header = "&L&A";
    if (!period.empty()) {
        // "&" starts a code. A text's own "&" is shown as the full-width
        // "＆", not doubled: the library takes "&G" and "&[Picture]" for
        // pictures wherever they stand, after a doubled "&" too, and a
        // header that names pictures it has not got is refused.
        header += "&R";
        for (const char c : period) {
            if (c == '&') {
                header += "＆";
            } else {
                header += c;
            }
        }
    }
    Require(worksheet_set_header(sheet, header.c_str()), QT_TRANSLATE_NOOP("Workbook", "the page header"));
    Require(worksheet_set_footer(sheet, "&CСтраница &P из &N"), QT_TRANSLATE_NOOP("Workbook", "the page footer"));
}

// A sheet that holds one table of the same name, a header row and the data
// rows, and below it, after one empty row, a total row "Итого" of SUBTOTAL
// sums (109: the rows a filter shows) of the amount columns. The total row
// stands outside the table and apart from it: LibreOffice takes a table's
// own total row for data, and its filter button sorts and filters the
// table's range grown over every filled row that touches it, so a total
// row right under the table was sorted among the rows and hidden by a
// filter. The caller writes the data rows' cells; the sheet writes the
// header, the total row and Выручка.
class TableSheet {
public:
    TableSheet(lxw_workbook* book, std::string name, std::vector<TableColumn> columns, const Formats& formats)
        : sheet_(workbook_add_worksheet(book, name.c_str())),
          name_(std::move(name)),
          columns_(std::move(columns)),
          formats_(formats),
          widths_(columns_.size(), 0),
          sums_(columns_.size()) {
        if (sheet_ == nullptr) CannotMake(QCoreApplication::translate("Workbook", "no sheet %1").arg(NameText(name_)));
        for (std::size_t c = 0; c < columns_.size(); ++c) Widen(c, TextWidth(columns_[c].Head) + 2);
    }

    lxw_worksheet* Handle() const noexcept { return sheet_; }

    void Number(lxw_row_t row, lxw_col_t col, std::int64_t value) {
        worksheet_write_number(sheet_, row, col, static_cast<double>(value), nullptr);
        Widen(col, NumberWidth(value));
    }

    // A text, a blank's width off the left edge: it does not run into
    // the figure to the right of the column before.
    void Text(lxw_row_t row, lxw_col_t col, const std::string& utf8, std::size_t width) {
        worksheet_write_string(sheet_, row, col, utf8.c_str(), formats_.text);
        Widen(col, width + 1);
        Fill(col);
    }

    void Date(lxw_row_t row, lxw_col_t col, const lxw_datetime& when, lxw_format* format, std::size_t width) {
        lxw_datetime copy = when;
        worksheet_write_datetime(sheet_, row, col, &copy, format);
        Widen(col, width);
    }

    // An amount column's cell: `shown` is the figure written, `sum` what it
    // adds to the total row.
    void Money(lxw_row_t row, lxw_col_t col, double shown, Amount sum) {
        worksheet_write_number(sheet_, row, col, shown, formats_.money);
        sums_[col] += sum;
        Widen(col, FigureWidth(sum));
    }

    // Выручка of a data row: its value, stored with the formula.
    void Net(lxw_row_t row, double value, Amount sum) {
        nets_.emplace_back(row, value);
        sums_[NetColumn()] += sum;
        Widen(NetColumn(), FigureWidth(sum));
    }

    // A column that stays empty but for its head (Дата в отчете of a
    // report whose dates all read as dates) is made narrow, its head
    // wrapped, instead of as wide as the head.
    void NarrowWhenEmpty(lxw_col_t col) { narrowWhenEmpty_.push_back(col); }

    // The table over the header row and `dataRows` rows (an empty one when
    // there are none: a table holds at least one), an empty row, the total
    // row; then the column widths, the frozen header row and the pages.
    void Finish(lxw_row_t dataRows, lxw_format* const* columnFormats, bool landscape, const std::string& period) {
        const lxw_row_t rows = std::max<lxw_row_t>(dataRows, 1);
        const std::string netFormula = NetFormula();
        const bool wrapped = WrapEmptyColumns();
        AddTable(rows, columnFormats, netFormula);
        WriteNetValues(netFormula);
        WriteTotals(rows + 2);
        SetColumnWidths();
        // Two lines for a wrapped head: not every reader sets a row's
        // height from its texts.
        if (wrapped) worksheet_set_row(sheet_, 0, 30, nullptr);
        worksheet_freeze_panes(sheet_, 1, 0);
        SetUpPages(sheet_, landscape, period);
    }

private:
    // The table itself: its columns' heads and formats, Выручка's formula.
    void AddTable(lxw_row_t rows, lxw_format* const* columnFormats, const std::string& netFormula) {
        std::vector<lxw_table_column> columns(columns_.size());
        std::vector<lxw_table_column*> pointers;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            lxw_table_column& column = columns[c];
            column.header = const_cast<char*>(columns_[c].Head);
            column.format = columnFormats[c];
            column.header_format = headFormats_[c];
            if (columns_[c].Kind == ColumnKind::Net) column.formula = const_cast<char*>(netFormula.c_str());
            pointers.push_back(&column);
        }
        pointers.push_back(nullptr);

        lxw_table_options options{};
        options.name = const_cast<char*>(name_.c_str());
        options.columns = pointers.data();
        Require(worksheet_add_table(sheet_, 0, 0, rows, static_cast<lxw_col_t>(columns_.size() - 1), &options),
                QCoreApplication::translate("Workbook", "the table %1").arg(NameText(name_)));
    }

    // The table wrote Выручка's formula in every row without a value: the
    // rows' values are stored with it.
    void WriteNetValues(const std::string& netFormula) {
        for (const auto& [row, value] : nets_) {
            worksheet_write_formula_num(sheet_, row, NetColumn(), netFormula.c_str(), formats_.money, value);
        }
    }

    // "Итого" and the sums, in bold; the sums name their table and column
    // (outside the table a column alone names nothing) and have their
    // values stored.
    void WriteTotals(lxw_row_t totalRow) {
        const std::string label = "Итого";
        worksheet_write_string(sheet_, totalRow, 0, label.c_str(), formats_.total);
        Widen(0, TextWidth(label));
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].Kind != ColumnKind::Amount && columns_[c].Kind != ColumnKind::Net) continue;
            const std::string total = "=SUBTOTAL(109," + name_ + "[" + columns_[c].Head + "])";
            worksheet_write_formula_num(sheet_, totalRow, static_cast<lxw_col_t>(c), total.c_str(),
                                        formats_.moneyTotal, ExactValue(sums_[c]));
            Widen(c, FigureWidth(sums_[c]));
        }
    }

    // Each column as wide as its widest text, head or figure, and a margin.
    // A text wider than a page (a date text of thousands of characters)
    // makes its column no wider than MostColumnWidth.
    void SetColumnWidths() {
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const std::size_t width = std::min(widths_[c] + 2, MostColumnWidth);
            worksheet_set_column(sheet_, col, col, static_cast<double>(width), nullptr);
        }
    }

    void Widen(std::size_t col, std::size_t width) { widths_[col] = std::max(widths_[col], width); }

    // The heads' formats: a number's to the right; the head of a column
    // left empty wrapped, the column as wide as its longest word. Whether
    // any was.
    bool WrapEmptyColumns() {
        bool wrapped = false;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const ColumnKind kind = columns_[c].Kind;
            headFormats_.push_back(kind == ColumnKind::Text ? formats_.text : formats_.numberHead);
        }
        for (const lxw_col_t col : narrowWhenEmpty_) {
            if (filled_.size() > col && filled_[col]) continue;
            const QStringList words = QString::fromUtf8(columns_[col].Head).split(u' ');
            std::size_t longest = 0;
            for (const QString& word : words) longest = std::max(longest, static_cast<std::size_t>(word.size()));
            widths_[col] = longest;
            headFormats_[col] = formats_.wrappedHead;
            wrapped = true;
        }
        return wrapped;
    }

    void Fill(lxw_col_t col) {
        if (filled_.size() <= col) filled_.resize(col + 1, false);
        filled_[col] = true;
    }

    lxw_col_t NetColumn() const {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].Kind == ColumnKind::Net) return static_cast<lxw_col_t>(c);
        }
        CannotMake(QCoreApplication::translate("Workbook", "the table %1 has no %2")
                       .arg(NameText(name_), QString::fromUtf8(NetHead)));
    }

    // Выручка = Продажи - Возвраты of the same row, named as a table names
    // its columns.
    std::string NetFormula() const {
        const std::string row = name_ + "[[#This Row],[";
        return "=" + row + SalesHead + "]]-" + row + ReturnsHead + "]]";
    }

    lxw_worksheet* sheet_;
    std::string name_;
    std::vector<TableColumn> columns_;
    const Formats& formats_;
    std::vector<std::size_t> widths_;
    std::vector<Amount> sums_;
    std::vector<std::pair<lxw_row_t, double>> nets_;
    std::vector<lxw_col_t> narrowWhenEmpty_;
    std::vector<bool> filled_;
    std::vector<lxw_format*> headFormats_;
};

// The period the records span, for the pages and the properties: the
// first dated record's day to the last one's, each as "DD.MM.YYYY" where it
// reads as a calendar date, otherwise its text as it stands (cut short).
std::string PeriodText(std::span<const RecordSummary> records) {
    const auto dated = [](const RecordSummary& record) { return record.Dated; };
    const auto first = std::find_if(records.begin(), records.end(), dated);
    if (first == records.end()) return {};
    const auto last = std::find_if(records.rbegin(), records.rend(), dated);
    const auto dayText = [](const RecordSummary& record) {
        if (const std::optional<DateTimeParts> parts = ReadDateTime(record.DateText)) {
            char text[16];
            std::snprintf(text, sizeof text, "%02u.%02u.%04u", unsigned{parts->Day}, unsigned{parts->Month},
                          unsigned{parts->Year});
            return std::string(text);
        }
        constexpr qsizetype MostCharacters = 24;
        return MarkupText(FromCp1251(record.DateText).left(MostCharacters).toStdString());
    };
    const std::string from = dayText(*first);
    const std::string to = dayText(*last);
    return from == to ? from : from + " – " + to;
}

// Whether a month has a date: a calendar month of a year a sheet holds.
bool HasDate(const MonthSummary& month) { return month.Month.ok() && IsSheetYear(month.Year); }

// Whether the months make a series that a date axis draws: every month a
// date, each after the one before. A month met twice would share its place
// with the other, one without a date would stand at the axis' origin.
bool IsDateSeries(std::span<const MonthSummary> months) {
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (!HasDate(months[i])) return false;
        const auto key = [](const MonthSummary& month) { return std::pair{std::int32_t{month.Year}, month.Month.Number()}; };
        if (i > 0 && key(months[i]) <= key(months[i - 1])) return false;
    }
    return true;
}

// A column chart of one amount column of the month table by month, a
// column a month, every month named below: along a date axis when the
// months make a date series (a month with no record keeps its place),
// otherwise in the table's order, each named by its year and number. Its
// ranges end at the last month: the total row is no month.
lxw_chart* MonthChart(lxw_workbook* book, std::span<const MonthSummary> months, char column, const char* title) {
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    const std::string sheetName = std::string("'") + MonthSheetName + "'!";
    const std::string last = std::to_string(months.size() + 1);
    const bool byDate = IsDateSeries(months);
    const std::string categories =
        byDate ? "=" + sheetName + "$A$2:$A$" + last : "=" + sheetName + "$B$2:$C$" + last;
    const std::string col(1, column);
    const std::string values = "=" + sheetName + "$" + col + "$2:$" + col + "$" + last;
    lxw_chart_series* series = chart_add_series(chart, categories.c_str(), values.c_str());
    const std::string seriesName = "=" + sheetName + "$" + col + "$1";
    chart_series_set_name(series, seriesName.c_str());
    // The months by their names, as the cells show them: a chart reader
    // may not take the cells' format on its own.
    if (byDate) chart_axis_set_num_format(chart->x_axis, "[$-419]MMMM YYYY");
    // Every month named, none skipped to make room: the names slanted,
    // so that twelve fit beside each other (LibreOffice leaves out every
    // second one of a level row).
    chart_axis_set_interval_unit(chart->x_axis, 1);
    lxw_chart_font slanted{};
    slanted.rotation = -45;
    chart_axis_set_num_font(chart->x_axis, &slanted);
    // Whole roubles grouped by thousands, in the reader's own separators.
    chart_axis_set_num_format(chart->y_axis, "#,##0");
    chart_title_set_name(chart, title);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    return chart;
}

// Sales and returns by month beside the month table, each in a chart of
// its own (returns are often a thousandth of the sales: on one axis their
// columns cannot be seen), the returns below the sales.
void AddMonthCharts(lxw_workbook* book, lxw_worksheet* sheet, std::span<const MonthSummary> months) {
    lxw_chart_options place{};
    place.x_offset = 10;
    place.x_scale = 1.6;
    place.y_scale = 1.3;
    // Where they are put, whatever rows a filter hides under them: a chart
    // that moved and shrank with its rows lay on the other.
    place.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
    // Beside the table, one column apart: all on one landscape page.
    worksheet_insert_chart_opt(sheet, 1, 7, MonthChart(book, months, 'D', "Продажи по месяцам"), &place);
    worksheet_insert_chart_opt(sheet, 21, 7, MonthChart(book, months, 'E', "Возвраты по месяцам"), &place);
}

// The month sheet: a month is the date of its first day, shown as its name
// and year, with its year and number beside it as numbers; a month that is
// no calendar month has no date. The chart stands beside the table.
void WriteMonths(lxw_workbook* book, std::span<const MonthSummary> months, const Formats& formats,
                 const std::string& period) {
    TableSheet sheet(book, MonthSheetName,
                     {{"Месяц"},
                      {"Год"},
                      {"Номер месяца"},
                      {SalesHead, ColumnKind::Amount},
                      {ReturnsHead, ColumnKind::Amount},
                      {NetHead, ColumnKind::Net}},
                     formats);
    lxw_row_t row = 0;
    for (const MonthSummary& month : months) {
        ++row;
        if (HasDate(month)) {
            const lxw_datetime first{month.Year, month.Month.Number(), 1, 0, 0, 0};
            // The longest name, "сентябрь", and the year.
            sheet.Date(row, 0, first, formats.month, 13);
        }
        sheet.Number(row, 1, month.Year);
        sheet.Number(row, 2, month.Month.Number());
        sheet.Money(row, 3, ShownValue(month.Sales), ShownAmount(month.Sales));
        sheet.Money(row, 4, ShownValue(month.Returns), ShownAmount(month.Returns));
        const Amount net = ShownAmount(month.Sales) - ShownAmount(month.Returns);
        sheet.Net(row, ShownValue(net), net);
    }
    lxw_format* const columnFormats[] = {formats.month, nullptr, nullptr, formats.money, formats.money, formats.money};
    sheet.Finish(row, columnFormats, true, period);

    if (!months.empty()) AddMonthCharts(book, sheet.Handle(), months);
}

// A quarter or year sheet: its key columns (the year, and the quarter when
// there are two), the amounts, then how much of the period the report
// covers (PeriodSums): "Месяцев", the calendar months it holds, and
// "неполный" under "Примечание" where that is less than the whole. They
// stand after the amounts, which keep their columns.
void WritePeriods(lxw_workbook* book, const char* name, std::vector<TableColumn> keys,
                  const std::vector<PeriodSums>& rows, const Formats& formats, const std::string& period) {
    const std::size_t keyCount = keys.size();
    keys.push_back({SalesHead, ColumnKind::Amount});
    keys.push_back({ReturnsHead, ColumnKind::Amount});
    keys.push_back({NetHead, ColumnKind::Net});
    keys.push_back({"Месяцев"});
    keys.push_back({"Примечание", ColumnKind::Text});
    TableSheet sheet(book, name, std::move(keys), formats);
    const auto sales = static_cast<lxw_col_t>(keyCount);
    const auto months = static_cast<lxw_col_t>(keyCount + 3);
    lxw_row_t row = 0;
    for (const PeriodSums& sums : rows) {
        const PeriodRow& total = sums.Row;
        ++row;
        sheet.Number(row, 0, total.Year);
        if (keyCount > 1) sheet.Number(row, 1, total.Number);
        sheet.Money(row, sales, ShownValue(total.Sales), total.Sales);
        sheet.Money(row, sales + 1, ShownValue(total.Returns), total.Returns);
        const Amount net = total.Sales - total.Returns;
        sheet.Net(row, ShownValue(net), net);
        sheet.Number(row, months, sums.Months);
        if (sums.Partial) sheet.Text(row, months + 1, "неполный", 8);
    }
    std::vector<lxw_format*> columnFormats(keyCount, nullptr);
    columnFormats.insert(columnFormats.end(), 3, formats.money);
    columnFormats.insert(columnFormats.end(), 2, nullptr);
    sheet.Finish(row, columnFormats.data(), false, period);
}

// The sources a record's line is counted over, with the widths of their
// names.
struct RecordSources {
    std::span<const WorkbookSource> Sources;
    std::vector<std::size_t> NameWidths;
};

// The record's row: its date and time as a date cell where they read as
// one, otherwise the date's text; the sums as read; the year and month it
// is summed into; the source's name and the line of the date there.
void WriteRecord(TableSheet& sheet, lxw_row_t row, const RecordSummary& record, const RecordSources& sources,
                 const Formats& formats) {
    if (record.Dated) {
        const std::optional<DateTimeParts> when = ReadDateTime(record.DateText);
        if (when && IsSheetYear(when->Year)) {
            const lxw_datetime cell{when->Year, when->Month,  when->Day,
                                    when->Hour, when->Minute, static_cast<double>(when->Second)};
            lxw_format* format = !when->HasTime ? formats.date : when->HasSeconds ? formats.seconds : formats.minutes;
            sheet.Date(row, 0, cell, format, !when->HasTime ? 10 : when->HasSeconds ? 19 : 16);
        } else {
            const std::string text = CellText(record.DateText);
            sheet.Text(row, 1, text, TextWidth(text));
        }
    }
    sheet.Money(row, 2, ExactValue(record.Sales), record.Sales);
    sheet.Money(row, 3, ExactValue(record.Returns), record.Returns);
    sheet.Number(row, 4, record.Year);
    sheet.Number(row, 5, record.Month.Number());
    // The source whose lines hold the record's: the last one that begins
    // before it.
    const auto after =
        std::upper_bound(sources.Sources.begin(), sources.Sources.end(), record.Line,
                         [](std::size_t line, const WorkbookSource& source) { return line <= source.LinesBefore; });
    if (after != sources.Sources.begin()) {
        const auto k = static_cast<std::size_t>(after - sources.Sources.begin()) - 1;
        sheet.Text(row, 6, sources.Sources[k].Name, sources.NameWidths[k]);
        sheet.Number(row, 7, static_cast<std::int64_t>(record.Line - sources.Sources[k].LinesBefore));
    }
}

// The record sheets, "Записи", "Записи_2", ...: one row per record, at
// most `sheetRows` rows a sheet with the header, the empty row and the
// total row.
void WriteRecords(lxw_workbook* book, const WorkbookContent& content, std::uint32_t sheetRows,
                  const Formats& formats, const std::string& period) {
    const std::span<const RecordSummary> records = content.Records;
    RecordSources sources{content.Sources, {}};
    for (const WorkbookSource& source : content.Sources) sources.NameWidths.push_back(TextWidth(source.Name));
    lxw_format* const columnFormats[] = {formats.minutes, nullptr, formats.money, formats.money,
                                         nullptr,         nullptr, nullptr,       nullptr};
    const std::size_t perSheet = sheetRows - 3;
    std::size_t next = 0;
    for (std::size_t number = 1; next < records.size() || number == 1; ++number) {
        const std::string name = number == 1 ? std::string(RecordSheetName)
                                             : std::string(RecordSheetName) + "_" + std::to_string(number);
        TableSheet sheet(book, name,
                         {{"Дата и время"},
                          {"Дата в отчете", ColumnKind::Text},
                          {SalesHead, ColumnKind::Amount},
                          {ReturnsHead, ColumnKind::Amount},
                          {"Год"},
                          {"Номер месяца"},
                          {"Файл", ColumnKind::Text},
                          {"Строка"}},
                         formats);
        sheet.NarrowWhenEmpty(1);
        const std::size_t end = std::min(records.size(), next + perSheet);
        lxw_row_t row = 0;
        for (; next < end; ++next) WriteRecord(sheet, ++row, records[next], sources, formats);
        sheet.Finish(row, columnFormats, false, period);
    }
}

// The document's properties: what it is, the period, the sources, the
// program; the creation time.
void SetProperties(lxw_workbook* book, const WorkbookContent& content, const std::string& period) {
    std::string names;
    for (const WorkbookSource& source : content.Sources) {
        if (!names.empty()) names += ", ";
        names += MarkupText(source.Name);
    }
    const std::string program = std::string("kkm-report ") + KKM_VERSION;
    std::string title = "Продажи и возвраты по месяцам";
    std::string subject = period.empty() ? std::string() : "Период: " + period;
    std::string comments = "Сделано программой " + program;
    if (!names.empty()) comments += " из отчета ККМ: " + names;

    lxw_doc_properties properties{};
    properties.title = title.data();
    if (!subject.empty()) properties.subject = subject.data();
    if (!names.empty()) properties.keywords = names.data();
    properties.comments = comments.data();
    // Now, unless SOURCE_DATE_EPOCH fixes it (seconds since 1970), as
    // reproducible builds do: the same report then gives the same bytes.
    properties.created = FixedCreationTime().value_or(std::time(nullptr));
    Require(workbook_set_properties(book, &properties), QT_TRANSLATE_NOOP("Workbook", "the document properties"));
    // The application the file names is the library's own ("Microsoft
    // Excel"): the program is a property of its own.
    Require(workbook_set_custom_property_string(book, "Программа", program.c_str()),
            QT_TRANSLATE_NOOP("Workbook", "the program property"));
}

// The library's workbook, open for writing into the file `fileName` (the
// library's name for it), its temporary files in `tmpdir`. workbook_close
// writes and frees it: Close() when it is complete, the destructor when it
// is given up.
class LibraryWorkbook {
public:
    LibraryWorkbook(const std::string& fileName, std::string tmpdir) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;  // tables need every cell held
        options.tmpdir = tmpdir.data();       // the library copies it
        book_ = workbook_new_opt(fileName.c_str(), &options);
        if (book_ == nullptr) CannotMake(QCoreApplication::translate("Workbook", "no room for it"));
    }
    ~LibraryWorkbook() {
        if (book_ != nullptr) workbook_close(book_);
    }
    LibraryWorkbook(const LibraryWorkbook&) = delete;
    LibraryWorkbook& operator=(const LibraryWorkbook&) = delete;

    lxw_workbook* Handle() const noexcept { return book_; }

    // The errors of the files and the zip carry the system's reason in
    // errno, which the library reads for its own message too: it goes
    // first, the library's words after it.
    void Close() {
        errno = 0;
        const lxw_error error = workbook_close(std::exchange(book_, nullptr));
        const int system = errno;
        if (error == LXW_NO_ERROR) return;
        QString library = QString::fromUtf8(lxw_strerror(error));
        while (library.endsWith(u'.')) library.chop(1);
        const bool withErrno = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
                               error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_PARAMETER_ERROR ||
                               error == LXW_ERROR_ZIP_BAD_ZIP_FILE || error == LXW_ERROR_ZIP_INTERNAL_ERROR;
        if (!withErrno || system == 0) CannotMake(library);
        QString reason = ErrorNumberText(system);
        while (reason.endsWith(u'.')) reason.chop(1);
        CannotMake(reason + QStringLiteral(" (") + library + QStringLiteral(")"));
    }

private:
    lxw_workbook* book_ = nullptr;
};

lxw_format* NumberFormatOf(lxw_workbook* book, const char* numberFormat) {
    lxw_format* format = workbook_add_format(book);
    format_set_num_format(format, numberFormat);
    return format;
}

Formats AddFormats(lxw_workbook* book) {
    Formats formats;
    formats.money = NumberFormatOf(book, "#,##0.00");
    formats.total = workbook_add_format(book);
    format_set_bold(formats.total);
    formats.moneyTotal = NumberFormatOf(book, "#,##0.00");
    format_set_bold(formats.moneyTotal);
    formats.month = NumberFormatOf(book, "[$-419]MMMM YYYY");
    formats.date = NumberFormatOf(book, "dd.mm.yyyy");
    formats.minutes = NumberFormatOf(book, "dd.mm.yyyy hh:mm");
    formats.seconds = NumberFormatOf(book, "dd.mm.yyyy hh:mm:ss");
    formats.numberHead = workbook_add_format(book);
    format_set_align(formats.numberHead, LXW_ALIGN_RIGHT);
    formats.wrappedHead = workbook_add_format(book);
    format_set_text_wrap(formats.wrappedHead);
    format_set_indent(formats.wrappedHead, 1);
    formats.text = workbook_add_format(book);
    format_set_indent(formats.text, 1);
    return formats;
}

// The sheets in their order: months, quarters, years, records.
void WriteSheets(lxw_workbook* book, const WorkbookContent& content, std::uint32_t sheetRows,
                 const Formats& formats, const std::string& period) {
    WriteMonths(book, content.Months, formats, period);
    WritePeriods(book, QuarterSheetName, {{"Год"}, {"Квартал"}}, PeriodSumsOf(content.Months, TableGrain::Quarter),
                 formats, period);
    WritePeriods(book, YearSheetName, {{"Год"}}, PeriodSumsOf(content.Months, TableGrain::Year), formats, period);
    WriteRecords(book, content, sheetRows, formats, period);
}

// The library writes lines of its own to the standard error when a call
// fails ("[ERROR] workbook_close(): ..."), in English, before it returns
// the error that the program reports in its own message. While it works,
// the standard error goes to the null device; the program's own message
// comes after, once it is back.
class LibraryLinesMuted {
public:
    LibraryLinesMuted() {
        std::fflush(stderr);
#ifdef _WIN32
        saved_ = _dup(2);
        const int null = _open("NUL", _O_WRONLY);
        if (saved_ >= 0 && null >= 0) _dup2(null, 2);
        if (null >= 0) _close(null);
#else
        saved_ = dup(2);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~LibraryLinesMuted() {
        std::fflush(stderr);
        if (saved_ < 0) return;
#ifdef _WIN32
        _dup2(saved_, 2);
        _close(saved_);
#else
        dup2(saved_, 2);
        close(saved_);
#endif
    }
    LibraryLinesMuted(const LibraryLinesMuted&) = delete;
    LibraryLinesMuted& operator=(const LibraryLinesMuted&) = delete;

private:
    int saved_ = -1;
};

// Writes the whole workbook: its formats, its properties, its sheets.
void WriteWorkbook(const WorkbookContent& content, std::uint32_t sheetRows, const std::string& fileName,
                   const std::string& tmpdir) {
    const LibraryLinesMuted muted;
    LibraryWorkbook book(fileName, tmpdir);
    const Formats formats = AddFormats(book.Handle());
    const std::string period = PeriodText(content.Records);
    SetProperties(book.Handle(), content, period);
    WriteSheets(book.Handle(), content, sheetRows, formats, period);
    book.Close();
}

// The library's temporary folder and the workbook in it. They go away with
// a signal that stops the program while they are there: they stay
// registered until the folder is removed, whatever way the work ends.
class LibraryFolder {
public:
    LibraryFolder() : base_(WorkbookTemporaryBase()) {
        const SignalsHeld held;
        folder_.emplace(base_ + QStringLiteral("/kkm-report-XXXXXX"));
        if (!folder_->isValid()) return;
        removedFolder_.emplace(PathOfArgument(folder_->path()), RemovedOnSignal::Kind::Folder);
        removedWorkbook_.emplace(PathOfArgument(WorkbookPath()), RemovedOnSignal::Kind::File);
    }
    ~LibraryFolder() { folder_->remove(); }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    const QTemporaryDir& Folder() const noexcept { return *folder_; }
    // The folder it is made in.
    const QString& Base() const noexcept { return base_; }
    QString WorkbookPath() const { return folder_->filePath(QStringLiteral("workbook.xlsx")); }

private:
    QString base_;
    std::optional<QTemporaryDir> folder_;
    std::optional<RemovedOnSignal> removedFolder_;
    std::optional<RemovedOnSignal> removedWorkbook_;
};

// The narrow name of the library's folder, for its temporary files.
std::string TemporaryFolderName(const LibraryFolder& library) {
    const QTemporaryDir& folder = library.Folder();
    if (!folder.isValid()) {
        throw KkmError(WorkbookFolderMessage(library.Base(), folder.errorString()));
    }
    std::optional<std::string> name = NarrowFolderName(folder.path());
    if (!name) {
        throw KkmError(
            ToCp1251(QCoreApplication::translate("Workbook",
                                                 "Cannot make the workbook: the temporary folder \"%1\" has no name "
                                                 "that the library can open")
                         .arg(QDir::toNativeSeparators(folder.path()))));
    }
    return std::move(*name);
}

// The bytes of the workbook the library wrote.
std::string ReadBack(const QString& path) {
    QFile file(path);
    const auto cannotRead = [&file] {
        throw KkmError(ToCp1251(
            QCoreApplication::translate("Workbook", "Cannot read the workbook back: %1").arg(file.errorString())));
    };
    if (!file.open(QIODevice::ReadOnly)) cannotRead();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) cannotRead();
    return bytes.toStdString();
}

}  // namespace

std::string WorkbookBytes(const WorkbookContent& content, std::uint32_t sheetRows) {
    KKM_CHECK(sheetRows >= 4 && sheetRows <= MaxSheetRows, "WorkbookBytes: a sheet holds 4 to 1048576 rows");
    // The library opens its files by narrow names: it writes into a
    // temporary folder of its own, by an ASCII name, and the bytes are read
    // back from there.
    const LibraryFolder library;
    const std::string tmpdir = TemporaryFolderName(library);
    const QString path = library.WorkbookPath();
    {
        const CNumericLocale numbers;
        WriteWorkbook(content, sheetRows, LibraryFileName(path), tmpdir);
    }
    return ReadBack(path);
}

}  // namespace kkm
