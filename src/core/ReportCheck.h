// What the report's reading of a source takes otherwise than a person
// reading the file would: the findings of kkm-report check.
//
// The check reads nothing itself. It listens to the report's one reading of
// each line (ReadingNotes) and says, in one message a line, what that
// reading dropped, cut or assumed, and what the report does with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Report.h"

namespace kkm {

class ReportCheck final : public ReadingNotes {
public:
    // A file begins. The files of a run are one report, so the order of the
    // records and the months carries on from the file before.
    void BeginFile() noexcept { fileHasRecord_ = false; }

    // Whether the file begun last held any record line: a total or a date.
    bool FileHasRecord() const noexcept { return fileHasRecord_; }

    // The finding of a file without any record line.
    static std::string NoRecordMessage();

    // A line is about to be read: `line` is its text.
    void BeginLine(std::string_view line);

    // The finding of the line just read, Windows-1251: what it noted, joined
    // in one message, or the empty text when the line reads as it stands.
    std::string EndLine();

    void Markers(const MarkerPlaces& places) override;
    void Total(LineKind kind, std::string_view text, const TotalReading& reading) override;
    void Date(std::string_view dateText, std::int32_t month, std::int32_t year, const ReportState& before,
              bool closesMonth) override;

private:
    std::vector<std::string> notes_;
    bool fileHasRecord_ = false;
    // The totals read since the last date line (or the start).
    int salesSinceDate_ = 0;
    int returnsSinceDate_ = 0;
    bool dateSeen_ = false;
    // Every month that was closed with a summary, as year * 65536 + month.
    std::set<std::uint32_t> closedMonths_;
};

}  // namespace kkm
