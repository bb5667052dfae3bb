// kkm-report's quarter and year rows (--by), the output to a file (-o) and
// the workbook (--view xlsx), run as a separate process. What the workbook
// holds is read back by tests/cli/check_workbook.py.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <utility>

#include "KkmReportProcess.h"
#include "TestText.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>

#include "Program.h"
#include "Workbook.h"
#endif

namespace {

const QString Sample = QStringLiteral(KKM_EXAMPLES_DIR "/sample-report.txt");
// Months across a year boundary, January met twice, a month 13 and a month
// 00, figures with a third decimal and one of 10^12 - 0.01.
const QString Fixture = QString::fromStdString(kkm::test::FixturePath("period-totals.txt"));

using kkm::test::KkmReport;
using kkm::test::Result;

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(cannot open " + path.toStdString() + ")";
    return file.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

const QString View = QStringLiteral("--view");
const QString By = QStringLiteral("--by");

// The fixture's rows, worked by hand from its records (each month's figures
// cut to kopecks as the month table shows them):
//   2007 Q4: 100.00 + 200.10; 2008 Q1: January 300.00 and again 0.99;
//   2008 Q2: April 400.00; 2008 Q0: month 13; 2009 Q0: month 00.
TEST(By, QuarterAndYearRowsAddTheMonthRowsAsShown) {
    const struct {
        QStringList arguments;
        std::string out;
    } cases[] = {
        {{View, QStringLiteral("csv"), By, QStringLiteral("quarter")},
         "year,quarter,sales,returns\n"
         "2007,4,300.10,1.50\n"
         "2008,0,999999999999.99,0.01\n"
         "2008,1,300.99,2.25\n"
         "2008,2,400.00,4.00\n"
         "2009,0,7.77,0.07\n"},
        {{View, QStringLiteral("csv"), By, QStringLiteral("year")},
         "year,sales,returns\n"
         "2007,300.10,1.50\n"
         "2008,1000000000700.98,6.26\n"
         "2009,7.77,0.07\n"},
        // The default and --by month: the month table as before.
        {{View, QStringLiteral("csv"), By, QStringLiteral("month")},
         "year,month,sales,returns\n"
         "2007,11,100.00,1.50\n"
         "2007,12,200.10,0.00\n"
         "2008,1,300.00,2.25\n"
         "2008,4,400.00,4.00\n"
         "2008,1,0.99,0.00\n"
         "2008,13,999999999999.99,0.01\n"
         "2009,0,7.77,0.07\n"},
        // The grand totals stay the report's own.
        // Each row with the calendar months it holds, January met twice
        // once, and whether that is less than its whole; a quarter 0 has
        // its row count and is never partial; a year of month 00 alone
        // holds no calendar month.
        {{View, QStringLiteral("json"), By, QStringLiteral("year")},
         R"({"years":[{"year":2007,"sales":"300.10","returns":"1.50","months":2,"partial":true},)"
         R"({"year":2008,"sales":"1000000000700.98","returns":"6.26","months":2,"partial":true},)"
         R"({"year":2009,"sales":"7.77","returns":"0.07","months":0,"partial":true}],)"
         R"("totals":{"sales":"1000000001008.87","returns":"7.83"}})"
         "\n"},
        {{View, QStringLiteral("json"), By, QStringLiteral("quarter")},
         R"({"quarters":[{"year":2007,"quarter":4,"sales":"300.10","returns":"1.50","months":2,"partial":true},)"
         R"({"year":2008,"quarter":0,"sales":"999999999999.99","returns":"0.01","months":1,"partial":false},)"
         R"({"year":2008,"quarter":1,"sales":"300.99","returns":"2.25","months":1,"partial":true},)"
         R"({"year":2008,"quarter":2,"sales":"400.00","returns":"4.00","months":1,"partial":true},)"
         R"({"year":2009,"quarter":0,"sales":"7.77","returns":"0.07","months":1,"partial":false}],)"
         R"("totals":{"sales":"1000000001008.87","returns":"7.83"}})"
         "\n"},
    };
    for (const auto& c : cases) {
        const Result result = KkmReport(c.arguments + QStringList{Fixture});
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.ExitCode, 0) << what << ": " << result.Err;
        EXPECT_EQ(result.Out, c.out) << what;
    }
    // --by month is the default.
    EXPECT_EQ(KkmReport({View, QStringLiteral("csv"), Fixture}).Out, cases[2].out);
}

TEST(By, ElsewhereIsAWrongCommandLine) {
    const struct {
        QStringList arguments;
        std::string firstLine;
    } cases[] = {
        {{By, QStringLiteral("quarter")}, "kkm-report: --by belongs to the views csv and json.\n"},
        {{View, QStringLiteral("brief"), By, QStringLiteral("year")},
         "kkm-report: --by belongs to the views csv and json.\n"},
        {{View, QStringLiteral("xlsx"), By, QStringLiteral("year")},
         "kkm-report: --by belongs to the views csv and json.\n"},
        {{QStringLiteral("--totals"), By, QStringLiteral("year")},
         "kkm-report: --by belongs to the views csv and json.\n"},
        {{View, QStringLiteral("csv"), By, QStringLiteral("week")},
         "kkm-report: Unknown grain 'week': use month, quarter or year.\n"},
        {{QStringLiteral("check"), By, QStringLiteral("year")}, "kkm-report: --by is not an option of check.\n"},
        {{QStringLiteral("check"), QStringLiteral("-o"), QStringLiteral("x.txt")},
         "kkm-report: --output is not an option of check.\n"},
    };
    for (const auto& c : cases) {
        const Result result = KkmReport(c.arguments + QStringList{Fixture});
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.ExitCode, 2) << what;
        EXPECT_EQ(result.Out, "") << what;
        EXPECT_EQ(result.Err.substr(0, result.Err.find('\n') + 1), c.firstLine) << what;
    }
}

class OutputFile : public ::testing::Test {
protected:
    // The names in the folder, to see that no temporary file is left.
    QStringList Names() const { return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir_;
};

TEST_F(OutputFile, TakesWhatStandardOutputWouldAndLeavesNothingBeside) {
    for (const QString& view : {QStringLiteral("full"), QStringLiteral("columns"), QStringLiteral("csv")}) {
        const QString target = dir_.filePath(QStringLiteral("out-") + view + QStringLiteral(".txt"));
        WriteBytes(target, "what was there before\n");
        const Result written = KkmReport({View, view, QStringLiteral("-o"), target, Sample});
        EXPECT_EQ(written.ExitCode, 0) << written.Err;
        EXPECT_EQ(written.Out, "");
        const Result printed = KkmReport({View, view, Sample});
        ASSERT_FALSE(printed.Out.empty());
        EXPECT_EQ(ReadBytes(target), printed.Out) << view.toStdString();
        // "-" is standard output.
        EXPECT_EQ(KkmReport({View, view, QStringLiteral("-o"), QStringLiteral("-"), Sample}).Out, printed.Out);
    }
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("out-columns.txt"), QStringLiteral("out-csv.txt"),
                                    QStringLiteral("out-full.txt")}));
}

TEST_F(OutputFile, AFailedRunLeavesTheFileThatWasThereWhole) {
    // The month of the second record is no number: the report stops there.
    const QString bad = dir_.filePath(QStringLiteral("bad.txt"));
    WriteBytes(bad, "\xC8\xF2\xEE\xE3 \xEF\xF0\xEE\xE4\xE0\xE6: 1\n\xC4\xE0\xF2\xE0: 01.01.2008\n"
                    "\xC8\xF2\xEE\xE3 \xEF\xF0\xEE\xE4\xE0\xE6: 1\n\xC4\xE0\xF2\xE0: 01.xx.2008\n");
    const std::string before = "the bookkeeper's earlier figures\n";
    for (const QString& view : {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("full")}) {
        for (const QString& source : {bad, dir_.filePath(QStringLiteral("missing.txt"))}) {
            const QString target = dir_.filePath(QStringLiteral("kept.") + view);
            WriteBytes(target, before);
            const Result result = KkmReport({View, view, QStringLiteral("-o"), target, source});
            const std::string what = view.toStdString() + " " + source.toStdString();
            EXPECT_EQ(result.ExitCode, 1) << what;
            EXPECT_NE(result.Err, "") << what;
            EXPECT_EQ(ReadBytes(target), before) << what;
        }
    }
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("bad.txt"), QStringLiteral("kept.csv"), QStringLiteral("kept.full"),
                                    QStringLiteral("kept.xlsx")}));
}

TEST_F(OutputFile, ATargetThatCannotBeWrittenIsAnError) {
    const QString folder = dir_.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString noFolder = dir_.filePath(QStringLiteral("no-such-folder/out.xlsx"));
    for (const QString& target : {folder, noFolder}) {
        for (const QString& view : {QStringLiteral("csv"), QStringLiteral("xlsx")}) {
            const Result result = KkmReport({View, view, QStringLiteral("-o"), target, Sample});
            const std::string what = view.toStdString() + " " + target.toStdString();
            EXPECT_EQ(result.ExitCode, 1) << what;
            EXPECT_EQ(result.Out, "") << what;
            const std::string start = "kkm-report: Cannot write file \"" + target.toStdString() + "\". ";
            EXPECT_EQ(result.Err.substr(0, start.size()), start) << what << ": " << result.Err;
        }
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("no-such-folder"))));
}

// The library that writes the workbook opens files by narrow names; the
// workbook still reaches a folder and a file named in Cyrillic.
TEST_F(OutputFile, AWorkbookGoesToACyrillicNameWhole) {
    const QString folder = dir_.filePath(QStringLiteral("Отчёты за год"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/Продажи и возвраты 2008 №3.xlsx");
    // A fixed creation time, so that the two runs write the same bytes
    // (the time stamp is compressed: its length is not fixed).
    qputenv("SOURCE_DATE_EPOCH", "1199145600");
    const Result written = KkmReport({View, QStringLiteral("xlsx"), QStringLiteral("-o"), target, Sample});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    EXPECT_EQ(written.Err, "");
    const std::string bytes = ReadBytes(target);
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
    // The same workbook as standard output gives.
    const Result printed = KkmReport({View, QStringLiteral("xlsx"), Sample});
    qunsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(printed.ExitCode, 0) << printed.Err;
    EXPECT_TRUE(printed.Out == bytes) << "the file's workbook differs from standard output's";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});
}

#ifndef _WIN32
// A workbook is bytes of a file: a terminal gets a message instead, and the
// status says it was not written.
TEST(Workbook, IsNotWrittenToATerminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    std::FILE* terminal = fdopen(slave, "w");
    std::FILE* err = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    ASSERT_NE(err, nullptr);

    kkm::cli::Outcome outcome;
    outcome.Out = {std::string("PK\x03\x04", 4) + " the workbook"};
    outcome.Binary = true;
    EXPECT_EQ(kkm::cli::WriteOutcome(outcome, terminal, err), kkm::cli::ExitFailure);
    std::rewind(err);
    char message[256] = {};
    const std::size_t n = std::fread(message, 1, sizeof message - 1, err);
    EXPECT_EQ(std::string(message, n),
              "kkm-report: The workbook is not written to a terminal: give -o FILE or redirect the output.\n");

    // The same outcome as text goes to the terminal.
    outcome.Binary = false;
    EXPECT_EQ(kkm::cli::WriteOutcome(outcome, terminal, err), kkm::cli::ExitSuccess);
    std::fclose(terminal);
    std::fclose(err);
    close(master);
}

// A sheet the library cannot make stops the workbook with a message that
// names the sheet, in Cyrillic as written, in either output encoding. The
// library's refusal is injected by a preloaded library.
TEST(Workbook, ASheetThatCannotBeMadeIsNamedInTheMessage) {
    const struct {
        QString encoding;
        std::string err;
    } cases[] = {
        {QStringLiteral("utf-8"), "kkm-report: Cannot make the workbook: no sheet Кварталы.\n"},
        {QStringLiteral("cp1251"), kkm::test::Cp1251Of("kkm-report: Cannot make the workbook: no sheet Кварталы.\n")},
    };
    for (const auto& c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KKM_FAILING_SHEET_LIB));
        environment.insert(QStringLiteral("KKM_FAIL_SHEET"), QString::fromUtf8(kkm::QuarterSheetName));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(KKM_REPORT_BIN),
                      {View, QStringLiteral("xlsx"), QStringLiteral("--encoding"), c.encoding, Sample});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1) << c.encoding.toStdString();
        EXPECT_EQ(process.readAllStandardError().toStdString(), c.err) << c.encoding.toStdString();
    }
}

// A temporary folder that runs out of room while the library writes the
// workbook into it: one line on stderr, the program's, with the system's
// reason first; none of the library's own. The folder is a small file
// system of the test's own, in a mount namespace of its own (root only).
TEST(Workbook, ATemporaryFolderOutOfRoomIsOneMessageWithTheSystemsReason) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString small = folder.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(small));
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no tmpfs of the test's own may be mounted (not root?)";
    }
    // Some 3000 records: more than 64 KiB of the library's files.
    std::string report;
    for (int i = 0; i < 3000; ++i) {
        report += "Итог продаж: " + std::to_string(1000 + i * 7919 % 90000) + ".25\nИтог возвратов продаж: 1\n" +
                  "Дата: " + std::to_string(10 + i % 18) + ".0" + std::to_string(1 + i % 9) + ".2023 21:00\n";
    }
    const QString source = folder.filePath(QStringLiteral("год.txt"));
    WriteBytes(source, kkm::test::Cp1251Of(report));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("TMPDIR"), small);
    process.setProcessEnvironment(environment);
    const QString book = folder.filePath(QStringLiteral("год.xlsx"));
    process.start(QStringLiteral(KKM_REPORT_BIN), {View, QStringLiteral("xlsx"), QStringLiteral("-o"), book, source});
    ASSERT_TRUE(process.waitForFinished(60000));
    umount2(QFile::encodeName(small).constData(), MNT_DETACH);
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    const std::string ours = "kkm-report: Cannot make the workbook: No space left on device (";
    EXPECT_EQ(err.substr(0, ours.size()), ours) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(QFileInfo::exists(book));
}

// kkm-report loads the workbook's module for a workbook alone: without it
// every other view runs, and a workbook is an error that names the module.
TEST(Workbook, WithoutItsModuleOnlyTheWorkbookFails) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("kkm-report"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KKM_REPORT_BIN), program));
    const auto run = [&](const QString& view) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(program, {View, view, Sample});
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::make_pair(process.exitCode(), process.readAllStandardError().toStdString());
    };
    EXPECT_EQ(run(QStringLiteral("csv")), std::make_pair(0, std::string()));
    EXPECT_EQ(run(QStringLiteral("xlsx")),
              std::make_pair(1, std::string("kkm-report: Cannot make the workbook: its module kkm-report-workbook.so "
                                            "cannot be loaded (it is neither beside the program nor in "
                                            "../lib/kkm-report/modules)\n")));
}
#endif

}  // namespace
