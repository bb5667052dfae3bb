// The sums page on paper: the PDF that "PDF…" writes and the pages the print
// preview shows, read back with pdftotext (poppler-utils), in Russian, with
// the date printed pinned by SOURCE_DATE_EPOCH.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <algorithm>
#include <memory>

#include "Cp1251Codec.h"
#include "FakeDialogs.h"
#include "KkmReportProcess.h"
#include "Translations.h"
#include "UnderWine.h"
#include "Unit1.h"

namespace {

// 1 January 2008, 00:00 UTC.
const QByteArray PrintedAt = QByteArrayLiteral("1199145600");

// One record a month from January of `firstYear` for `months` months; the
// sales of a month are 1000 + its running number, its returns one tenth of
// its number.
QString MonthlyReport(int firstYear, int months) {
    QString text;
    for (int i = 0; i < months; ++i) {
        text += QStringLiteral("Итог продаж: %1.25\r\nИтог возвратов продаж: %2.50\r\nДата: 15.%3.%4\r\n\r\n")
                    .arg(1000 + i)
                    .arg(i)
                    .arg(i % 12 + 1, 2, 10, QChar(u'0'))
                    .arg(firstYear + i / 12);
    }
    return text;
}

// The text of a PDF as pdftotext lays it out, each page's lines with their
// blanks run together into one; pages are parted by form feeds.
std::vector<QStringList> PdfPages(const QByteArray& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "pdftotext did not start: install poppler-utils (bash scripts/setup.sh test)";
        return {};
    }
    process.write(pdf);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << process.readAllStandardError().toStdString();
        return {};
    }
    std::vector<QStringList> pages;
    QStringList split = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!split.isEmpty() && split.back().trimmed().isEmpty()) split.removeLast();
    for (const QString& page : split) {
        QStringList lines;
        for (const QString& line : page.split(u'\n')) {
            if (!line.trimmed().isEmpty()) lines << line.simplified();
        }
        pages.push_back(lines);
    }
    return pages;
}

class PrintedPageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        qputenv("SOURCE_DATE_EPOCH", PrintedAt);
        translator_ = kkm::InstallOwnTranslations(kkm::UiLanguage::Russian);
        ASSERT_NE(translator_, nullptr);
        auto fake = std::make_unique<FakeDialogs>();
        dialogs_ = fake.get();
        form_ = std::make_unique<TForm1>(std::move(fake));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override {
        form_.reset();
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
        qunsetenv("SOURCE_DATE_EPOCH");
    }

    void Click(const char* name) const {
        auto* button = form_->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        auto* pages = form_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(button)) pages->setCurrentIndex(i);
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString WriteReport(const QString& path, const QString& text) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = kkm::ToCp1251(text);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Opens the report and runs the full report over it.
    void Run(const QString& source) const {
        dialogs_->fileAnswers.push_back(source);
        Click("Button2");
        Click("Button3");
        ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    }
    // The PDF the window writes where the save dialog says.
    QByteArray SavedPdf(const QString& target) const {
        dialogs_->pdfAnswers.push_back(target);
        Click("PdfButton");
        EXPECT_TRUE(dialogs_->errors.empty()) << (dialogs_->errors.empty() ? "" : dialogs_->errors[0].text.toStdString());
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    QTemporaryDir folder_;
    QTranslator* translator_ = nullptr;
    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

// kkm-report's rows at a grain ("2008 1 1000,25 0,50"), its amounts with the
// decimal comma the window shows under the Russian locale.
QStringList CsvRows(const QString& source, const char* by) {
    const kkm::test::Result run =
        kkm::test::KkmReport({QStringLiteral("--view"), QStringLiteral("csv"), QStringLiteral("--by"),
                              QString::fromLatin1(by), source});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    QStringList rows = QString::fromStdString(run.Out).split(u'\n', Qt::SkipEmptyParts);
    if (!rows.isEmpty()) rows.removeFirst();
    for (QString& row : rows) row = row.split(u',').join(u' ').replace(u'.', u',');
    return rows;
}

// Whether a printed line is the row: its keys, then (past the months held)
// its sales and returns.
bool IsRowOf(const QString& line, const QString& csvRow, int keys) {
    const QStringList want = csvRow.split(u' ');
    const QStringList got = line.split(u' ');
    if (got.size() < want.size()) return false;
    const int covered = got.size() > want.size() + 1 ? 1 : 0;  // Месяцев beside the keys
    for (int i = 0; i < want.size(); ++i) {
        const int at = i < keys ? i : i + covered;
        if (at >= got.size() || got[at] != want[i]) return false;
    }
    return true;
}

TEST_F(PrintedPageTest, PrintedPageHoldsTheFiguresAndThePeriodOnOnePageForAYear) {
    KKM_SKIP_UNDER_WINE("pdftotext is a program of the Linux side");
    const QString sources = folder_.filePath(QStringLiteral("Отчёты"));
    ASSERT_TRUE(QDir().mkdir(sources));
    // A year from its January to its November: the year, and its last
    // quarter, partial.
    const QString source = WriteReport(sources + QStringLiteral("/Касса 2008.txt"), MonthlyReport(2008, 11));
    Run(source);

    const QByteArray pdf = SavedPdf(folder_.filePath(QStringLiteral("Итоги 2008.pdf")));
    ASSERT_EQ(dialogs_->pdfDialogStarts.size(), 1u);
    EXPECT_EQ(dialogs_->pdfDialogStarts[0], sources + QStringLiteral("/Касса 2008.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const std::vector<QStringList> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);  // a year fits one page
    const QStringList& lines = pages[0];

    EXPECT_EQ(lines.value(0), QStringLiteral("Продажи и возвраты по месяцам, кварталам и годам"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Источник: Касса 2008.txt")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Период: 15.01.2008 – 15.11.2008")));
    for (const char* heading : {"Месяцы", "Кварталы", "Годы"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(heading))) << heading;
    }
    // Every row of kkm-report's tables, in its order.
    struct Grain {
        const char* by;
        int keys;
    };
    for (const Grain grain : {Grain{"month", 2}, Grain{"quarter", 2}, Grain{"year", 1}}) {
        SCOPED_TRACE(grain.by);
        const QStringList rows = CsvRows(source, grain.by);
        ASSERT_FALSE(rows.isEmpty());
        qsizetype from = 0;
        for (const QString& row : rows) {
            qsizetype at = from;
            while (at < lines.size() && !IsRowOf(lines[at], row, grain.keys)) ++at;
            ASSERT_LT(at, lines.size()) << "no printed row " << row.toStdString();
            from = at + 1;
        }
    }
    // The months held and the partial mark; the revenue.
    EXPECT_TRUE(lines.contains(QStringLiteral("2008 1 3 3003,75 4,50 2999,25")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2008 4 2 2019,50 20,00 1999,50 неполный")));
    EXPECT_TRUE(lines.contains(QStringLiteral("2008 11 11057,75 60,50 10997,25 неполный")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Итого: продажи 11057,75, возвраты 60,50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Проверка: все строки прочитаны так, как написаны.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Напечатано: 01.01.2008 00:00")));
    EXPECT_EQ(lines.back(), QStringLiteral("Страница 1 из 1"));

    // The print preview shows the same pages.
    Click("PrintButton");
    ASSERT_EQ(dialogs_->previews.size(), 1u);
    EXPECT_EQ(dialogs_->previews[0].title, QStringLiteral("Продажи и возвраты по месяцам, кварталам и годам"));
    EXPECT_EQ(dialogs_->previews[0].pages, 1);
    EXPECT_EQ(PdfPages(dialogs_->previews[0].pdf), pages);
}

TEST_F(PrintedPageTest, PrintedPageOfThreeYearsRunsOnWithItsHeadersRepeated) {
    KKM_SKIP_UNDER_WINE("pdftotext is a program of the Linux side");
    const QString source = WriteReport(folder_.filePath(QStringLiteral("three.txt")), MonthlyReport(2007, 36));
    Run(source);
    const std::vector<QStringList> pages = PdfPages(SavedPdf(folder_.filePath(QStringLiteral("three.pdf"))));
    ASSERT_GE(pages.size(), 2u);  // a year fits a page, three do not

    const QString monthHeader = QStringLiteral("Год Месяц Продажи Возвраты Выручка");
    const QString quarterHeader = QStringLiteral("Год Квартал Месяцев Продажи Возвраты Выручка Примечание");
    const QRegularExpression yearHeading(QStringLiteral("^\\d{4}$"));
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const QStringList& lines = pages[page];
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.back(), QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages.size()));
        // A later page goes on with the next year, under its tables' headers.
        if (page > 0) {
            EXPECT_TRUE(yearHeading.match(lines[0]).hasMatch()) << lines[0].toStdString();
            EXPECT_EQ(lines.value(2), monthHeader);
        }
    }
    for (int y = 0; y < 3; ++y) {
        const QString year = QString::number(2007 + y);
        SCOPED_TRACE(year.toStdString());
        // The year whole on one page: its months, each sold 1000 and its
        // number, returned its number and a half; then its quarters.
        const auto page = std::find_if(pages.begin(), pages.end(),
                                       [&](const QStringList& lines) { return lines.contains(year); });
        ASSERT_NE(page, pages.end());
        const qsizetype at = page->indexOf(year);
        EXPECT_EQ(page->value(at + 1), QStringLiteral("Месяцы"));
        EXPECT_EQ(page->value(at + 2), monthHeader);
        for (int month = 1; month <= 12; ++month) {
            const int i = y * 12 + month - 1;
            const QString row = QStringLiteral("%1 %2 %3,25 %4,50 999,75").arg(year).arg(month).arg(1000 + i).arg(i);
            EXPECT_EQ(page->value(at + 2 + month), row);
        }
        EXPECT_EQ(page->value(at + 15), QStringLiteral("Кварталы"));
        EXPECT_EQ(page->value(at + 16), quarterHeader);
        EXPECT_TRUE(page->value(at + 20).startsWith(year + QStringLiteral(" 4 3 "))) << page->value(at + 20).toStdString();
    }
    // The years, and the totals, after the last year's tables.
    const QStringList& last = pages.back();
    EXPECT_TRUE(last.contains(QStringLiteral("Годы")));
    EXPECT_TRUE(last.contains(QStringLiteral("2009 12 12357,00 360,00 11997,00")));
    EXPECT_TRUE(last.contains(QStringLiteral("Итого: продажи 36639,00, возвраты 648,00")));

    Click("PrintButton");
    ASSERT_EQ(dialogs_->previews.size(), 1u);
    EXPECT_EQ(dialogs_->previews[0].pages, static_cast<int>(pages.size()));
}

// Two short years, a winter's months, share one page.
TEST_F(PrintedPageTest, PrintedPageHoldsShortYearsTogether) {
    KKM_SKIP_UNDER_WINE("pdftotext is a program of the Linux side");
    Run(QStringLiteral(KKM_EXAMPLES_DIR "/sample-report.txt"));
    const std::vector<QStringList> pages = PdfPages(SavedPdf(folder_.filePath(QStringLiteral("winter.pdf"))));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2007")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("2008")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Период: 26.11.2007 – 14.02.2008")));
}

// The PDF itself, where pdftotext is not at hand (under Wine too): an A4
// document of one page per year's report, written only where the user says,
// and a write that fails shown in the error box.
TEST_F(PrintedPageTest, PrintedPageIsWrittenAsAnA4PdfWhereTheUserSays) {
    const QString source = WriteReport(folder_.filePath(QStringLiteral("year.txt")), MonthlyReport(2008, 12));
    Run(source);
    // Cancelled: nothing written.
    Click("PdfButton");
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{QStringLiteral("year.txt")});

    const QByteArray pdf = SavedPdf(folder_.filePath(QStringLiteral("year.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pdf.count("/Type /Page\n"), 1);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595.000000 842.000000]"));  // A4 in points
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), (QStringList{"year.pdf", "year.txt"}));

    // A folder that is not there: the writer's error, and no file.
    const QString missing = folder_.filePath(QStringLiteral("нет/year.pdf"));
    dialogs_->pdfAnswers.push_back(missing);
    Click("PdfButton");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_TRUE(dialogs_->errors[0].text.contains(QDir::toNativeSeparators(missing)))
        << dialogs_->errors[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
