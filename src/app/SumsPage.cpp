/*
 * Shows the month, quarter and year sums of a report as three tables and copies selected rows as
 * tab-separated text. Show has SumsRows compute the rows for each grain and then hands them to the
 * models; SumsHeadings and SumsCells make the texts for the view and the clipboard alike, so both
 * read the same. The flag empty_, set by Show and Clear, decides the explanation and whether the
 * two buttons work, and Retranslate has to run after it changes. Column widths are fitted again
 * when the rows, the font or the locale change.
 */
#include "SumsPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "Cp1251Codec.h"
#include "Locale.h"
#include "ReportLines.h"

namespace {

using kkm::TableGrain;

// The short-date format with a two-digit year widened to four digits, as
// the date pickers show dates.
QString FourDigitYearFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    // The pattern takes a run of exactly two y: dd.MM.yy becomes dd.MM.yyyy, while a format that
    // has yyyy already stays as it is.
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

QString DayText(const kkm::RecordSummary& record, const QLocale& locale) {
    if (const std::optional<kkm::DateTimeParts> parts = kkm::ReadDateTime(record.DateText)) {
        return locale.toString(QDate(parts->Year, parts->Month, parts->Day), FourDigitYearFormat(locale));
    }
    return kkm::FromCp1251(record.DateText);
}

QString AmountText(kkm::Amount value, QChar decimalMark) {
    QString text = QString::fromLatin1(kkm::SumText(value));
    text.replace(u'.', decimalMark);
    return text;
}

// The table's index of a row: the view's rows are the model's.
const int kGrains = 3;
// Models, tables and object names share this index, and the layout and FitColumns count on 0 being
// the months.
constexpr TableGrain kGrainOf[kGrains] = {TableGrain::Month, TableGrain::Quarter, TableGrain::Year};

}  // namespace

// The period follows the order of the records, not the calendar: a record of 5 March followed by
// one of 1 March gives a range that begins with 5 March. Undated records at either end are passed
// over.
QString RecordPeriod(std::span<const kkm::RecordSummary> records, const QLocale& locale) {
    const auto dated = [](const kkm::RecordSummary& record) { return record.Dated; };
    const auto first = std::find_if(records.begin(), records.end(), dated);
    if (first == records.end()) return {};
    // Needs no check for a failed search: a dated record was found from the front, so the search
    // from the back stops at that one or at a later one.
    const auto last = std::find_if(records.rbegin(), records.rend(), dated);
    const QString from = DayText(*first, locale);
    const QString to = DayText(*last, locale);
    return from == to ? from : from + QStringLiteral(" – ") + to;
}

std::vector<TSumsRow> SumsRows(std::span<const kkm::MonthSummary> months, TableGrain by) {
    std::vector<TSumsRow> rows;
    for (const kkm::PeriodSums& sums : kkm::PeriodSumsOf(months, by)) {
        // The figures the month table shows; a quarter's and a year's are
        // sums of those already.
        const kkm::Amount sales = kkm::ShownAmount(sums.Row.Sales);
        const kkm::Amount returns = kkm::ShownAmount(sums.Row.Returns);
        // Revenue is taken from the cut figures, so that a row adds up as it is displayed. Sales
        // of 10.00 and returns of 3.009 show as 10.00 and 3.00 and give 7.00; subtracting first
        // would give 6.991, shown as 6.99.
        rows.push_back({sums.Row.Year, sums.Row.Number, sums.Months, sums.Partial, sales, returns, sales - returns});
    }
    return rows;
}

// The length of this list is the model's column count, and SumsCells must give its cells in the
// same order: five for months, seven for quarters, six for years. A column added to one has to be
// added to the other.
QStringList SumsHeadings(TableGrain by) {
    switch (by) {
        case TableGrain::Month:
            return {QStringLiteral("Год"), QStringLiteral("Месяц"), QStringLiteral("Продажи"),
                    QStringLiteral("Возвраты"), QStringLiteral("Выручка")};
        case TableGrain::Quarter:
            return {QStringLiteral("Год"),      QStringLiteral("Квартал"), QStringLiteral("Месяцев"),
                    QStringLiteral("Продажи"),  QStringLiteral("Возвраты"), QStringLiteral("Выручка"),
                    QStringLiteral("Примечание")};
        case TableGrain::Year:
            return {QStringLiteral("Год"),      QStringLiteral("Месяцев"), QStringLiteral("Продажи"),
                    QStringLiteral("Возвраты"), QStringLiteral("Выручка"), QStringLiteral("Примечание")};
    }
    return {};
}

QStringList SumsCells(const TSumsRow& row, TableGrain by, QChar decimalMark) {
    QStringList cells{QString::number(row.Year)};
    if (by != TableGrain::Year) cells << QString::number(row.Number);
    if (by != TableGrain::Month) cells << QString::number(row.Months);
    cells << AmountText(row.Sales, decimalMark) << AmountText(row.Returns, decimalMark)
          << AmountText(row.Revenue, decimalMark);
    // A complete period still gets a note cell, an empty one, so that the row has as many cells as
    // there are headings.
    if (by != TableGrain::Month) cells << (row.Partial ? QStringLiteral("неполный") : QString());
    return cells;
}

// The note stands last, at index 6 for quarters and 5 for years. The month table has no note, so
// its last column, the revenue, counts as a number too.
bool IsSumsNumberColumn(TableGrain by, int column) {
    // The note is the only text; every other column is a number.
    return !(by != TableGrain::Month && column == SumsHeadings(by).size() - 1);
}

// Builds the default locale anew at each call instead of keeping the mark, so after a locale
// change the cells only have to be asked for again.
QChar LocaleDecimalMark() { return kkm::FromCp1251(std::string(1, kkm::DecimalMarkOf(QLocale()))).front(); }

// ---- TSumsModel -----------------------------------------------------------

TSumsModel::TSumsModel(TableGrain by, QObject* parent) : QAbstractTableModel(parent), by_(by) {}

// The reset makes the view drop its old indexes and its selection, so no row of the former report
// stays selected over the new rows.
void TSumsModel::SetRows(std::vector<TSumsRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TSumsModel::Rewrite() {
    // Without rows the last row would be -1, which gives no valid index to end the range.
    if (rows_.empty()) return;
    // The display role is enough: alignment does not depend on the decimal mark.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int TSumsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TSumsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(SumsHeadings(by_).size());
}

QVariant TSumsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment side = IsSumsNumberColumn(by_, index.column()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(side | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    // Makes the texts of the whole row to answer for one cell. Nothing is cached, so a changed
    // mark needs no clearing up.
    const QStringList cells = SumsCells(rows_[static_cast<std::size_t>(index.row())], by_, LocaleDecimalMark());
    return index.column() < cells.size() ? QVariant(cells[index.column()]) : QVariant();
}

QVariant TSumsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    const QStringList headings = SumsHeadings(by_);
    return section >= 0 && section < headings.size() ? QVariant(headings[section]) : QVariant();
}

// ---- TSumsTable -----------------------------------------------------------

TSumsTable::TSumsTable(TSumsModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
}

int TSumsTable::ContentWidth() const {
    // Room for the scroll bar is counted even while it is hidden, so that it covers no column when
    // it appears.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    // Measured, not read back: the last column stretches to what it is given.
    for (int column = 0; column < model_->columnCount(); ++column) {
        width += std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column));
    }
    return width;
}

QString TSumsTable::SelectedText() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return {};
    // The selection model promises no order; rows picked with Ctrl from the bottom up could
    // otherwise be copied that way round.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text = SumsHeadings(model_->Grain()).join(u'\t') + u'\n';
    const QChar mark = LocaleDecimalMark();
    for (const QModelIndex& row : rows) {
        // The row number indexes the model's vector directly, which holds only while no sorting or
        // filtering model stands between the view and it.
        text += SumsCells(model_->Rows()[static_cast<std::size_t>(row.row())], model_->Grain(), mark).join(u'\t');
        text += u'\n';
    }
    return text;
}

void TSumsTable::CopySelected() const {
    const QString text = SelectedText();
    // With no row selected the clipboard keeps what it held.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TSumsTable::keyPressEvent(QKeyEvent* event) {
    // The view's own copy takes the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        CopySelected();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- TSumsPage ------------------------------------------------------------

TSumsPage::TSumsPage(QWidget* parent)
    : QWidget(parent),
      state_(new QLabel(this)),
      print_(new QPushButton(QStringLiteral("Печать…"), this)),
      pdf_(new QPushButton(QStringLiteral("PDF…"), this)) {
    static const char* const names[kGrains] = {"MonthSums", "QuarterSums", "YearSums"};
    for (int i = 0; i < kGrains; ++i) {
        models_[i] = new TSumsModel(kGrainOf[i], this);
        tables_[i] = new TSumsTable(models_[i], this);
        tables_[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    // The months' table is as wide as its columns: none need stretch.
    tables_[0]->horizontalHeader()->setStretchLastSection(false);
    state_->setObjectName(QStringLiteral("SumsState"));
    state_->setWordWrap(true);
    print_->setObjectName(QStringLiteral("PrintButton"));
    pdf_->setObjectName(QStringLiteral("PdfButton"));
    FitColumns();

    // The explanation and the buttons along the top; the months down the
    // left, as wide as their columns, where a year of them has room; the
    // quarters and the years beside them, taking the rest.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(state_, 1);
    top->addWidget(print_);
    top->addWidget(pdf_);
    page->addLayout(top);
    auto* grid = new QGridLayout;
    grid->addWidget(tables_[0], 0, 0, 2, 1);
    grid->addWidget(tables_[1], 0, 1);
    grid->addWidget(tables_[2], 1, 1);
    grid->setColumnStretch(1, 1);
    // Three parts of the height to one, as a year can bring four rows to the quarters' table but
    // only one to the years'.
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 1);
    page->addLayout(grid, 1);

    connect(print_, &QPushButton::clicked, this, &TSumsPage::PrintAsked);
    connect(pdf_, &QPushButton::clicked, this, &TSumsPage::PdfAsked);
    // Comes last because it sets the label and buttons and fits them, so they must exist by now.
    Clear();
}

void TSumsPage::Show(TSumsReport report) {
    // Every table made before any is shown: a sum beyond the range shows none.
    std::vector<TSumsRow> rows[kGrains];
    for (int i = 0; i < kGrains; ++i) rows[i] = SumsRows(report.Months, kGrainOf[i]);
    // Reached only when all three sets of rows exist. An error thrown above leaves the former
    // report, its tables and empty_ in agreement. The report is moved no earlier because SumsRows
    // reads its months.
    report_ = std::move(report);
    for (int i = 0; i < kGrains; ++i) models_[i]->SetRows(std::move(rows[i]));
    empty_ = false;
    // Has to follow SetRows, since the columns are measured from the cells the models now hold.
    FitColumns();
    Retranslate();
}

void TSumsPage::Clear() {
    // Emptied with its memory, as the report the page belongs to.
    report_ = {};
    // The headings remain, because the column count depends on the grain and not on the rows.
    for (TSumsModel* model : models_) model->SetRows({});
    empty_ = true;
    Retranslate();
}

void TSumsPage::FitColumns() {
    for (TSumsTable* table : tables_) table->resizeColumnsToContents();
    // The months' table as wide as its columns and its scroll bar.
    TSumsTable* months = tables_[0];
    // The width is fixed, so the layout gives spare room to the other two tables and does not
    // correct this one by itself. Whatever changes the texts or the font must call FitColumns
    // again.
    months->setFixedWidth(months->ContentWidth());
}

// The buttons with half a character's room either side of their captions,
// the explanation with room for the lines it wraps into; again whenever
// the face changes.
void TSumsPage::FitTexts() {
    for (QPushButton* button : {print_, pdf_}) {
        button->setMinimumWidth(0);
        button->setMinimumWidth(button->sizeHint().width() + button->fontMetrics().averageCharWidth());
    }
    state_->setMinimumHeight(0);
    state_->setMinimumHeight(state_->sizeHint().height());
}

void TSumsPage::changeEvent(QEvent* event) {
    // The tables are left alone here, as their headings are the same in every language.
    if (event->type() == QEvent::LanguageChange) Retranslate();
    if (event->type() == QEvent::FontChange) {
        FitTexts();
        FitColumns();
    }
    if (event->type() == QEvent::LocaleChange) {
        // The models announce the new amounts before the columns are measured, since another
        // decimal mark can make them wider or narrower.
        for (TSumsModel* model : models_) model->Rewrite();
        FitColumns();
    }
    QWidget::changeEvent(event);
}

void TSumsPage::Retranslate() {
    state_->setText(empty_ ? tr("\"Полный отчет\" sums the months, quarters and years of the report up here.")
                           : tr("Select rows and press Ctrl+C to copy them, with their headings, into a spreadsheet."));
    print_->setEnabled(!empty_);
    pdf_->setEnabled(!empty_);
    // Runs after the new text is set: it may wrap into a different number of lines, and the
    // label's minimum height comes from them.
    FitTexts();
}
