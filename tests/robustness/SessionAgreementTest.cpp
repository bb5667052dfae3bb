// The window's run and kkm-report's of the same file, through the one
// report session, for every case of the table: the window loads the file
// and runs the lines it loaded, kkm-report runs the file's bytes as they
// come. With the window's options both tell the same months, records,
// findings and stop; kkm-report's two options (a source without a record
// line refused, a UTF-8 marker in a source read as Windows-1251 a stop)
// make the only differences, where the table says they do.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BadInputFixture.h"
#include "Error.h"
#include "Findings.h"
#include "ReportSession.h"
#include "SourceReader.h"
#include "TextFile.h"
#include "TextLines.h"

namespace kkm::robustness {
namespace {

// What a session told, with each finding as its place and words.
struct Told : ReportSink {
    std::vector<MonthSummary> Months;
    std::vector<RecordSummary> Records;
    std::vector<std::string> Findings;
    std::optional<std::pair<std::string, std::size_t>> Stop;  // message, line
    std::vector<std::string> WithoutRecord;
    ReportTotals Totals;

    void Month(const MonthSummary& month) override { Months.push_back(month); }
    void Record(RecordSummary&& record) override { Records.push_back(std::move(record)); }
    void Found(Finding&& finding) override {
        Findings.push_back(PlaceText(finding.File, finding.Line) + finding.LineText + " | " + FindingMessage(finding));
    }
};

// The file's bytes as kkm-report reads a file it opened.
class FileBytes : public ByteSource {
public:
    explicit FileBytes(QFile& file) : file_(file) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const qint64 got = file_.read(buffer, static_cast<qint64>(size));
        if (got < 0) throw KkmError("Failed to Load Stream");
        return static_cast<std::size_t>(got);
    }

private:
    QFile& file_;
};

constexpr char Utf8MarkerStopText[] = "a UTF-8 marker";

// The window's options: every run checked, its records kept.
SessionOptions WindowOptions() {
    SessionOptions options;
    options.Format = NumberFormat{'.'};
    options.SourceTextWording = SourceTextMessage;
    options.Check = true;
    options.Records = true;
    return options;
}

// kkm-report's: the same, with its two rules.
SessionOptions CommandLineOptions() {
    SessionOptions options = WindowOptions();
    options.RefuseSourceWithoutRecord = true;
    options.Utf8MarkerStop = [](const ForeignMarker&) { return std::string(Utf8MarkerStopText); };
    return options;
}

template <class Run>
void Gather(Told& told, Run&& run) {
    try {
        told.Totals = run().Totals;
    } catch (const KkmError& error) {
        told.Stop = std::pair(error.Message(), error.Line());
    } catch (const SourcesWithoutRecord& refused) {
        told.WithoutRecord = refused.Names();
    }
}

// The window: the load, then the run of the lines it loaded, as one
// range named as kkm-report names the file. A load error is the stop.
Told WindowRun(const QString& path, const std::string& name) {
    Told told;
    TextLines lines;
    try {
        lines = LoadTextFile(path);
    } catch (const KkmError& error) {
        told.Stop = std::pair(error.Message(), error.Line());
        return told;
    }
    TextLines report;
    Gather(told, [&] {
        return ReportSession(WindowOptions(), told).Run(report, LoadedLines(lines, {LineRange{name, 0, lines.Items().size()}}));
    });
    return told;
}

// kkm-report: the file's bytes, read and run at once.
Told BytesRun(const QString& path, const std::string& name, SessionOptions options) {
    Told told;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        told.Stop = std::pair(std::string("cannot open"), 0);
        return told;
    }
    FileBytes bytes(file);
    std::vector<NamedSource> sources{{name, bytes}};
    ReportStream stream(ReportStream::Consumer{});
    Gather(told, [&] { return ReportSession(std::move(options), told).Run(stream, sources); });
    return told;
}

using SessionAgreementTest = BadInputTest;

TEST_P(SessionAgreementTest, WindowAndCommandLineTellTheSame) {
    const Expected& expected = GetParam().Outcome;
    const std::string name = path_.toStdString();
    const Told window = WindowRun(path_, name);
    const Told bytes = BytesRun(path_, name, WindowOptions());

    if (expected.LoadError) {
        ASSERT_TRUE(window.Stop.has_value());
        ASSERT_TRUE(bytes.Stop.has_value());
        // An error of the text itself stops both at the same line with the
        // same words; one of the file as a whole (it cannot be opened or
        // read) is the front end's, before any line.
        if (expected.LoadErrorLine) {
            EXPECT_EQ(bytes.Stop, window.Stop);
            EXPECT_EQ(bytes.Stop->second, *expected.LoadErrorLine + 1);
        }
        return;
    }
    // With the window's options, the same in every respect.
    EXPECT_EQ(bytes.Months, window.Months);
    EXPECT_EQ(bytes.Records, window.Records);
    EXPECT_EQ(bytes.Findings, window.Findings);
    EXPECT_EQ(bytes.Stop, window.Stop);
    EXPECT_EQ(bytes.Totals.Sales, window.Totals.Sales);
    EXPECT_EQ(bytes.Totals.Returns, window.Totals.Returns);
    EXPECT_TRUE(window.WithoutRecord.empty());
    if (expected.RunError) {
        EXPECT_EQ(window.Stop, std::pair(*expected.RunError, expected.RunErrorLine + 1));
    } else {
        EXPECT_FALSE(window.Stop.has_value());
    }

    // kkm-report's options change only what the table pins.
    const Told commandLine = BytesRun(path_, name, CommandLineOptions());
    if (expected.CommandLineRunError) {
        EXPECT_EQ(commandLine.Stop, std::pair(std::string(Utf8MarkerStopText), expected.CommandLineRunErrorLine + 1));
        return;
    }
    if (expected.NoRecord) {
        EXPECT_EQ(commandLine.WithoutRecord, std::vector<std::string>{name});
        return;
    }
    EXPECT_TRUE(commandLine.WithoutRecord.empty());
    EXPECT_EQ(commandLine.Months, window.Months);
    EXPECT_EQ(commandLine.Records, window.Records);
    EXPECT_EQ(commandLine.Findings, window.Findings);
    EXPECT_EQ(commandLine.Stop, window.Stop);
}

INSTANTIATE_TEST_SUITE_P(Table, SessionAgreementTest, ::testing::ValuesIn(BadInputs()), CaseName);

}  // namespace
}  // namespace kkm::robustness
