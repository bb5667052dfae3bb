// The streamed report: the same run as over a TextLines, with the final lines
// handed on in batches while only the last two are held.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "SessionRun.h"
#include "Check.h"
#include "Cp1251.h"
#include "NumberText.h"
#include "Report.h"
#include "ReportStream.h"
#include "TestText.h"
#include "TextLines.h"

namespace kkm {
namespace {

using test::Date;
using test::Returns;
using test::Sales;
using test::W;

const NumberFormat Comma{','};

// What a full run left behind: the report, the totals, the state, and the
// error that stopped it, if any.
struct RunResult {
    std::vector<std::string> lines;
    std::string sales;
    std::string returns;
    ReportState state;
    std::optional<std::size_t> errorLine;
    std::string errorMessage;
    std::vector<MonthSummary> months;  // as the run told them
    std::size_t count = 0;             // of the report's lines
};

RunResult ListRun(std::string_view text) {
    RunResult result;
    TextLines report;
    test::GatheringSink sink;
    try {
        const ReportResult run = test::RunLines(test::LinesOf(text), report, Comma, &sink);
        result.sales = run.Totals.Sales;
        result.returns = run.Totals.Returns;
        result.state = run.State;
    } catch (const KkmError& error) {
        result.errorLine = error.Line();
        result.errorMessage = error.Message();
    }
    result.months = sink.Months;
    result.lines = report.Items();
    result.count = result.lines.size();
    return result;
}

// Reads `text` into the run as it arrives in blocks of `blockSize` bytes,
// an error placed at its line, then closes the run; `finished` follows the
// close. The sums, or the error, and the state go into `result`.
template <class Finished>
void ReadInBlocks(ReportRun<ReportStream>& run, std::string_view text, std::size_t blockSize, RunResult& result,
                  Finished&& finished) {
    LineSplitter splitter;
    std::size_t index = 0;
    const auto read = [&](std::string_view line) {
        try {
            run.Read(line);
        } catch (KkmError& error) {
            error.AtLine(index + 1);
            throw;
        }
        ++index;
    };
    try {
        for (std::size_t at = 0; at < text.size(); at += blockSize) splitter.Feed(text.substr(at, blockSize), read);
        splitter.Finish(read);
        const ReportTotals totals = run.Close();
        finished();
        result.sales = totals.Sales;
        result.returns = totals.Returns;
    } catch (const KkmError& error) {
        result.errorLine = error.Line();
        result.errorMessage = error.Message();
    }
    result.state = run.State();
}

// The run of --totals and the month table: a stream that keeps no line and
// only counts them, so that the running lines are never built.
RunResult CountRun(std::string_view text, std::size_t blockSize) {
    RunResult result;
    ReportStream stream{ReportStream::Consumer{}};
    test::GatheringSink sink;
    ReportRun<ReportStream> run(stream, Comma, &sink);
    ReadInBlocks(run, text, blockSize, result, [] {});
    result.months = sink.Months;
    result.count = static_cast<std::size_t>(stream.Count());
    return result;
}

// The streamed run, the source split as it arrives in blocks of
// `blockSize` bytes, through a stream with `filter`; `batches` counts the
// consumer's calls.
RunResult StreamRun(std::string_view text, std::size_t batchSize, std::size_t blockSize,
                    std::size_t* batches = nullptr, ReportStream::LineFilter filter = nullptr) {
    RunResult result;
    std::size_t calls = 0;
    ReportStream stream(
        [&](ReportStream::Batch& batch) {
            ++calls;
            EXPECT_NE(batch.Count(), 0u);
            EXPECT_LE(batch.Count(), batchSize + 2);  // a full batch, or the rest with the tail
            for (std::size_t i = 0; i < batch.Count(); ++i) result.lines.emplace_back(batch.Line(i));
            // The text is the lines, each followed by a line break.
            std::string joined;
            for (std::size_t i = 0; i < batch.Count(); ++i) joined.append(batch.Line(i)).push_back('\n');
            EXPECT_EQ(batch.Text(), joined);
        },
        batchSize, filter);
    ReportRun<ReportStream> run(stream, Comma);
    ReadInBlocks(run, text, blockSize, result, [&] {
        stream.Finish();
        EXPECT_EQ(static_cast<std::size_t>(stream.Count()), result.lines.size());
    });
    if (batches != nullptr) *batches = calls;
    return result;
}

// The error, the sums and the state of a run are those of the run over a
// TextLines; one that fails gives no state to compare.
void ExpectSameFigures(const RunResult& run, const RunResult& list) {
    EXPECT_EQ(run.errorLine, list.errorLine);
    EXPECT_EQ(run.errorMessage, list.errorMessage);
    EXPECT_EQ(run.sales, list.sales);
    EXPECT_EQ(run.returns, list.returns);
    if (!list.errorLine) {
        EXPECT_TRUE(run.state == list.state);
    }
}

// On an error the list keeps every line written; the stream has handed on
// only its full batches, so the streamed lines are the list's lines less
// those of the unfinished batch and the tail. A stream with a filter hands
// on the lines it keeps, and every other one empty.
void ExpectSameRun(std::string_view text, std::size_t batchSize, std::size_t blockSize,
                   const std::string& name, ReportStream::LineFilter filter = nullptr) {
    RunResult list = ListRun(text);
    if (filter != nullptr) {
        for (std::string& line : list.lines) {
            if (!filter(line.empty() ? '\0' : line.front())) line.clear();
        }
    }
    const RunResult stream = StreamRun(text, batchSize, blockSize, nullptr, filter);
    SCOPED_TRACE(name + ", batches of " + std::to_string(batchSize) + ", blocks of " +
                 std::to_string(blockSize));
    ExpectSameFigures(stream, list);
    if (list.errorLine) {
        ASSERT_LE(stream.lines.size(), list.lines.size());
        EXPECT_LT(list.lines.size() - stream.lines.size(), batchSize + 2);
        EXPECT_EQ(stream.lines,
                  std::vector<std::string>(list.lines.begin(),
                                           list.lines.begin() + static_cast<std::ptrdiff_t>(stream.lines.size())));
    } else {
        EXPECT_EQ(stream.lines, list.lines);
    }
    // The run that skips every line's text keeps every figure: the sums,
    // the months (a block lost while the report is short loses its row
    // there too) and the count of the report's lines.
    if (filter == nullptr) {
        const RunResult counted = CountRun(text, blockSize);
        ExpectSameFigures(counted, list);
        EXPECT_EQ(counted.months, list.months);
        EXPECT_EQ(counted.count, list.count);
    }
}

class ReportStreamTest : public ::testing::Test {};


TEST_F(ReportStreamTest, StreamedRunWritesWhatTheListRunWrites) {
    struct Case {
        std::string name;
        std::string text;
    };
    const std::string lf = "\n";
    const std::vector<Case> cases = {
        {"worked example, CR LF, no final break",
         Sales("1500.00") + "\r\n" + Returns("0.00") + "\r\n" + Date("30.01.2008") + "\r\n\r\n" +
             Sales("1234.50") + "\r\n" + Returns("100.00") + "\r\n" + Date("31.01.2008") + "\r\n\r\n" +
             Sales("2000.25") + "\r\n" + Returns("0.00") + "\r\n" + Date("01.02.2008")},
        {"empty source", ""},
        {"only breaks", "\n\r\n\r\r\n"},
        {"dates first, while the report has fewer than two lines",
         Date("01.01.2008") + lf + Date("01.02.2008") + lf + Sales("5") + lf + Date("01.03.2008") + lf +
             Returns("1") + lf + Date("01.04.2008") + lf},
        {"records out of order, month and year changes",
         Sales("10") + lf + Returns("1") + lf + Date("15.12.2007") + lf + Sales("20") + lf + Returns("2") +
             lf + Date("01.01.2008") + lf + Sales("30") + lf + Returns("3") + lf + Date("20.12.2007") + lf +
             Returns("4") + lf + Sales("40") + lf + Date("20.12.2008") + lf + Date("21.12.2008") + lf},
        {"every kind of break, final CR", Sales("1") + "\r" + Returns("2") + "\n" + Date("01.05.2009") +
                                              "\r\n" + Sales("3") + "\r\r" + Returns("4") + "\n\n" +
                                              Date("01.06.2009") + "\r"},
        {"error in the middle", Sales("1") + lf + Returns("2") + lf + Date("01.03.2008") + lf + Sales("3") +
                                    lf + Returns("4") + lf + Date("01.3.2008") + lf + Sales("5") + lf},
        {"error on the first line", Date("01.xx.2008") + lf + Sales("1") + lf},
        {"a date before any total, then a block while the report holds one line",
         Date("01.01.2008") + lf + Sales("7") + lf + Date("01.02.2008") + lf + Returns("2") + lf +
             Date("01.03.2008") + lf + Sales("1") + lf + Returns("1") + lf + Date("01.04.2008") + lf},
        {"month 00 and a month read afresh", Sales("1") + lf + Returns("1") + lf + Date("01.00.2008") + lf +
                                                 Sales("2") + lf + Returns("2") + lf + Date("01.05.2008") + lf +
                                                 Sales("3") + lf + Returns("3") + lf + Date("01.06.2009") + lf},
        {"total out of range", Sales("1") + lf + Returns("2") + lf + Date("01.03.2008") + lf +
                                   Sales("99999999999999999999") + lf},
    };
    for (const Case& c : cases) {
        for (const std::size_t batch : {1u, 2u, 3u, 4096u}) {
            // Blocks of every size up to the whole text: cut at every place.
            for (std::size_t block = 1; block <= c.text.size() + 1; ++block) {
                ExpectSameRun(c.text, batch, block, c.name);
            }
        }
    }
}

// Random sources of records, noise and breaks, a bad date now and then.
TEST_F(ReportStreamTest, StreamedRunAgreesOnRandomSources) {
    std::mt19937 random(20260316);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> breaks = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int lines = pick(60);
        for (int i = 0; i < lines; ++i) {
            switch (pick(7)) {
                case 0: text += Sales(std::to_string(pick(100000)) + "." + std::to_string(pick(100))); break;
                case 1: text += Returns(std::to_string(pick(1000))); break;
                case 2:
                case 3: {
                    const int month = 1 + pick(pick(40) == 0 ? 13 : 3);  // now and then month 13
                    text += Date("0" + std::to_string(1 + pick(9)) + "." + (month < 10 ? "0" : "") +
                                 std::to_string(month) + "." + std::to_string(2007 + pick(2)));
                    if (pick(200) == 0) text += "x";  // a date that still reads
                    break;
                }
                case 4: text += W<"Кассир: Смирнов">(); break;
                case 5:  // lines of the report that begin as a month summary
                    text += pick(2) == 0 ? Sales(W<"М">() + std::to_string(pick(100))) : Date(W<"М1.02.2008">());
                    break;
                default: break;  // an empty line
            }
            if (pick(300) == 0) text += Date("01.0?.2008");  // an error
            if (i + 1 < lines || pick(2) == 0) text += breaks[static_cast<std::size_t>(pick(3))];
        }
        const std::size_t batch = 1 + static_cast<std::size_t>(pick(5));
        const std::size_t block = 1 + static_cast<std::size_t>(pick(64));
        ExpectSameRun(text, batch, block, "round " + std::to_string(round));
        // The brief's filter: only the lines that begin as a month summary.
        ExpectSameRun(text, batch, block, "round " + std::to_string(round) + ", brief", IsMonthSummaryLead);
        if (HasFailure()) break;
    }
}

TEST_F(ReportStreamTest, ConsumerIsCalledOncePerBatch) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += Sales("1") + "\n";  // 100 lines, then 4 closing ones
    std::size_t batches = 0;
    const RunResult result = StreamRun(text, 10, 4096, &batches);
    ASSERT_EQ(result.lines.size(), 104u);
    // Ten full batches while running, then the last two final lines with the tail of two.
    EXPECT_EQ(batches, 11u);
}

// The stream's Add and Insert against a TextLines doing the same, over random
// sequences that keep to what the stream allows (nothing above the last two).
TEST(ReportStreamLines, AddAndInsertBehaveAsOnATextLines) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        TextLines list;
        std::vector<std::string> streamed;
        std::vector<ReportStream::Origin> handedOn;
        ReportStream stream(
            [&](ReportStream::Batch& batch) {
                for (std::size_t i = 0; i < batch.Count(); ++i) {
                    streamed.emplace_back(batch.Line(i));
                    handedOn.push_back(batch.OriginOf(i));
                }
            },
            1 + random() % 3);
        for (int step = 0; step < 30; ++step) {
            // The origin of a line is the step that wrote it: the line's text.
            const std::string line = std::to_string(step);
            stream.SetOrigin(static_cast<ReportStream::Origin>(step));
            const auto offset = static_cast<TextLines::Index>(random() % 5);  // Count() - 2 .. Count() + 2
            const TextLines::Index at = list.Count() - 2 + offset;
            if (random() % 2 == 0) {
                list.Add(line);
                stream.Add(line);
            } else {
                list.Insert(at, line);
                stream.Insert(at, line);
            }
            ASSERT_EQ(stream.Count(), list.Count());
        }
        stream.Finish();
        ASSERT_EQ(streamed, list.Items()) << "round " << round;
        for (std::size_t i = 0; i < streamed.size(); ++i) ASSERT_EQ(std::to_string(handedOn[i]), streamed[i]);
    }
}

TEST(ReportStreamLines, InsertAboveTheLastTwoIsRefused) {
    ReportStream stream([](ReportStream::Batch&) {}, 1);
    for (const char* line : {"a", "b", "c"}) stream.Add(line);
    EXPECT_THROW(stream.Insert(0, "x"), ProgramError);
    EXPECT_EQ(stream.Count(), 3);
}

}  // namespace
}  // namespace kkm
