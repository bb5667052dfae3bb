// The whole road of a report over arbitrary sources: the full run, the
// brief, the month naming and the two-column layout.
//
// The run is checked against a slow reference of the line accumulator
// written here from the rules (plain searches, no shortcuts, 128-bit sums),
// which must leave the same report lines, the same state, the same totals,
// and stop at the same line with the same message. The later steps are
// checked against plain models and invariants.
//
// The same run over the source text cut into blocks, split as they arrive
// and written into a stream of batches, is checked against the run over the
// lines.
//
// Input: the first byte picks the decimal mark, the stream's batch size and
// whether the rest is the source text as it is or a compact script that
// writes well-formed records (so that long runs of months, big sums and
// overflows are reached quickly).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "FuzzSupport.h"
#include "NumberText.h"
#include "LineSplitter.h"
#include "Report.h"
#include "ReportSession.h"
#include "ReportStream.h"
#include "Summary.h"
#include "TextLines.h"
#include "fmKKM.h"

namespace {

using kkm::TextLines;

// The lines of a whole text, its line ends as a source's (LineSplitter).
TextLines LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    kkm::ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return TextLines(std::move(lines));
}
using kkm::fuzz::Escaped;

constexpr kkm::Cp1251Literal SalesLabel{"      / продаж: "};
constexpr kkm::Cp1251Literal ReturnsLabel{"     / возвратов: "};
constexpr kkm::Cp1251Literal Head{"Месяц "};
constexpr kkm::Cp1251Literal InRunYear{" год "};
constexpr kkm::Cp1251Literal ClosingYear{" Год "};
constexpr kkm::Cp1251Literal InRunSales{" продажи:  "};
constexpr kkm::Cp1251Literal ClosingSales{" продаж: "};
constexpr kkm::Cp1251Literal Returns{" возврат продаж: "};
constexpr kkm::Cp1251Literal January{"Январь"};
constexpr kkm::Cp1251Literal February{"Февраль"};
constexpr kkm::Cp1251Literal March{"Март"};
constexpr kkm::Cp1251Literal April{"Апрель"};
constexpr kkm::Cp1251Literal May{"Май"};
constexpr kkm::Cp1251Literal June{"Июнь"};
constexpr kkm::Cp1251Literal July{"Июль"};
constexpr kkm::Cp1251Literal August{"Август"};
constexpr kkm::Cp1251Literal September{"Сентябрь"};
constexpr kkm::Cp1251Literal October{"Октябрь"};
constexpr kkm::Cp1251Literal November{"Ноябрь"};
constexpr kkm::Cp1251Literal December{"Декабрь"};
constexpr std::string_view MonthNames[12] = {
    January.View(), February.View(), March.View(),     April.View(),   May.View(),      June.View(),
    July.View(),    August.View(),   September.View(), October.View(), November.View(), December.View(),
};
constexpr char CapitalEm = '\xCC';

// The number format of the input being run.
kkm::NumberFormat Format;

constexpr __int128 MinUnits = -(static_cast<__int128>(1) << 63);
constexpr __int128 MaxUnits = (static_cast<__int128>(1) << 63) - 1;

// An error of the reference: the message the user would see.
struct ModelError {
    std::string message;
};

struct ModelState {
    __int128 grandSales = 0, grandReturns = 0, monthSales = 0, lastSales = 0;
    __int128 monthReturns = 0, lastReturns = 0;
    std::uint16_t curYear = 0, curMonth = 0;
};

std::string Trim(std::string_view t) {
    std::size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= 32) --e;
    return std::string(t.substr(b, e - b));
}

std::string DropFront(std::string_view t, std::size_t n) {
    return Trim(n < t.size() ? t.substr(n) : std::string_view());
}

std::int32_t ToInteger(std::string_view t) {
    try {
        return kkm::TextToInteger(t);
    } catch (const kkm::KkmError& e) {
        throw ModelError{e.Message()};
    }
}

__int128 Add(__int128 a, __int128 b) {
    const __int128 sum = a + b;
    if (sum < MinUnits || sum > MaxUnits) throw ModelError{"Invalid floating point operation"};
    return sum;
}

std::string Text(__int128 units) {
    return kkm::AmountToText(kkm::Amount::FromUnits(static_cast<std::int64_t>(units)), Format);
}

// A sum is written with a point whatever the mark of the running lines.
std::string SumText(__int128 units) {
    return kkm::FormatSum2(
        kkm::AmountToText(kkm::Amount::FromUnits(static_cast<std::int64_t>(units)), kkm::NumberFormat{'.'}));
}

// A total counts as zero when nothing of it is a number character;
// otherwise it is TextToAmount of ToLocaleNumber of it.
__int128 ReadTotal(std::string_view t) {
    if (t.find_first_of("0123456789.,") == std::string_view::npos) return 0;
    try {
        return kkm::TextToAmount(kkm::ToLocaleNumber(t, Format), Format).Units();
    } catch (const kkm::KkmError& e) {
        throw ModelError{e.Message()};
    }
}

std::string Summary(std::uint16_t month, std::uint16_t year, std::string_view yearWord,
                    std::string_view tail, __int128 sum) {
    return std::string(Head.View()) + kkm::PadLeftStr(std::to_string(month), '0', 2) +
           std::string(yearWord) + std::to_string(year) + std::string(tail) + SumText(sum);
}

void InsertAboveLastTwo(std::vector<std::string>& report, std::string line) {
    const auto at = static_cast<std::ptrdiff_t>(report.size()) - 2;
    if (at >= 0) report.insert(report.begin() + at, std::move(line));
}

void ModelLine(ModelState& s, std::string_view line, std::vector<std::string>& report) {
    std::string working(line);
    if (working.find(kkm::MarkDate.View()) != std::string::npos) {
        working = DropFront(working, kkm::MarkDate.Size());
        const std::string monthText = working.size() > 3 ? working.substr(3, 2) : "";
        const std::string yearText = working.size() > 6 ? working.substr(6, 4) : "";
        std::int32_t month = 0;
        std::int32_t year = 0;
        // Both numbers are read before the line changes anything; the year
        // first while it is unset.
        if (s.curYear == 0) {
            year = ToInteger(yearText);
            month = ToInteger(monthText);
            s.curYear = static_cast<std::uint16_t>(year);
        } else {
            month = ToInteger(monthText);
            year = ToInteger(yearText);
        }
        // An unset month is set here and closes nothing, whatever the year.
        // The month is compared as read, the year as it is stored.
        const bool monthWasSet = s.curMonth != 0;
        if (!monthWasSet) s.curMonth = static_cast<std::uint16_t>(month);
        const bool sameYear = !monthWasSet || static_cast<std::uint16_t>(year) == s.curYear;
        if (month == s.curMonth && sameYear) {
            InsertAboveLastTwo(report, working);
            s.curYear = static_cast<std::uint16_t>(year);
        } else {
            // MonthSales >= LastSales always, so these never leave the range.
            const std::string sales = Summary(s.curMonth, s.curYear, InRunYear.View(),
                                              InRunSales.View(), s.monthSales - s.lastSales);
            const std::string returns = Summary(s.curMonth, s.curYear, InRunYear.View(),
                                                Returns.View(), s.monthReturns - s.lastReturns);
            s.monthSales = s.lastSales;
            s.monthReturns = s.lastReturns;
            s.curMonth = static_cast<std::uint16_t>(month);
            for (const std::string& l :
                 {std::string(34, '-'), sales, returns, std::string(" "), working}) {
                InsertAboveLastTwo(report, l);
            }
            s.curYear = static_cast<std::uint16_t>(year);
        }
    }
    // Each test sees the working text as the test before left it.
    if (working.find(kkm::MarkSalesTotal.View()) != std::string::npos) {
        working = DropFront(working, kkm::MarkSalesTotal.Size());
        const std::string total = working;
        const __int128 value = ReadTotal(total);
        s.lastSales = value;
        s.grandSales = Add(s.grandSales, value);
        s.monthSales = Add(s.monthSales, value);
        report.push_back(total + std::string(SalesLabel.View()) + Text(s.grandSales));
    }
    if (working.find(kkm::MarkReturnsTotal.View()) != std::string::npos) {
        working = DropFront(working, kkm::MarkReturnsTotal.Size());
        const std::string total = working;
        const __int128 value = ReadTotal(total);
        s.lastReturns = value;
        s.grandReturns = Add(s.grandReturns, value);
        s.monthReturns = Add(s.monthReturns, value);
        report.push_back(total + std::string(ReturnsLabel.View()) + Text(s.grandReturns));
    }
}

std::string Describe(const std::vector<std::string>& lines) {
    std::string out = std::to_string(lines.size()) + " lines";
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i) {
        out += "\n       " + std::to_string(i) + ": " + Escaped(lines[i], 100);
    }
    return out;
}

bool SameState(const ModelState& m, const kkm::ReportState& s) {
    return m.grandSales == s.GrandSales.Units() && m.grandReturns == s.GrandReturns.Units() &&
           m.monthSales == s.MonthSales.Units() && m.lastSales == s.LastSales.Units() &&
           m.monthReturns == s.MonthReturns.Units() && m.lastReturns == s.LastReturns.Units() &&
           m.curYear == s.CurYear && m.curMonth == s.CurMonth;
}

// The full run against the reference. Returns the report when the run
// completed, and the reference's state where it stopped.
std::optional<TextLines> CheckRun(const TextLines& source, ModelState& model) {
    TextLines report({"old line"});

    std::size_t calls = 0;
    std::size_t lastPosition = 0;
    const auto count = static_cast<std::size_t>(source.Count());
    // After each line its index, and the count once every line is read.
    struct Gauge : kkm::ReportSink {
        std::size_t count = 0;
        std::size_t& calls;
        std::size_t& lastPosition;
        Gauge(std::size_t c, std::size_t& n, std::size_t& last) : count(c), calls(n), lastPosition(last) {}
        void Progress(std::size_t position, std::size_t total) override {
            FUZZ_CHECK(total == count, "progress count");
            FUZZ_CHECK(position == calls || (position == count && calls == count), "progress order");
            FUZZ_CHECK(position <= count, "progress beyond the count");
            lastPosition = position;
            ++calls;
        }
    } gauge(count, calls, lastPosition);
    kkm::SessionOptions options;
    options.Format = Format;
    options.Progress = true;

    std::optional<kkm::ReportResult> result;
    std::optional<std::size_t> errorLine;
    std::string errorMessage;
    try {
        result = kkm::ReportSession(options, gauge).Run(report, kkm::LoadedLines(source));
    } catch (const kkm::KkmError& error) {
        errorLine = error.Line() - 1;  // the error counts lines from 1, the model from 0
        errorMessage = error.Message();
    }

    std::vector<std::string> expected;
    std::optional<std::size_t> modelLine;
    std::string modelMessage;
    for (std::size_t i = 0; i < count && !modelLine; ++i) {
        try {
            ModelLine(model, source.Get(static_cast<TextLines::Index>(i)), expected);
        } catch (const ModelError& e) {
            modelLine = i;
            modelMessage = e.message;
        }
    }
    if (!modelLine) {
        expected.push_back(std::string(34, '='));
        expected.push_back(Summary(model.curMonth, model.curYear, ClosingYear.View(),
                                   ClosingSales.View(), model.monthSales));
        expected.push_back(Summary(model.curMonth, model.curYear, ClosingYear.View(),
                                   Returns.View(), model.monthReturns));
        expected.push_back(" ");
    }

    const auto where = [&] {
        return "source " + Describe(source.Items()) + "\n     reference " + Describe(expected) +
               "\n     got " + Describe(report.Items());
    };
    FUZZ_CHECK(errorLine == modelLine,
               "error line " + (errorLine ? std::to_string(*errorLine) : "none") + " vs " +
                   (modelLine ? std::to_string(*modelLine) : "none") + " (\"" +
                   Escaped(errorMessage) + "\" vs \"" + Escaped(modelMessage) + "\")\n     " + where());
    FUZZ_CHECK(errorMessage == modelMessage, "message \"" + Escaped(errorMessage) + "\" vs \"" +
                                                 Escaped(modelMessage) + "\"\n     " + where());
    FUZZ_CHECK(report.Items() == expected, where());

    if (errorLine) {
        FUZZ_CHECK(*errorLine < count, "error line beyond the source");
        FUZZ_CHECK(calls == *errorLine && (calls == 0 || lastPosition + 1 == calls),
                   "progress before an error");
        return std::nullopt;
    }
    FUZZ_CHECK(SameState(model, result->State), where());
    FUZZ_CHECK(calls == count + 1 && lastPosition == count, "progress after the run");
    FUZZ_CHECK(result->Totals.Sales == SumText(model.grandSales) &&
                   result->Totals.Returns == SumText(model.grandReturns),
               "totals " + result->Totals.Sales + " / " + result->Totals.Returns);
    // Every total counts as positive, so the sums only grow.
    FUZZ_CHECK(result->State.GrandSales.Units() >= 0 && result->State.GrandReturns.Units() >= 0,
               "negative sum");
    return report;
}

// The run over the source text cut into blocks of `blockSize` bytes and
// split as they arrive, into a stream that hands final lines on in batches,
// must give what the run over the lines gives: the same lines in the same
// order and the same totals, or the same error at the same line with every
// line handed on before it a line of that report; and the reference's state
// either way.
void CheckStreamedRun(std::string_view text, const TextLines& source, const TextLines* report,
                      const ModelState& model, std::size_t batchSize, std::size_t blockSize) {
    std::vector<std::string> handedOn;
    kkm::ReportStream stream(
        [&](kkm::ReportStream::Batch& batch) {
            for (std::size_t i = 0; i < batch.Count(); ++i) handedOn.emplace_back(batch.Line(i));
        },
        batchSize);
    kkm::ReportRun<kkm::ReportStream> run(stream, Format);
    kkm::LineSplitter splitter;
    std::optional<kkm::ReportTotals> totals;
    bool failed = false;
    const auto read = [&](std::string_view line) { run.Read(line); };
    try {
        for (std::size_t at = 0; at < text.size(); at += blockSize) {
            splitter.Feed(text.substr(at, blockSize), read);
        }
        splitter.Finish(read);
        totals = run.Close();
        stream.Finish();
    } catch (const kkm::KkmError&) {
        failed = true;  // which line and message: CheckRun has matched them to the reference
    }

    const auto where = [&] {
        return "batch " + std::to_string(batchSize) + ", block " + std::to_string(blockSize) +
               ", source " + Describe(source.Items()) + "\n     streamed " + Describe(handedOn);
    };
    FUZZ_CHECK(failed == (report == nullptr), "the streamed run failed differently\n     " + where());
    FUZZ_CHECK(SameState(model, run.State()), "state\n     " + where());
    if (report == nullptr) return;
    FUZZ_CHECK(handedOn == report->Items(), where());
    FUZZ_CHECK(totals->Sales == SumText(model.grandSales) && totals->Returns == SumText(model.grandReturns),
               where());
    FUZZ_CHECK(stream.Count() == report->Count(), where());
}

// The brief keeps exactly the lines that begin with the capital "М", in order.
TextLines CheckBrief(TextLines report) {
    std::vector<std::string> expected;
    for (const auto& line : report.Items()) {
        if (!line.empty() && line.front() == CapitalEm) expected.push_back(line);
    }
    kkm::BriefByMonths(report);
    FUZZ_CHECK(report.Items() == expected, "brief " + Describe(report.Items()));
    TextLines again = report;
    kkm::BriefByMonths(again);
    FUZZ_CHECK(again == report, "a second brief changed the lines");
    return report;
}

// Naming against a plain model; a line whose characters 7 and 8 are no
// integer ends the pass with the lines named before it kept.
TextLines CheckNaming(const TextLines& lines) {
    std::vector<std::string> expected;
    std::string modelMessage;
    for (const auto& line : lines.Items()) {
        if (line.size() < 8) continue;
        std::int32_t month = 0;
        try {
            month = kkm::TextToInteger(std::string_view(line).substr(6, 2));
        } catch (const kkm::KkmError& e) {
            modelMessage = e.Message();
            break;
        }
        const std::string name = month >= 1 && month <= 12 ? std::string(MonthNames[month - 1]) : "";
        expected.push_back(name + (line.size() > 12 ? line.substr(12) : ""));
    }
    TextLines summary({"RichEdit4"});
    std::string message;
    try {
        kkm::NameMonths(lines, summary);
    } catch (const kkm::KkmError& e) {
        message = e.Message();
    }
    FUZZ_CHECK(message == modelMessage, "naming \"" + Escaped(message) + "\" vs \"" +
                                            Escaped(modelMessage) + "\" over " +
                                            Describe(lines.Items()));
    FUZZ_CHECK(summary.Items() == expected, "naming " + Describe(summary.Items()));
    return summary;
}

// Two columns: each pair of lines becomes one row, the right line ending in
// column 85 when it fits; a left line of 85 or more stands alone.
void CheckLayout(const TextLines& lines) {
    std::vector<std::string> expected;
    const auto& items = lines.Items();
    for (std::size_t i = 0; i < items.size(); i += 2) {
        const std::string& left = items[i];
        const std::string right = i + 1 < items.size() ? items[i + 1] : "";
        const std::size_t width = left.size() < 85 ? 85 - left.size() : 0;
        const std::string field = right.size() <= width
                                      ? std::string(width - right.size(), ' ') + right
                                      : std::string(width, ' ');
        expected.push_back(left + field);
    }
    const TextLines rows = kkm::LayOutTwoColumns(lines);
    FUZZ_CHECK(rows.Items() == expected, "layout " + Describe(rows.Items()));
}

// The compact script: each step appends one line to the source.
std::string WriteSource(kkm::fuzz::Input& input) {
    std::string source;
    const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    while (!input.Empty()) {
        const std::uint8_t op = input.Byte();
        const std::uint8_t a = input.Byte();
        const std::uint8_t b = input.Byte();
        switch (op % 8) {
            case 0:
            case 1: {
                // A total: a small number, or a long run of digits that may
                // leave the range, with a point, a comma or a sign.
                source += op % 8 == 0 ? kkm::MarkSalesTotal.Str() : kkm::MarkReturnsTotal.Str();
                source += ' ';
                if ((op & 0x80) != 0) source += '-';
                if ((op & 0x40) != 0) {
                    source += std::string(1 + a % 20, static_cast<char>('1' + b % 9));
                } else {
                    source += std::to_string(a * 97 + b);
                }
                if ((op & 0x20) != 0) source += ((op & 0x10) != 0 ? ",5" : ".25");
                break;
            }
            case 2:
            case 3: {
                // A date: months 0 to 13, years around 2000 and a few odd ones.
                const unsigned month = a % 14;
                const unsigned year = (op & 0x80) != 0 ? b * 300u : 1995u + b % 20;
                source += kkm::MarkDate.Str() + " 15." + (month < 10 ? "0" : "") +
                          std::to_string(month) + "." + std::to_string(year);
                break;
            }
            case 4:
                source += kkm::MarkDate.Str() + std::string(a % 12, ' ') + std::to_string(b);
                break;
            case 5: {
                // A stretch of raw bytes from the input.
                const std::string_view rest = input.Rest();
                const std::size_t n = std::min<std::size_t>(a % 16, rest.size());
                source += rest.substr(0, n);
                for (std::size_t k = 0; k < n; ++k) input.Byte();
                break;
            }
            default:
                break;  // an empty line
        }
        source += lineEnds[b % 3];
    }
    return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kkm::fuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    const char marks[] = {'.', ',', ';'};
    Format = kkm::NumberFormat{marks[(mode & 0x7F) % 3]};

    const std::string text = (mode & 0x80) != 0 ? WriteSource(input) : std::string(input.Rest());
    const TextLines source = LinesOf(text);

    ModelState model;
    const std::optional<TextLines> report = CheckRun(source, model);
    // Batches from a single line up to a few, so their edges fall anywhere;
    // blocks of one byte cut the source at every place at once.
    const std::size_t blockSizes[] = {1, 2, 3, 4096};
    CheckStreamedRun(text, source, report ? &*report : nullptr, model, 1 + ((mode >> 2) & 7),
                     blockSizes[(mode >> 5) & 3]);

    if (report) CheckLayout(CheckNaming(CheckBrief(*report)));
    // Naming and layout take any lines, not only those of a report: long
    // ones, short ones, and ones whose month is no number.
    CheckLayout(CheckNaming(source));
    return 0;
}
