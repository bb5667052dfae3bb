// Speed of the report core: the full run, the brief, month naming, the
// two-column layout and the number readers, at three sizes of source.
//
// Every input is generated here from a fixed seed (SourceGen.h), so runs
// and machines compare like with like.
#include <benchmark/benchmark.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "NumberText.h"
#include "Report.h"
#include "ReportSession.h"
#include "SourceGen.h"
#include "Summary.h"
#include "LineSplitter.h"
#include "TextLines.h"

namespace {

using kkm::TextLines;

// The lines of a whole text, its line ends as a source's (LineSplitter).
TextLines LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    kkm::ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return TextLines(std::move(lines));
}
using kkm::bench::Source;

// The window's run over lines in memory, through the report session;
// `check` adds the check's findings, kept in `findings`.
kkm::ReportResult RunLines(const TextLines& lines, TextLines& report, const kkm::NumberFormat& format,
                           bool check = false, std::size_t* findings = nullptr) {
    struct Counting : kkm::ReportSink {
        std::size_t found = 0;
        void Found(kkm::Finding&&) override { ++found; }
    } sink;
    kkm::SessionOptions options;
    options.Format = format;
    options.Check = check;
    kkm::ReportResult result = kkm::ReportSession(options, sink).Run(report, kkm::LoadedLines(lines));
    if (findings != nullptr) *findings = sink.found;
    return result;
}

// The generated sources write their totals with a point.
const kkm::NumberFormat Format{'.'};

// The three sizes, in source lines.
constexpr std::int64_t Small = 3'000;
constexpr std::int64_t Medium = 100'000;
constexpr std::int64_t Large = 1'000'000;

// A generated source, split into lines, with the report of its full run.
struct Fixture {
    Source source;
    TextLines lines;
    TextLines report;
};

const Fixture& FixtureOf(std::int64_t size) {
    static std::map<std::int64_t, Fixture> cache;
    auto it = cache.find(size);
    if (it == cache.end()) {
        Fixture f;
        f.source = kkm::bench::MakeSource(static_cast<std::size_t>(size));
        f.lines = LinesOf(f.source.text);
        RunLines(f.lines, f.report, Format);
        it = cache.emplace(size, std::move(f)).first;
    }
    return it->second;
}

void CountLines(benchmark::State& state, std::size_t lines, std::size_t bytes) {
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(lines) * static_cast<double>(iterations),
        benchmark::Counter::kIsRate);
    state.counters["lines"] = static_cast<double>(lines);
}

// --- The full run ----------------------------------------------------------

// The full run over source lines already in memory, as the window and the
// command line hand them over. Bytes are those of the source text.
void BM_FullRun(benchmark::State& state) {
    const Fixture& f = FixtureOf(state.range(0));
    TextLines report;
    for (auto _ : state) {
        kkm::ReportResult result = RunLines(f.lines, report, Format);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(report.Items().data());
    }
    if (report != f.report) state.SkipWithError("the report differs between runs");
    CountLines(state, f.source.lines, f.source.text.size());
}

// The same with the report built into a fresh list every time, as a first
// run after loading does (no capacity left from an earlier run).
void BM_FullRunFresh(benchmark::State& state) {
    const Fixture& f = FixtureOf(state.range(0));
    for (auto _ : state) {
        TextLines report;
        kkm::ReportResult result = RunLines(f.lines, report, Format);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(report.Items().data());
    }
    CountLines(state, f.source.lines, f.source.text.size());
}

// The window's run collects the check's findings as it reads. Over the
// source with one total line in six slipped (a letter typed among the
// digits: 100,000 findings in a million lines), each iteration times the
// run without the check and then with it, back to back: "ratio" is what
// collecting costs the core's run (the window's whole run, which writes the
// report into its text area as well, is what a user waits for).
void BM_FullRunChecked(benchmark::State& state) {
    static const TextLines slipped = [] {
        TextLines lines = FixtureOf(Large).lines;
        const std::string total = kkm::MarkSalesTotal.Str().substr(0, 4);  // "Итог"
        std::size_t totals = 0;
        for (std::string& line : lines.Items()) {
            if (line.starts_with(total) && ++totals % 6 == 0) line.insert(line.size() - 2, "\xF0");  // "р"
        }
        return lines;
    }();
    using Clock = std::chrono::steady_clock;
    TextLines report;
    double plain = 0;
    double checked = 0;
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RunLines(slipped, report, Format));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(RunLines(slipped, report, Format, true, &findings));
        const auto t2 = Clock::now();
        const double withCheck = std::chrono::duration<double>(t2 - t1).count();
        plain += std::chrono::duration<double>(t1 - t0).count();
        checked += withCheck;
        state.SetIterationTime(withCheck);
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["ratio"] = plain > 0 ? checked / plain : 0;
    CountLines(state, slipped.Items().size(), FixtureOf(Large).source.text.size());
}

// Splitting the loaded text into lines: the step before the run.
void BM_SplitLines(benchmark::State& state) {
    const Fixture& f = FixtureOf(state.range(0));
    for (auto _ : state) {
        TextLines lines = LinesOf(f.source.text);
        benchmark::DoNotOptimize(lines.Items().data());
    }
    CountLines(state, f.source.lines, f.source.text.size());
}

// Joining the report into one text: the step after the run.
void BM_JoinReport(benchmark::State& state) {
    const Fixture& f = FixtureOf(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = f.report.Join("\n");
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    CountLines(state, static_cast<std::size_t>(f.report.Count()), bytes);
}

// --- The brief -------------------------------------------------------------

// The brief over the full report of each source. The copy of the report it
// works on is made outside the timed part.
void BM_Brief(benchmark::State& state) {
    const Fixture& f = FixtureOf(state.range(0));
    std::size_t bytes = 0;
    for (const std::string& line : f.report.Items()) bytes += line.size() + 1;
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextLines report = f.report;
        state.ResumeTiming();
        kkm::BriefByMonths(report);
        kept = report.Count();
        benchmark::DoNotOptimize(report.Items().data());
        state.PauseTiming();
        report = TextLines();  // freeing the lines is not part of the brief
        state.ResumeTiming();
    }
    CountLines(state, static_cast<std::size_t>(f.report.Count()), bytes);
    state.SetLabel("kept " + std::to_string(kept) + " lines");
}

// --- Month naming and the two columns --------------------------------------

// A brief of `count` lines: the two summary lines of one month after
// another (count / 2 months in a row, the last pair in closing form), as the
// brief leaves them. Amounts vary so that lines differ in length.
TextLines MakeBrief(std::size_t count) {
    static constexpr kkm::Cp1251Literal head{"Месяц "};
    static constexpr kkm::Cp1251Literal inRunYear{" год "};
    static constexpr kkm::Cp1251Literal closingYear{" Год "};
    static constexpr kkm::Cp1251Literal inRunSales{" продажи:  "};
    static constexpr kkm::Cp1251Literal closingSales{" продаж: "};
    static constexpr kkm::Cp1251Literal returns{" возврат продаж: "};

    kkm::bench::Random random(kkm::bench::DefaultSeed + count);
    std::vector<std::string> lines;
    lines.reserve(count);
    unsigned month = 1;
    unsigned year = 2000;
    for (std::size_t i = 0; i < count; ++i) {
        const bool closing = i + 2 >= count;
        const bool sales = i % 2 == 0;
        std::string line(head.View());
        kkm::bench::detail::AppendNumber(line, month, 2);
        line.append(closing ? closingYear.View() : inRunYear.View());
        kkm::bench::detail::AppendNumber(line, year);
        line.append(sales ? (closing ? closingSales.View() : inRunSales.View()) : returns.View());
        kkm::bench::detail::AppendMoney(line, sales ? random.Between(100000, 900000000)
                                                    : random.Between(0, 5000000));
        lines.push_back(std::move(line));
        if (!sales && ++month > 12) {
            month = 1;
            ++year;
        }
    }
    return TextLines(std::move(lines));
}

const TextLines& BriefOf(std::int64_t count) {
    static std::map<std::int64_t, TextLines> cache;
    auto it = cache.find(count);
    if (it == cache.end()) it = cache.emplace(count, MakeBrief(static_cast<std::size_t>(count))).first;
    return it->second;
}

const TextLines& NamedOf(std::int64_t count) {
    static std::map<std::int64_t, TextLines> cache;
    auto it = cache.find(count);
    if (it == cache.end()) {
        TextLines named;
        kkm::NameMonths(BriefOf(count), named);
        it = cache.emplace(count, std::move(named)).first;
    }
    return it->second;
}

std::size_t BytesOf(const TextLines& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines.Items()) bytes += line.size() + 1;
    return bytes;
}

// Naming over a brief of N lines (N the size argument).
void BM_NameMonths(benchmark::State& state) {
    const TextLines& brief = BriefOf(state.range(0));
    TextLines summary;
    for (auto _ : state) {
        kkm::NameMonths(brief, summary);
        benchmark::DoNotOptimize(summary.Items().data());
    }
    if (summary.Count() != brief.Count()) state.SkipWithError("a line was not named");
    CountLines(state, static_cast<std::size_t>(brief.Count()), BytesOf(brief));
}

// The two-column layout over N named lines.
void BM_LayOutTwoColumns(benchmark::State& state) {
    const TextLines& named = NamedOf(state.range(0));
    TextLines rows;
    for (auto _ : state) {
        rows = kkm::LayOutTwoColumns(named);
        benchmark::DoNotOptimize(rows.Items().data());
    }
    if (rows.Count() != (named.Count() + 1) / 2) state.SkipWithError("wrong number of rows");
    CountLines(state, static_cast<std::size_t>(named.Count()), BytesOf(named));
}

// --- The number readers ----------------------------------------------------

// Totals as the report reads them (after ToLocaleNumber: three decimals)
// and as a user types them.
constexpr std::array<std::string_view, 8> AmountTexts{
    "1234.500", "0.000", "98765.430", "15.000", "250000.990", "7.5", " 42 ", "1e3",
};

void BM_TextToAmount(benchmark::State& state) {
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (std::string_view text : AmountTexts) {
            sum += kkm::TextToAmount(text, Format).Units();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(AmountTexts.size()));
}

// Months and years of date lines, and the month digits of summary lines.
constexpr std::array<std::string_view, 8> IntegerTexts{
    "03", "2008", "12", "1999", "01", " 5", "$C", "2024",
};

void BM_TextToInteger(benchmark::State& state) {
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (std::string_view text : IntegerTexts) sum += kkm::TextToInteger(text);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(IntegerTexts.size()));
}

// Steady state: a warm-up run first, so that the figures do not carry the
// first touch of the memory (page faults) of a fresh input or report,
// which the first iterations of the largest size would otherwise be
// dominated by. Whole-process timings (run.sh) include it.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(Small)->Arg(Medium)->Arg(Large)->Unit(benchmark::kMillisecond)->UseRealTime();
    b->MinWarmUpTime(0.2);
}

}  // namespace

BENCHMARK(BM_FullRun)->Apply(Sizes);
BENCHMARK(BM_FullRunFresh)->Apply(Sizes);
BENCHMARK(BM_FullRunChecked)->Unit(benchmark::kMillisecond)->UseManualTime()->MinWarmUpTime(0.2);
BENCHMARK(BM_SplitLines)->Apply(Sizes);
BENCHMARK(BM_JoinReport)->Apply(Sizes);
BENCHMARK(BM_Brief)->Apply(Sizes);
BENCHMARK(BM_NameMonths)->Apply(Sizes);
BENCHMARK(BM_LayOutTwoColumns)->Apply(Sizes);
BENCHMARK(BM_TextToAmount);
BENCHMARK(BM_TextToInteger);

// Freed memory stays in the process (glibc returns large blocks to the
// system at once, and the top of the heap past a small threshold): each
// iteration would otherwise fault its memory in afresh, and on a virtual
// machine a page fault costs several microseconds, so repeated runs of the
// largest size would measure the kernel rather than the code. The
// whole-process timings of run.sh include that cost; these figures are the
// steady state of a program that has run an operation before, as the window
// has after its first report.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
