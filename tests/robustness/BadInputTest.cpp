// Every bad input of the table through the file loader and the report run
// in-process, and through the kkm-report binary: the stated message or the
// full report, never a crash or a hang, and the file untouched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "SessionRun.h"
#include "BadInputFixture.h"
#include "KkmReportProcess.h"
#include "ReportCheck.h"
#include "Error.h"
#include "NumberText.h"
#include "Report.h"
#include "TextFile.h"
#include "TextLines.h"

namespace kkm::robustness {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    return text;
}

std::vector<std::string> SplitAtNewlines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

using LoaderTest = BadInputTest;
using KkmReportTest = BadInputTest;

TEST_P(LoaderTest, LoadsAndRunsOrSaysWhy) {
    const Expected& expected = GetParam().Outcome;

    std::optional<std::string> loadError;
    TextLines source;
    try {
        source = LoadTextFile(path_);
    } catch (const KkmError& error) {
        loadError = PlaceOf(error) + error.Message();
    }
    if (expected.LoadError) {
        // The window's reader names the file as the system writes paths.
        const QString shown = QDir::toNativeSeparators(path_);
        EXPECT_EQ(loadError, LoadErrorPlace(expected, shown) + WithPath(*expected.LoadError, shown));
        return;
    }
    ASSERT_FALSE(loadError) << *loadError;
    ASSERT_EQ(static_cast<std::size_t>(source.Count()), expected.LineCount);
    if (expected.Lines) {
        EXPECT_EQ(source.Items(), *expected.Lines);
    }

    TextLines report;
    std::optional<std::string> runError;
    std::size_t runErrorLine = 0;
    ReportTotals totals;
    try {
        totals = test::RunLines(source, report, NumberFormat{'.'}).Totals;
    } catch (const KkmError& error) {
        runError = error.Message();
        runErrorLine = error.Line();
    }
    EXPECT_EQ(runError, expected.RunError);
    if (expected.RunError) {
        EXPECT_EQ(runErrorLine, expected.RunErrorLine + 1);  // the error counts from 1
        return;
    }
    if (expected.Totals) {
        EXPECT_EQ(std::pair(totals.Sales, totals.Returns), *expected.Totals);
    }
    if (expected.CheckReport) {
        EXPECT_NO_THROW(expected.CheckReport(report.Items()));
    } else {
        EXPECT_EQ(report.Items(), expected.Report);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderTest, ::testing::ValuesIn(BadInputs()), CaseName);

#ifdef KKM_REPORT_BIN

// Runs kkm-report with output in Windows-1251, so that its bytes compare
// with the core's texts as they are.
test::Result KkmReport(const QString& file) {
    return test::KkmReport({QStringLiteral("--encoding"), QStringLiteral("cp1251"), QStringLiteral("--decimal-mark"),
                            QStringLiteral("."), QStringLiteral("--view"), QStringLiteral("full"), file});
}

TEST_P(KkmReportTest, PrintsTheReportOrSaysWhy) {
    const Expected& expected = GetParam().Outcome;
    const test::Result result = KkmReport(path_);

    const std::optional<std::string>& runError =
        expected.CommandLineRunError ? expected.CommandLineRunError : expected.RunError;
    if (expected.LoadError || runError) {
        // One line on stderr, with the full stop the window would show, and
        // the source line counted from 1.
        const std::size_t runErrorLine =
            expected.CommandLineRunError ? expected.CommandLineRunErrorLine : expected.RunErrorLine;
        const std::string where = expected.LoadError ? LoadErrorPlace(expected, path_)
                                                     : PlaceText(path_.toStdString(), runErrorLine + 1);
        const std::string message =
            expected.LoadError ? WithPath(expected.CommandLineLoadError.value_or(*expected.LoadError), path_)
                               : *runError;
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "kkm-report: " + where + WithFullStop(message) + "\n");
        return;
    }
    if (expected.NoRecord) {
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "kkm-report: " + path_.toStdString() + ": " + WithFullStop(ReportCheck::NoRecordMessage()) + "\n");
        return;
    }
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    if (expected.CheckReport) {
        EXPECT_NO_THROW(expected.CheckReport(SplitAtNewlines(result.Out)));
    } else {
        EXPECT_EQ(result.Out, Joined(expected.Report));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KkmReportTest, ::testing::ValuesIn(BadInputs()), CaseName);

#endif  // KKM_REPORT_BIN

}  // namespace
}  // namespace kkm::robustness
