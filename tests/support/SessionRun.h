// The report session as the tests drive it: lines in memory run as the
// window runs them, and what the session tells gathered.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "Error.h"
#include "Findings.h"
#include "NumberText.h"
#include "Report.h"
#include "ReportSession.h"
#include "TextLines.h"

namespace kkm::test {

// Everything a session tells, in order of kind.
struct GatheringSink : ReportSink {
    std::vector<MonthSummary> Months;
    std::vector<RecordSummary> Records;
    std::vector<Finding> Findings;
    std::vector<std::pair<std::size_t, std::size_t>> Steps;  // progress: read, in all
    std::vector<bool> FilesHeldRecord;
    std::optional<KkmError> Stop;

    void Month(const MonthSummary& month) override { Months.push_back(month); }
    void Record(RecordSummary&& record) override { Records.push_back(std::move(record)); }
    void Found(Finding&& finding) override { Findings.push_back(std::move(finding)); }
    void Progress(std::size_t read, std::size_t inAll) override { Steps.emplace_back(read, inAll); }
    void FileEnds(std::size_t, bool heldRecord) override { FilesHeldRecord.push_back(heldRecord); }
    void Stopped(const KkmError& error) override { Stop = error; }
};

// The full run over `source` as one unnamed source, as the window runs its
// text area: `report` replaced by the report. The sink, when given, hears
// the months and the records, and progress.
inline ReportResult RunLines(const TextLines& source, TextLines& report, const NumberFormat& format,
                             GatheringSink* sink = nullptr) {
    SessionOptions options;
    options.Format = format;
    options.Records = sink != nullptr;
    options.Progress = sink != nullptr;
    GatheringSink none;
    return ReportSession(std::move(options), sink != nullptr ? *sink : none).Run(report, LoadedLines(source));
}

}  // namespace kkm::test
