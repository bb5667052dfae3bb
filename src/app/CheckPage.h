// The window's check page: the lines of the source that the last full
// report read otherwise than they are written (the findings of
// kkm-report check), one row each, in a list that fills the page.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <cstddef>
#include <vector>

#include "Findings.h"

class QLabel;
class QTableView;

// The findings as a table: the line's number, the line as it stands, what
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
};

class TCheckPage final : public QWidget {
    Q_OBJECT

public:
    explicit TCheckPage(QWidget* parent = nullptr);

    // The findings of the last run, in place of the ones before; `ran`
    // tells a run (whose findings may be none) from a load that forgets them.
    void Show(std::vector<kkm::Finding> findings, bool ran = true);
    // How many findings it lists.
    std::size_t Count() const noexcept { return model_->Findings().size(); }
signals:
    // A row was chosen (double-click or Enter): its source line, counted
    // from 1, or 0 for a finding of the source as a whole.
    void LineChosen(std::size_t line);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // The whole finding of the current row, which its cell may cut.
    void ShowCurrentWhole();

    TCheckModel* model_;
    QTableView* list_;
    QLabel* state_;
    QLabel* whole_;
    bool ran_ = false;
};
