#include "Workbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ArgumentText.h"
#include "Cp1251Codec.h"
#include "Error.h"
#include "PeriodTotals.h"
#include "RemovedOnSignal.h"
#include "Summary.h"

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

double CellValue(Amount value) {
    // Whole kopecks, an exact integer in a double up to 2^53 of them: the
    // division gives the double nearest to the two-decimal figure.
    const std::int64_t kopecks = ShownAmount(value).Units() / (Amount::UnitsPerOne / 100);
    return static_cast<double>(kopecks) / 100.0;
}

// Characters of a figure as "#,##0.00" writes it: digits, a group separator
// every three, the mark and two decimals, a minus sign.
std::size_t FigureWidth(Amount value) {
    std::int64_t whole = ShownAmount(value).Units() / Amount::UnitsPerOne;
    std::size_t digits = 1;
    while (whole >= 10 || whole <= -10) {
        whole /= 10;
        ++digits;
    }
    return digits + (digits - 1) / 3 + 3 + (value.Units() < 0 ? 1 : 0);
}

std::string Utf8(std::string_view cp1251) { return FromCp1251(cp1251).toStdString(); }

// A sheet of one header row, the data rows and a totals row: the first
// `keys` columns name the period, the last three hold Продажи, Возвраты,
// Выручка.
class Sheet {
public:
    Sheet(lxw_workbook* book, const char* name, const std::vector<std::string>& keyHeads, lxw_format* head,
          lxw_format* money, lxw_format* totalMoney)
        : sheet_(workbook_add_worksheet(book, name)),
          keys_(static_cast<lxw_col_t>(keyHeads.size())),
          head_(head),
          money_(money),
          totalMoney_(totalMoney) {
        // The name is UTF-8, as the library takes it; the message is
        // Windows-1251, as every KkmError's.
        if (sheet_ == nullptr) {
            throw KkmError("Cannot make the workbook: no sheet " + ToCp1251(QString::fromUtf8(name)));
        }
        std::vector<std::string> heads = keyHeads;
        for (const char* text : {"Продажи", "Возвраты", "Выручка"}) heads.emplace_back(text);
        widths_.assign(heads.size(), 0);
        for (lxw_col_t c = 0; c < heads.size(); ++c) Text(0, c, heads[c], head_);
        worksheet_freeze_panes(sheet_, 1, 0);
        // Printed one page wide, the header row on every page.
        worksheet_fit_to_pages(sheet_, 1, 0);
        worksheet_repeat_rows(sheet_, 0, 0);
    }

    lxw_worksheet* Handle() const noexcept { return sheet_; }
    lxw_row_t Rows() const noexcept { return row_; }

    // The next data row: its key cells are written by `writeKeys`.
    void Row(const std::function<void(lxw_row_t)>& writeKeys, Amount sales, Amount returns) {
        ++row_;
        writeKeys(row_);
        const Amount net = ShownAmount(sales) - ShownAmount(returns);
        Figure(row_, keys_, sales, money_);
        Figure(row_, keys_ + 1, returns, money_);
        Figure(row_, keys_ + 2, net, money_);
        sales_ += ShownAmount(sales);
        returns_ += ShownAmount(returns);
    }

    void Number(lxw_row_t row, lxw_col_t col, double value) {
        worksheet_write_number(sheet_, row, col, value, nullptr);
        Widen(col, std::to_string(static_cast<long long>(value)).size());
    }

    void Text(lxw_row_t row, lxw_col_t col, const std::string& utf8, lxw_format* format) {
        worksheet_write_string(sheet_, row, col, utf8.c_str(), format);
        Widen(col, static_cast<std::size_t>(QString::fromStdString(utf8).size()));
    }

    // The totals row, "Итого", with SUM formulas over the data rows and
    // their values; then the column widths.
    void Finish() {
        const lxw_row_t total = row_ + 1;
        Text(total, 0, "Итого", head_);
        const Amount sums[] = {sales_, returns_, sales_ - returns_};
        for (lxw_col_t i = 0; i < 3; ++i) {
            const lxw_col_t col = keys_ + i;
            std::string formula = "=0";
            if (row_ >= 1) {
                char first[16];
                char last[16];
                lxw_rowcol_to_cell(first, 1, col);
                lxw_rowcol_to_cell(last, row_, col);
                formula = std::string("=SUM(") + first + ":" + last + ")";
            }
            worksheet_write_formula_num(sheet_, total, col, formula.c_str(), totalMoney_, CellValue(sums[i]));
            Widen(col, FigureWidth(sums[i]));
        }
        for (lxw_col_t c = 0; c < widths_.size(); ++c) {
            worksheet_set_column(sheet_, c, c, static_cast<double>(widths_[c] + 2), nullptr);
        }
    }

private:
    void Figure(lxw_row_t row, lxw_col_t col, Amount value, lxw_format* format) {
        worksheet_write_number(sheet_, row, col, CellValue(value), format);
        Widen(col, FigureWidth(value));
    }

    void Widen(lxw_col_t col, std::size_t width) { widths_[col] = std::max(widths_[col], width); }

    lxw_worksheet* sheet_;
    lxw_col_t keys_;
    lxw_format* head_;
    lxw_format* money_;
    lxw_format* totalMoney_;
    lxw_row_t row_ = 0;
    Amount sales_;
    Amount returns_;
    std::vector<std::size_t> widths_;
};

// Writes the workbook to the file `fileName` (the library's name for it),
// its temporary files in `tmpdir`.
void WriteWorkbook(const std::vector<MonthSummary>& months, const std::string& fileName, std::string tmpdir) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = workbook_new_opt(fileName.c_str(), &options);
    if (book == nullptr) throw KkmError("Cannot make the workbook: no room for it");
    // The workbook's creation time is now, unless SOURCE_DATE_EPOCH fixes
    // it (seconds since 1970), as reproducible builds do: the same report
    // then gives the same bytes.
    if (const std::optional<std::time_t> created = FixedCreationTime()) {
        lxw_doc_properties properties{};
        properties.created = *created;
        workbook_set_properties(book, &properties);
    }

    // The workbook is freed by workbook_close, whatever happens before it.
    struct Closer {
        lxw_workbook* book;
        bool closed = false;
        ~Closer() {
            if (!closed) workbook_close(book);
        }
    } closer{book};

    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* totalMoney = workbook_add_format(book);
    format_set_num_format(totalMoney, "#,##0.00");
    format_set_bold(totalMoney);

    Sheet monthSheet(book, MonthSheetName, {"Год", "Месяц"}, head, money, totalMoney);
    for (const MonthSummary& month : months) {
        monthSheet.Row(
            [&](lxw_row_t row) {
                monthSheet.Number(row, 0, month.Year);
                const std::string_view name = MonthName(month.Month);
                if (name.empty()) {
                    monthSheet.Number(row, 1, month.Month);
                } else {
                    monthSheet.Text(row, 1, Utf8(name), nullptr);
                }
            },
            month.Sales, month.Returns);
    }
    const lxw_row_t monthRows = monthSheet.Rows();
    monthSheet.Finish();

    Sheet quarterSheet(book, QuarterSheetName, {"Год", "Квартал"}, head, money, totalMoney);
    for (const QuarterTotal& quarter : QuarterTotals(months)) {
        quarterSheet.Row(
            [&](lxw_row_t row) {
                quarterSheet.Number(row, 0, quarter.Year);
                quarterSheet.Number(row, 1, quarter.Quarter);
            },
            quarter.Sales, quarter.Returns);
    }
    quarterSheet.Finish();

    Sheet yearSheet(book, YearSheetName, {"Год"}, head, money, totalMoney);
    for (const YearTotal& year : YearTotals(months)) {
        yearSheet.Row([&](lxw_row_t row) { yearSheet.Number(row, 0, year.Year); }, year.Sales, year.Returns);
    }
    yearSheet.Finish();

    // Sales and returns by month, the year and the month's name below each
    // pair of columns.
    if (monthRows >= 1) {
        lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
        const std::string sheet = std::string("'") + MonthSheetName + "'!";
        const std::string last = std::to_string(monthRows + 1);
        const std::string categories = "=" + sheet + "$A$2:$B$" + last;
        for (const char* col : {"C", "D"}) {
            const std::string values = "=" + sheet + "$" + col + "$2:$" + col + "$" + last;
            lxw_chart_series* series = chart_add_series(chart, categories.c_str(), values.c_str());
            const std::string name = "=" + sheet + "$" + col + "$1";
            chart_series_set_name(series, name.c_str());
        }
        chart_title_set_name(chart, "Продажи и возвраты по месяцам");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
        lxw_chart_options place{};
        place.x_offset = 10;
        place.x_scale = 1.6;
        place.y_scale = 1.4;
        worksheet_insert_chart_opt(monthSheet.Handle(), 1, 6, chart, &place);
        // The table and the chart beside it on one landscape page.
        worksheet_set_landscape(monthSheet.Handle());
    }

    closer.closed = true;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) throw KkmError(std::string("Cannot make the workbook: ") + lxw_strerror(error));
}

// The library's temporary folder and the workbook in it. They go away with
// a signal that stops the program while they are there: they stay
// registered until the folder is removed, whatever way the work ends.
class LibraryFolder {
public:
    LibraryFolder() {
        const SignalsHeld held;
        folder_.emplace(QDir::tempPath() + QStringLiteral("/kkm-report-XXXXXX"));
        if (!folder_->isValid()) return;
        removedFolder_.emplace(PathOfArgument(folder_->path()), RemovedOnSignal::Kind::Folder);
        removedWorkbook_.emplace(PathOfArgument(WorkbookPath()), RemovedOnSignal::Kind::File);
    }
    ~LibraryFolder() { folder_->remove(); }
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    const QTemporaryDir& Folder() const noexcept { return *folder_; }
    QString WorkbookPath() const { return folder_->filePath(QStringLiteral("workbook.xlsx")); }

private:
    std::optional<QTemporaryDir> folder_;
    std::optional<RemovedOnSignal> removedFolder_;
    std::optional<RemovedOnSignal> removedWorkbook_;
};

}  // namespace

std::string WorkbookBytes(const std::vector<MonthSummary>& months) {
    // The library opens its files by narrow names: it writes into a
    // temporary folder of its own, by an ASCII name, and the bytes are read
    // back from there.
    const LibraryFolder library;
    const QTemporaryDir& folder = library.Folder();
    if (!folder.isValid()) {
        throw KkmError(ToCp1251(QStringLiteral("Cannot make a temporary folder for the workbook: %1")
                                    .arg(folder.errorString())));
    }
    const std::optional<std::string> tmpdir = NarrowFolderName(folder.path());
    if (!tmpdir) {
        throw KkmError(ToCp1251(
            QStringLiteral("Cannot make the workbook: the temporary folder \"%1\" has no name that the library "
                           "can open")
                .arg(QDir::toNativeSeparators(folder.path()))));
    }
    const QString path = library.WorkbookPath();
    {
        const CNumericLocale numbers;
        WriteWorkbook(months, LibraryFileName(path), *tmpdir);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw KkmError(ToCp1251(QStringLiteral("Cannot read the workbook back: %1").arg(file.errorString())));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw KkmError(ToCp1251(QStringLiteral("Cannot read the workbook back: %1").arg(file.errorString())));
    }
    return bytes.toStdString();
}

}  // namespace kkm
