// The workbook's record sheets when a sheet's rows run out: made here with
// a small number of rows a sheet, and read back by the checker of
// kkm-report's workbooks (tests/cli/check_workbook.py, openpyxl), which
// holds every row against the records it reads from the sources itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "SessionRun.h"
#include "Report.h"
#include "TestText.h"
#include "TextLines.h"
#include "Workbook.h"

namespace kkm {
namespace {

class WorkbookRecords : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Write(const QString& name, const std::string& bytes) const {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    // The workbook of the sources read as one report, as kkm-report reads
    // them: the records' lines count over all of them.
    QString Workbook(const std::vector<std::pair<QString, std::string>>& sources, std::uint32_t sheetRows) const {
        std::string all;
        std::vector<WorkbookSource> named;
        for (const auto& [name, bytes] : sources) {
            named.push_back({name.toStdString(), static_cast<std::size_t>(test::LinesOf(all).Count())});
            all += bytes;
        }
        TextLines report;
        test::GatheringSink sink;
        test::RunLines(test::LinesOf(all), report, NumberFormat{'.'}, &sink);
        return Write(QStringLiteral("Записи.xlsx"), WorkbookBytes({sink.Months, sink.Records, named}, sheetRows));
    }

    // The checker's verdict on the record sheets: empty when it found no
    // fault.
    static QString Check(const QString& workbook, std::uint32_t sheetRows, const QStringList& sources) {
        QProcess checker;
        checker.setProcessChannelMode(QProcess::MergedChannels);
        checker.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(KKM_WORKBOOK_CHECK), QStringLiteral("--records"), workbook,
                                  QString::number(sheetRows)} +
                          sources);
        if (!checker.waitForFinished(120000)) return QStringLiteral("the checker did not finish");
        const QString said = QString::fromUtf8(checker.readAll());
        return checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0 ? QString() : said;
    }

    QTemporaryDir folder_;
};

// Seven records in three files: the first ends with a record's date line,
// the second holds a sales total alone, whose record the third closes. Each
// sheet holds its share in a table of its own, "Записи", "Записи_2", ...,
// and every record names the file and the line of its date.
TEST_F(WorkbookRecords, GoOnInFurtherSheetsWhenASheetsRowsRunOut) {
    const std::string fixture = test::FixtureBytes("period-totals.txt");
    const auto afterLine = [&](int lines) {
        std::size_t at = 0;
        for (int line = 0; line < lines; ++line) at = fixture.find('\n', at) + 1;
        return at;
    };
    const std::size_t nine = afterLine(9);
    const std::size_t ten = afterLine(10);
    const std::vector<std::pair<QString, std::string>> parts = {
        {QStringLiteral("первый.txt"), fixture.substr(0, nine)},
        {QStringLiteral("второй.txt"), fixture.substr(nine, ten - nine)},
        {QStringLiteral("третий.txt"), fixture.substr(ten)},
    };
    QStringList paths;
    for (const auto& [name, bytes] : parts) paths << Write(name, bytes);
    // A record a sheet, three (the last sheet holds one), all seven
    // exactly, room to spare; a sheet's rows count its header, the empty
    // row and the total row.
    for (const std::uint32_t rows : {4u, 6u, 10u, 11u}) {
        EXPECT_EQ(Check(Workbook(parts, rows), rows, paths), QString()) << rows << " rows a sheet";
    }
}

// A report without records (the window shows an empty file as one) still
// has its record sheet: a table needs a data row, and it is empty.
TEST_F(WorkbookRecords, OfNoRecordIsOneEmptyRow) {
    const QString empty = Write(QStringLiteral("пусто.txt"), "");
    const QString workbook = Workbook({{QStringLiteral("пусто.txt"), ""}}, 5);
    EXPECT_EQ(Check(workbook, 5, {empty}), QString());
}

// The date's text as it stands and the file's name go into the page header
// and the document properties, whose markup takes no control characters:
// the cells keep them, the markup has blanks for them.
TEST_F(WorkbookRecords, KeepTheirMarkupWhateverTheTextsHold) {
    const std::string source =
        test::Cp1251Of("Итог продаж: 5\nИтог возвратов продаж: 1\nДата: 01.02.2008 \x01\x1f <смена & \"1\">\n");
    const QString name = QStringLiteral("касса\u0002.txt");
    const QString path = Write(name, source);
    EXPECT_EQ(Check(Workbook({{name, source}}, MaxSheetRows), MaxSheetRows, {path}), QString());
}

}  // namespace
}  // namespace kkm
