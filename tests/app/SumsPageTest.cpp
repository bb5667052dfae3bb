// The window's sums page "Итоги", driven offscreen with the dialogs answered
// by a fake: its tables against kkm-report's month table of the same file,
// when it is empty, and what Ctrl+C copies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Cp1251Codec.h"
#include "FakeDialogs.h"
#include "KkmReportProcess.h"
#include "SumsPage.h"
#include "Unit1.h"

namespace {

// One record per month: its sales, returns and date.
struct Record {
    const char* sales;
    const char* returns;
    const char* date;
};

QString ReportText(std::initializer_list<Record> records) {
    QString text;
    for (const Record& record : records) {
        text += QStringLiteral("Итог продаж: %1\r\nИтог возвратов продаж: %2\r\nДата: %3\r\n\r\n")
                    .arg(QString::fromLatin1(record.sales), QString::fromLatin1(record.returns),
                         QString::fromLatin1(record.date));
    }
    return text;
}

class SumsPageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        auto fake = std::make_unique<FakeDialogs>();
        dialogs_ = fake.get();
        form_ = std::make_unique<TForm1>(std::move(fake));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    template <typename Widget>
    Widget* Get(const char* name) const {
        auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    TSumsTable* Table(const char* name) const { return Get<TSumsTable>(name); }
    void ShowPageOf(QWidget* control) const {
        auto* pages = Get<QTabWidget>("PageControl1");
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(control)) pages->setCurrentIndex(i);
        }
    }
    void Click(const char* name) const {
        auto* button = Get<QPushButton>(name);
        ShowPageOf(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString WriteReport(const QString& name, const QString& text) const {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = kkm::ToCp1251(text);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    void Open(const QString& path) const {
        dialogs_->fileAnswers.push_back(path);
        Click("Button2");
    }
    // A table's cells as shown, row by row.
    static std::vector<QStringList> Cells(const TSumsTable* table) {
        std::vector<QStringList> rows;
        const QAbstractItemModel* model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column) {
                cells << model->index(row, column).data().toString();
            }
            rows.push_back(cells);
        }
        return rows;
    }
    static QStringList Headings(const TSumsTable* table) {
        QStringList headings;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            headings << table->model()->headerData(column, Qt::Horizontal).toString();
        }
        return headings;
    }
    bool PageIsEmpty() const {
        return Table("MonthSums")->model()->rowCount() == 0 && Table("QuarterSums")->model()->rowCount() == 0 &&
               Table("YearSums")->model()->rowCount() == 0 && !Get<QPushButton>("PrintButton")->isEnabled() &&
               !Get<QPushButton>("PdfButton")->isEnabled();
    }

    QTemporaryDir folder_;
    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

// kkm-report's CSV rows at a grain, without the header, each split at its
// commas (no field of these reports is quoted), amounts with the decimal
// comma the window shows under the Russian locale.
std::vector<QStringList> CsvRows(const QString& source, const char* by) {
    const kkm::test::Result run =
        kkm::test::KkmReport({QStringLiteral("--view"), QStringLiteral("csv"), QStringLiteral("--by"),
                              QString::fromLatin1(by), source});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    QStringList lines = QString::fromStdString(run.Out).split(u'\n', Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst();
    std::vector<QStringList> rows;
    for (const QString& line : lines) {
        QStringList fields = line.split(u',');
        for (QString& field : fields) field.replace(u'.', u',');
        rows.push_back(fields);
    }
    return rows;
}

// The clipboard's text, as UTF-8 for readable failures.
std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }

// Sales less returns of two shown amounts ("1234,50"), in kopecks.
qint64 Kopecks(QString amount) { return amount.remove(u',').toLongLong(); }

TEST_F(SumsPageTest, SumsPageHoldsTheFiguresOfKkmReportWithThePartialPeriodsMarked) {
    // 2008: the whole first quarter, one month of the second; 2009: its
    // December alone. Amounts with more than two decimals are cut.
    const QString source = WriteReport(QStringLiteral("year.txt"), ReportText({
                                                                        {"1000.50", "10.00", "15.01.2008"},
                                                                        {"2000.255", "0", "15.02.2008"},
                                                                        {"3000", "300.10", "15.03.2008"},
                                                                        {"400.40", "0.40", "15.04.2008"},
                                                                        {"5000.05", "5.05", "31.12.2009"},
                                                                    }));
    Open(source);
    Click("Button3");
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();

    auto* pages = Get<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->tabText(pages->indexOf(Get<QWidget>("TabSheet6"))), QStringLiteral("Итоги"));
    EXPECT_EQ(Headings(Table("MonthSums")),
              (QStringList{"Год", "Месяц", "Продажи", "Возвраты", "Выручка"}));
    EXPECT_EQ(Headings(Table("QuarterSums")),
              (QStringList{"Год", "Квартал", "Месяцев", "Продажи", "Возвраты", "Выручка", "Примечание"}));
    EXPECT_EQ(Headings(Table("YearSums")),
              (QStringList{"Год", "Месяцев", "Продажи", "Возвраты", "Выручка", "Примечание"}));

    // Each table: kkm-report's keys and sums, the revenue, and for quarters
    // and years the months held and the mark.
    struct Grain {
        const char* table;
        const char* by;
        int keys;  // the key columns: year and month or quarter, or year
        std::size_t rows;
        std::vector<QStringList> cover;  // Месяцев and Примечание of each row
    };
    const QString partial = QStringLiteral("неполный");
    const Grain grains[] = {
        {"MonthSums", "month", 2, 5, {}},
        {"QuarterSums", "quarter", 2, 3, {{"3", ""}, {"1", partial}, {"1", partial}}},
        {"YearSums", "year", 1, 2, {{"4", partial}, {"1", partial}}},
    };
    for (const Grain& grain : grains) {
        SCOPED_TRACE(grain.table);
        const std::vector<QStringList> expected = CsvRows(source, grain.by);
        const std::vector<QStringList> shown = Cells(Table(grain.table));
        ASSERT_EQ(shown.size(), grain.rows);
        ASSERT_EQ(expected.size(), grain.rows);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            const QStringList& row = shown[i];
            const bool covered = !grain.cover.empty();
            QStringList keysAndSums = row.mid(0, grain.keys);
            const int sums = grain.keys + (covered ? 1 : 0);
            keysAndSums << row[sums] << row[sums + 1];
            EXPECT_EQ(keysAndSums, expected[i]);
            EXPECT_EQ(Kopecks(row[sums + 2]), Kopecks(row[sums]) - Kopecks(row[sums + 1])) << "Выручка";
            if (covered) {
                EXPECT_EQ((QStringList{row[grain.keys], row.back()}), grain.cover[i]);
            }
        }
    }
    // The figures themselves, once: the cut third decimal, the decimal comma.
    EXPECT_EQ(Cells(Table("MonthSums"))[1], (QStringList{"2008", "2", "2000,25", "0,00", "2000,25"}));
    EXPECT_EQ(Cells(Table("QuarterSums"))[0],
              (QStringList{"2008", "1", "3", "6000,75", "310,10", "5690,65", ""}));
}

TEST_F(SumsPageTest, SumsPageIsEmptyUntilARunCompletesAndEmptiedOnOpen) {
    const QString good = WriteReport(QStringLiteral("good.txt"), ReportText({{"10", "1", "30.01.2008"}}));
    EXPECT_TRUE(PageIsEmpty());
    Open(good);
    EXPECT_TRUE(PageIsEmpty());  // a source alone is no report
    Click("Button3");
    EXPECT_FALSE(PageIsEmpty());
    EXPECT_EQ(Cells(Table("MonthSums")).size(), 1u);

    // Opening a file, the same one included, empties it.
    Open(good);
    EXPECT_TRUE(PageIsEmpty());
    Click("Button3");
    EXPECT_FALSE(PageIsEmpty());

    // A run that stops keeps nothing here, though its totals stay in their fields.
    Open(WriteReport(QStringLiteral("bad.txt"),
                     QStringLiteral("Итог продаж: 10\nДата: 30.01.2008\nИтог продаж: 20\nДата: 01.AB.2008\n")));
    Click("Button3");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_TRUE(PageIsEmpty());
    // A disabled button opens nothing.
    Click("PrintButton");
    Click("PdfButton");
    EXPECT_TRUE(dialogs_->previews.empty());
    EXPECT_TRUE(dialogs_->pdfDialogStarts.empty());

    // A second run that completes fills it again.
    Open(good);
    Click("Button3");
    EXPECT_FALSE(PageIsEmpty());
}

TEST_F(SumsPageTest, SumsPageCopiesTheSelectedRowsWithTheirHeadings) {
    Open(WriteReport(QStringLiteral("copy.txt"), ReportText({
                                                     {"1234567.89", "0.5", "15.01.2008"},
                                                     {"20", "25", "15.05.2008"},
                                                     {"30", "3", "15.09.2008"},
                                                 })));
    Click("Button3");
    TSumsTable* quarters = Table("QuarterSums");
    ShowPageOf(quarters);
    quarters->setFocus();
    // Rows 2 and 0 chosen, the last one first: copied in the table's order.
    quarters->selectionModel()->clearSelection();
    quarters->selectionModel()->select(quarters->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    quarters->selectionModel()->select(quarters->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::clipboard()->clear();
    QTest::keyClick(quarters, Qt::Key_C, Qt::ControlModifier);
    // Tab-separated, the decimal comma, no grouping of thousands.
    EXPECT_EQ(Clipboard(),
              std::string("Год\tКвартал\tМесяцев\tПродажи\tВозвраты\tВыручка\tПримечание\n"
                             "2008\t1\t1\t1234567,89\t0,50\t1234567,39\tнеполный\n"
                             "2008\t3\t1\t30,00\t3,00\t27,00\tнеполный\n"));

    // The months: May returned more than it sold.
    TSumsTable* months = Table("MonthSums");
    months->setFocus();
    months->selectRow(1);
    QTest::keyClick(months, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(),
              std::string("Год\tМесяц\tПродажи\tВозвраты\tВыручка\n2008\t5\t20,00\t25,00\t-5,00\n"));

    // Under a locale with a decimal point, the point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTest::keyClick(months, Qt::Key_C, Qt::ControlModifier);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(Clipboard(),
              std::string("Год\tМесяц\tПродажи\tВозвраты\tВыручка\n2008\t5\t20.00\t25.00\t-5.00\n"));
}

}  // namespace
