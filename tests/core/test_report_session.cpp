#include "ReportSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Check.h"
#include "SessionRun.h"
#include "TestText.h"

namespace kkm {
namespace {

using test::Date;
using test::Returns;
using test::Sales;
using test::W;

// Bytes from memory, handed on `piece` bytes at a time.
class MemoryBytes : public ByteSource {
public:
    MemoryBytes(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// What a session told of each file besides the months, records and findings.
struct FileSink : test::GatheringSink {
    std::vector<std::pair<std::string, std::size_t>> Begun;  // name, lines before it
    void FileBegins(std::size_t, const std::string& name, std::size_t linesBefore) override {
        Begun.emplace_back(name, linesBefore);
    }
};

std::string Joined(const std::vector<std::string>& lines, bool finalBreak) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (finalBreak || i + 1 < lines.size()) text += "\r\n";
    }
    return text;
}

// Three files of one report, the second without a final line end: its last
// line ends with it all the same. The second holds a slipped total (a
// finding), the third no record line at all.
const std::vector<std::vector<std::string>> Files = {
    {Sales("10"), Returns("1"), Date("30.01.2008")},
    {W<"Кассир: Иванова">(), Sales("2x0"), Date("01.02.2008"), Sales("5")},
    {W<"Кассир: Петрова">()},
};
const std::vector<std::string> Names = {"jan.txt", "feb.txt", "empty.txt"};

SessionOptions Options(bool check = true) {
    SessionOptions options;
    options.Format = NumberFormat{'.'};
    options.Check = check;
    options.Records = true;
    return options;
}

// The files' lines loaded into `all` as the window loads them, one range each.
std::vector<LineRange> LoadFiles(TextLines& all) {
    std::vector<LineRange> ranges;
    for (std::size_t k = 0; k < Files.size(); ++k) {
        ranges.push_back({Names[k], all.Items().size(), Files[k].size()});
        for (const std::string& line : Files[k]) all.Add(line);
    }
    return ranges;
}

// The files run as the window runs the lines it loaded.
FileSink LinesRun(SessionOptions options, TextLines& report) {
    TextLines all;
    std::vector<LineRange> ranges = LoadFiles(all);
    FileSink sink;
    ReportSession(std::move(options), sink).Run(report, LoadedLines(all, std::move(ranges)));
    return sink;
}

// The same files run as kkm-report reads their bytes.
FileSink BytesRun(SessionOptions options, TextLines& report, std::size_t piece) {
    std::vector<MemoryBytes> bytes;
    bytes.reserve(Files.size());
    for (std::size_t k = 0; k < Files.size(); ++k) bytes.emplace_back(Joined(Files[k], k != 1), piece);
    std::vector<NamedSource> sources;
    for (std::size_t k = 0; k < Files.size(); ++k) sources.push_back({Names[k], bytes[k]});
    FileSink sink;
    ReportSession(std::move(options), sink).Run(report, sources);
    return sink;
}

std::vector<std::string> Places(const std::vector<Finding>& findings) {
    std::vector<std::string> places;
    for (const Finding& finding : findings) places.push_back(PlaceText(finding.File, finding.Line));
    return places;
}

// Lines are counted within their file, records over all the lines, and
// each file's findings name it; lines already loaded and bytes read tell
// the same.
TEST(ReportSessionTest, NumbersLinesWithinEachFileAndRecordsOverAll) {
    TextLines listReport;
    const FileSink lines = LinesRun(Options(), listReport);
    EXPECT_EQ(lines.Begun, (std::vector<std::pair<std::string, std::size_t>>{
                               {"jan.txt", 0}, {"feb.txt", 3}, {"empty.txt", 7}}));
    EXPECT_EQ(lines.FilesHeldRecord, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(lines.Records.size(), 3u);
    EXPECT_EQ(lines.Records[0].Line, 3u);  // jan.txt's date line
    EXPECT_EQ(lines.Records[1].Line, 6u);  // feb.txt's date line, the 3rd of its own
    EXPECT_EQ(lines.Records[2].Line, 7u);  // feb.txt's last total, no date after it
    // The slipped total at feb.txt:2 and the date after it, the file
    // without a record, and at the end the totals no date follows, at
    // feb.txt:4.
    EXPECT_EQ(Places(lines.Findings),
              (std::vector<std::string>{"feb.txt:2: ", "feb.txt:3: ", "empty.txt: ", "feb.txt:4: "}));

    for (const std::size_t piece : {1u, 5u, 4096u}) {
        TextLines streamReport;
        const FileSink bytes = BytesRun(Options(), streamReport, piece);
        EXPECT_EQ(bytes.Begun, lines.Begun) << "pieces of " << piece;
        EXPECT_EQ(bytes.Months, lines.Months) << "pieces of " << piece;
        EXPECT_EQ(bytes.Records, lines.Records) << "pieces of " << piece;
        EXPECT_EQ(Places(bytes.Findings), Places(lines.Findings)) << "pieces of " << piece;
        EXPECT_EQ(streamReport, listReport) << "pieces of " << piece;
    }
}

// kkm-report's rule: every source without a record line is named, once all
// are read; the window's run reads such a source as nothing.
TEST(ReportSessionTest, RefusesEverySourceWithoutARecordWhenAsked) {
    SessionOptions refusing = Options(false);
    refusing.RefuseSourceWithoutRecord = true;
    TextLines report;
    try {
        BytesRun(refusing, report, 4096);
        ADD_FAILURE() << "no refusal";
    } catch (const SourcesWithoutRecord& refused) {
        EXPECT_EQ(refused.Names(), std::vector<std::string>{"empty.txt"});
    }
    EXPECT_NO_THROW(LinesRun(Options(false), report));

    // Checked, the refusal comes after the findings read: the refused
    // file's among them, not those only the end of the report finds (the
    // totals at feb.txt:4 that no date follows).
    refusing.Check = true;
    FileSink sink;
    TextLines all;
    std::vector<LineRange> ranges = LoadFiles(all);
    EXPECT_THROW(ReportSession(refusing, sink).Run(report, LoadedLines(all, std::move(ranges))), SourcesWithoutRecord);
    EXPECT_EQ(Places(sink.Findings), (std::vector<std::string>{"feb.txt:2: ", "feb.txt:3: ", "empty.txt: "}));
}

// A stop names its file and its line within it, and the sink hears it with
// the findings up to it, that line included.
TEST(ReportSessionTest, AStopNamesItsFileAndLine) {
    TextLines all = test::Lines({Sales("1"), Date("01.01.2008"), Sales("2"), Date("01.AB.2008"), Sales("3")});
    FileSink sink;
    TextLines report;
    try {
        ReportSession(Options(), sink).Run(report, LoadedLines(all, {LineRange{"a.txt", 0, 2}, LineRange{"b.txt", 2, 3}}));
        ADD_FAILURE() << "no stop";
    } catch (const KkmError& error) {
        EXPECT_EQ(PlaceOf(error), "b.txt:2: ");
        EXPECT_EQ(error.Message(), "'AB' is not a valid integer value");
    }
    ASSERT_TRUE(sink.Stop.has_value());
    EXPECT_EQ(PlaceOf(*sink.Stop), "b.txt:2: ");
    // a.txt's first date, then the stop.
    EXPECT_EQ(Places(sink.Findings), (std::vector<std::string>{"a.txt:2: ", "b.txt:2: "}));
}

// The UTF-8 marker stop holds for a line read as Windows-1251 because the
// start of its source decided so, not for one read so as asked.
TEST(ReportSessionTest, StopsAtAUtf8MarkerOnlyWhereWindows1251WasGuessed) {
    const std::string source = Sales("1") + "\n" + "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0: 01.12.2007\n";  // "Дата:" in UTF-8
    for (const InputEncoding input : {InputEncoding::Auto, InputEncoding::Cp1251}) {
        SessionOptions options = Options(false);
        options.Input = input;
        options.Utf8MarkerStop = [](const ForeignMarker& marker) { return "stop at " + std::string(marker.Text); };
        MemoryBytes bytes(source, 4096);
        std::vector<NamedSource> sources{{"joined.txt", bytes}};
        ReportStream stream(ReportStream::Consumer{});
        test::GatheringSink sink;
        try {
            ReportSession(std::move(options), sink).Run(stream, sources);
            EXPECT_EQ(input, InputEncoding::Cp1251) << "read on past the marker";
        } catch (const KkmError& error) {
            EXPECT_EQ(input, InputEncoding::Auto) << error.Message();
            EXPECT_EQ(PlaceOf(error), "joined.txt:2: ");
            EXPECT_EQ(error.Message(), "stop at " + MarkDate.Str());
        }
    }
}

TEST(ReportSessionTest, RangesMustCoverTheLinesInOrder) {
    const TextLines lines = test::Lines({"a", "b", "c"});
    EXPECT_THROW(LoadedLines(lines, {LineRange{"x", 0, 2}}), ProgramError);
    EXPECT_THROW(LoadedLines(lines, {LineRange{"x", 0, 1}, LineRange{"y", 2, 1}}), ProgramError);
    EXPECT_NO_THROW(LoadedLines(lines, {LineRange{"x", 0, 1}, LineRange{"y", 1, 2}}));
}

}  // namespace
}  // namespace kkm
