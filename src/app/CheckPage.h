// The window's check page: the lines of the source that the last full
// report read otherwise than they are written (the findings of
// kkm-report check), one row each, in a list that fills the page.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "Findings.h"

class QLabel;
class QTableView;

// The findings as a table: the line's number (its file's name before it,
// "FILE:LINE", when the run named its sources), the line as it stands, what
// the report took of it and why. Rows are worded when shown, so a run with
// many findings costs no widget and no text per row.
class TCheckModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { LineColumn, TextColumn, TakenColumn, WhyColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void SetFindings(std::vector<kkm::Finding> findings);
    const std::vector<kkm::Finding>& Findings() const noexcept { return findings_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<kkm::Finding> findings_;
    bool namesFiles_ = false;  // a finding names its file: the line column holds places
};

class TCheckPage final : public QWidget {
    Q_OBJECT

public:
    explicit TCheckPage(QWidget* parent = nullptr);

    // The findings of the last run, in place of the ones before; `ran`
    // tells a run (whose findings may be none) from a load that forgets them.
    // `oneSource`: the name under which the run read several files' lines
    // as one text, after she edited them; the page says so.
    void Show(std::vector<kkm::Finding> findings, bool ran = true, const QString& oneSource = {});
    // How many findings it lists.
    std::size_t Count() const noexcept { return model_->Findings().size(); }
signals:
    // A row was chosen (double-click or Enter): its file as the run named
    // it (UTF-8, empty for a text area's one source) and its line within
    // that file, counted from 1, or 0 for a finding of the file as a whole.
    void LineChosen(const std::string& file, std::size_t line);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // The whole finding of the current row, which its cell may cut.
    void ShowCurrentWhole();

    TCheckModel* model_;
    QTableView* list_;
    QLabel* state_;
    QLabel* oneSource_;
    QLabel* whole_;
    bool ran_ = false;
    QString oneSourceName_;
};
