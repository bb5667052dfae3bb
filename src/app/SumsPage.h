// The window's sums page, "Итоги": the months, quarters and years of the
// last full report that completed, as three tables, with the buttons that
// print them and save them as a PDF.
#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Amount.h"
#include "PeriodTotals.h"
#include "Report.h"

class QLabel;
class QPushButton;

// What the page shows and prints of one completed full report.
struct TSumsReport {
    std::vector<kkm::MonthSummary> Months;  // in report order
    QStringList Sources;                    // the files read, by name
    QString Period;   // the first record's day to the last one's; empty when none is dated
    QString Sales;    // the grand totals, as their fields show them
    QString Returns;
    std::size_t Findings = 0;  // the lines the check found read otherwise than written
};

// The days of the first and the last dated record, in the locale's short
// date format with a four-digit year ("01.01.2008 – 31.03.2008", one day
// alone when they are the same); a date that reads as no calendar day as it
// stands. Empty when no record is dated.
QString RecordPeriod(std::span<const kkm::RecordSummary> records, const QLocale& locale = QLocale());

// One row of a sums table: a period with its sums as the month table shows
// them (cut to whole kopecks) and the revenue, sales less returns.
struct TSumsRow {
    std::uint16_t Year = 0;
    std::uint16_t Number = 0;  // the month, the quarter; 0 for a year
    std::uint16_t Months = 0;  // the calendar months of it the report holds
    bool Partial = false;      // fewer months than the period has
    kkm::Amount Sales;
    kkm::Amount Returns;
    kkm::Amount Revenue;
};

// The rows of the table at its grain (PeriodSumsOf). Throws KkmError when a
// sum or a revenue leaves the Amount range.
std::vector<TSumsRow> SumsRows(std::span<const kkm::MonthSummary> months, kkm::TableGrain by);

// The texts of a sums table, for the screen, the clipboard and the paper.
// The headings are the workbook's, in Russian in every language; an amount
// is written with `decimalMark` and without grouping, so that a spreadsheet
// takes it as a number.
QStringList SumsHeadings(kkm::TableGrain by);
QStringList SumsCells(const TSumsRow& row, kkm::TableGrain by, QChar decimalMark);
// Whether a column holds amounts (aligned right, as numbers are).
bool IsSumsNumberColumn(kkm::TableGrain by, int column);

// The decimal mark of the user's locale, as the report writes numbers.
QChar LocaleDecimalMark();

// The rows of one table; the texts are made when they are shown.
class TSumsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    TSumsModel(kkm::TableGrain by, QObject* parent);

    void SetRows(std::vector<TSumsRow> rows);
    const std::vector<TSumsRow>& Rows() const noexcept { return rows_; }
    kkm::TableGrain Grain() const noexcept { return by_; }
    // The decimal mark changed: every amount is shown anew.
    void Rewrite();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    kkm::TableGrain by_;
    std::vector<TSumsRow> rows_;
};

// A sums table whose Ctrl+C copies the selected rows for a spreadsheet.
class TSumsTable final : public QTableView {
    Q_OBJECT

public:
    TSumsTable(TSumsModel* model, QWidget* parent);

    // The header row and the selected rows, in the table's order, each cell
    // followed by a tab but the last, each row by a line end; empty when no
    // row is selected.
    QString SelectedText() const;
    // The width that shows every column whole, beside a vertical scroll bar.
    int ContentWidth() const;
    // Puts SelectedText on the clipboard.
    void CopySelected() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TSumsModel* model_;
};

class TSumsPage final : public QWidget {
    Q_OBJECT

public:
    explicit TSumsPage(QWidget* parent = nullptr);

    // The sums of a full report that completed, in place of the ones
    // before. Throws KkmError, showing none, when a sum leaves the Amount
    // range.
    void Show(TSumsReport report);
    // No report: the tables empty, nothing to print.
    void Clear();
    bool IsEmpty() const noexcept { return empty_; }
    const TSumsReport& Report() const noexcept { return report_; }

signals:
    void PrintAsked();
    void PdfAsked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void FitColumns();
    void FitTexts();

    TSumsModel* models_[3];
    TSumsTable* tables_[3];
    QLabel* state_;
    QPushButton* print_;
    QPushButton* pdf_;
    TSumsReport report_;
    bool empty_ = true;
};
