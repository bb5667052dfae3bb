// The views of a report: the steps over a finished report, and the same
// views built while a streamed run hands its lines on.
#include "SessionRun.h"
#include "Summary.h"
#include "ReportView.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "Error.h"
#include "Report.h"
#include "TestText.h"
#include "ThrownError.h"

namespace kkm {
namespace {

using test::W;

// A full report taken to a view by the window's buttons, one at a time:
// "Краткий по месяцам", "Форматировать", "Еще".
void ToView(ReportView view, TextLines& report) {
    if (view == ReportView::Full) return;
    BriefByMonths(report);
    if (view == ReportView::Brief) return;
    TextLines summary;
    NameMonths(report, summary);
    report = view == ReportView::Columns ? LayOutTwoColumns(summary) : std::move(summary);
}

const NumberFormat Comma{','};

struct ViewCase {
    ReportView view;
    const char* expected;  // the fixture's name
};
const ViewCase Views[] = {
    {ReportView::Full, "full"},
    {ReportView::Brief, "brief"},
    {ReportView::Names, "names"},
    {ReportView::Columns, "columns"},
};

TEST(ReportViewTest, EachViewOfTheWorkedExample) {
    for (const ViewCase& c : Views) {
        TextLines report;
        test::RunLines(test::worked::SourceLines(), report, Comma);
        ToView(c.view, report);
        EXPECT_EQ(report.Items(), test::worked::Expected(c.expected)) << c.expected;
    }
}

// Runs a source into a view writer through a stream of batches of
// `batchSize` lines with the writer's filter, each line's origin its index
// in the source.
void RunInto(ReportViewWriter& writer, const std::vector<std::string>& source, std::size_t batchSize) {
    ReportStream stream([&writer](ReportStream::Batch& batch) { writer.Take(batch); }, batchSize,
                        writer.Filter());
    ReportRun<ReportStream> run(stream, Comma);
    for (std::size_t i = 0; i < source.size(); ++i) {
        stream.SetOrigin(static_cast<ReportStream::Origin>(i));
        run.Read(source[i]);
    }
    run.Close();
    stream.Finish();
    writer.Finish();
}

// The streamed view over a source is the view of the finished report.
std::vector<std::string> StreamedView(ReportView view, const std::vector<std::string>& source,
                                      std::size_t batchSize) {
    std::string out;
    ReportViewWriter writer(view, [&out](std::string& text) { out += text; });
    RunInto(writer, source, batchSize);
    return test::LinesOf(out).Items();
}

TEST(ReportViewTest, WriterGivesTheViewOfTheFinishedReport) {
    std::vector<std::string> source = test::worked::SourceLines().Items();
    // A running line and a date that begin with "М" go into the brief as well.
    source.push_back(W<"Итог продаж: Мешок 5">());
    source.push_back(W<"Дата: М1.02.2008">());
    for (const ViewCase& c : Views) {
        if (c.view == ReportView::Names || c.view == ReportView::Columns) continue;  // that line stops naming
        TextLines report;
        test::RunLines(TextLines(source), report, Comma);
        ToView(c.view, report);
        for (const std::size_t batch : {1u, 2u, 5u, 4096u}) {
            EXPECT_EQ(StreamedView(c.view, source, batch), report.Items()) << c.expected << ", batch " << batch;
        }
    }
    for (const ViewCase& c : Views) {
        for (const std::size_t batch : {1u, 3u, 4096u}) {
            EXPECT_EQ(StreamedView(c.view, test::worked::SourceLines().Items(), batch),
                      test::worked::Expected(c.expected))
                << c.expected << ", batch " << batch;
        }
    }
}

// A brief's writer takes only the batches of a stream with its filter: any
// other stream would hand it lines the brief does not keep.
TEST(ReportViewTest, WriterRefusesAStreamWithoutItsFilter) {
    for (const ViewCase& c : Views) {
        std::string out;
        ReportViewWriter writer(c.view, [&out](std::string& text) { out += text; });
        ReportStream stream([&writer](ReportStream::Batch& batch) { writer.Take(batch); });
        ReportRun<ReportStream> run(stream, Comma);
        const TextLines source = test::worked::SourceLines();
        for (const std::string& line : source.Items()) run.Read(line);
        if (c.view == ReportView::Full) {
            EXPECT_NO_THROW(stream.Finish()) << c.expected;
        } else {
            EXPECT_THROW(stream.Finish(), ProgramError) << c.expected;
        }
    }
}

// Naming stops at a brief line that is no month line; the writer tells
// where that line came from.
TEST(ReportViewTest, NamingErrorTellsTheOriginOfItsLine) {
    std::vector<std::string> source = test::worked::SourceLines().Items();
    source.push_back(W<"Итог продаж: Мешок 5">());  // source line 11
    source.push_back(W<"Итог возвратов продаж: 0">());
    source.push_back(W<"Дата: 02.02.2008">());
    for (const ReportView view : {ReportView::Names, ReportView::Columns}) {
        std::string out;
        ReportViewWriter writer(view, [&out](std::string& text) { out += text; });
        if (const auto error = test::ThrownError([&] { RunInto(writer, source, 2); })) {
            // "Мешок 5      / продаж: 4739,75": characters 7 and 8 are "5 ".
            EXPECT_EQ(error->Message(), "'5 ' is not a valid integer value");
            EXPECT_EQ(error->Line(), 3u);  // after the two January lines of the brief
            EXPECT_EQ(writer.OriginOf(error->Line()), 11u);
        }
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace kkm
