#include "CheckPage.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "Cp1251Codec.h"
#include "Error.h"
#include "TranslatedWording.h"

void TCheckModel::SetFindings(std::vector<kkm::Finding> findings) {
    beginResetModel();
    findings_ = std::move(findings);
    namesFiles_ =
        std::any_of(findings_.begin(), findings_.end(), [](const kkm::Finding& f) { return !f.File.empty(); });
    endResetModel();
}

int TCheckModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(findings_.size());
}

int TCheckModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TCheckModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= findings_.size()) return {};
    const kkm::Finding& finding = findings_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case LineColumn: {
            // Among several files a line's number alone says nothing: the
            // file goes before it, as kkm-report check writes its place.
            if (!finding.File.empty()) {
                const QString file = QString::fromStdString(finding.File);
                return finding.Line == 0 ? file : file + u':' + QString::number(finding.Line);
            }
            return finding.Line == 0 ? QVariant(QStringLiteral("—")) : QVariant(static_cast<qulonglong>(finding.Line));
        }
        case TextColumn:
            return kkm::FromCp1251(finding.LineText);
        case TakenColumn:
            return kkm::FromCp1251(kkm::FindingTakenAs(finding, kkm::TranslatedWording()));
        case WhyColumn:
            return kkm::FromCp1251(kkm::WithFullStop(kkm::FindingMessage(finding, kkm::TranslatedWording())));
        default:
            return {};
    }
}

QVariant TCheckModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    switch (section) {
        case LineColumn:
            return namesFiles_ ? tr("File:line") : tr("Line");
        case TextColumn:
            return tr("As written");
        case TakenColumn:
            return tr("Taken as");
        case WhyColumn:
            return tr("Why");
        default:
            return {};
    }
}

TCheckPage::TCheckPage(QWidget* parent)
    : QWidget(parent),
      model_(new TCheckModel(this)),
      list_(new QTableView(this)),
      state_(new QLabel(this)),
      oneSource_(new QLabel(this)),
      whole_(new QLabel(this)) {
    list_->setObjectName(QStringLiteral("CheckList"));
    state_->setObjectName(QStringLiteral("CheckState"));
    state_->setWordWrap(true);
    oneSource_->setObjectName(QStringLiteral("CheckOneSource"));
    oneSource_->setWordWrap(true);
    // A reason longer than its column is cut there; below the list it
    // stands whole, in words that can be selected and copied.
    whole_->setObjectName(QStringLiteral("CheckWhole"));
    whole_->setWordWrap(true);
    whole_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    // Rows of one height, which the view need not measure: a list of a
    // hundred thousand rows opens at once.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(state_);
    layout->addWidget(oneSource_);
    layout->addWidget(list_, 1);
    layout->addWidget(whole_);

    connect(list_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid()) return;
        const kkm::Finding& finding = model_->Findings()[static_cast<std::size_t>(index.row())];
        emit LineChosen(finding.File, finding.Line);
    });
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TCheckPage::ShowCurrentWhole);
    connect(model_, &QAbstractItemModel::modelReset, this, &TCheckPage::ShowCurrentWhole);
    Retranslate();
}

void TCheckPage::Show(std::vector<kkm::Finding> findings, bool ran, const QString& oneSource) {
    ran_ = ran;
    oneSourceName_ = ran ? oneSource : QString();
    model_->SetFindings(std::move(findings));
    if (!model_->Findings().empty()) {
        // The number and what was taken as wide as the rows on show and the
        // header need (the view measures only those), the line's text a
        // share of the page; "why", the longest, the rest.
        list_->resizeColumnToContents(TCheckModel::LineColumn);
        list_->resizeColumnToContents(TCheckModel::TakenColumn);
        list_->setColumnWidth(TCheckModel::TextColumn, list_->fontMetrics().averageCharWidth() * 30);
        list_->selectRow(0);
    }
    Retranslate();
}

void TCheckPage::ShowCurrentWhole() {
    const QModelIndex current = list_->currentIndex();
    whole_->setText(current.isValid() ? model_->index(current.row(), TCheckModel::WhyColumn).data().toString()
                                      : QString());
    whole_->setVisible(current.isValid());
}

void TCheckPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

void TCheckPage::Retranslate() {
    const bool none = model_->Findings().empty();
    if (!ran_) {
        state_->setText(tr("\"Полный отчет\" checks every line of the source it reads; what it reads otherwise "
                           "than written is listed here."));
    } else if (none) {
        state_->setText(tr("The report reads the source as it is written: no line is read otherwise."));
    } else {
        state_->setText(tr("Double-click a line, or press Enter, to see it in the source."));
    }
    // Her edit may have moved lines from one file into another: the files'
    // places are gone, and the lines are counted from the text's first.
    // The name last: it carries quotation marks of its own.
    oneSource_->setText(tr("The text was edited after the files were opened, so it is read as one source, its "
                           "lines counted from the first: %1")
                            .arg(oneSourceName_));
    oneSource_->setVisible(!oneSourceName_.isEmpty());
    list_->setVisible(!none);
    ShowCurrentWhole();
}
