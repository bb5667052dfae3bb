// What the report's reading of a source takes otherwise than a person
// reading the file would: the findings of kkm-report check and of the
// window's check page.
//
// The check reads nothing itself. It listens to the report's one reading of
// each line (ReadingListener) and keeps, as data (Findings.h), what that reading
// dropped, cut or assumed, and what the report does with it. Whoever runs the
// report tells it where the files and lines begin and end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Amount.h"
#include "Error.h"
#include "Findings.h"
#include "Report.h"

namespace kkm {

class ReportCheck final : public ReadingListener {
public:
    // A file begins, named as the user named it (UTF-8; empty for a text
    // area). The files of a run are one report, so the order of the records
    // and the months carries on from the file before.
    void BeginFile(std::string name);
    // The file begun last ends, with whether the report read a record line
    // (a total or a date) in it (ReportRun::Records grew): a file without
    // one is a finding of its own.
    void EndFile(bool heldRecord);
    // The finding of a file without any record line, worded.
    static std::string NoRecordMessage(const Wording& wording = {});

    // Line `line` (counted from 1 within the file) is about to be read:
    // `text` is the line as it stands.
    void BeginLine(std::size_t line, std::string_view text);
    // The line begun last has been read.
    void EndLine();
    // The run stops at the line begun last, with `error`, while that line is
    // still at hand: its finding says what it noted and where the report
    // stops. An error with another line (one the decoder could not read)
    // stands at its own place.
    void Stopped(const KkmError& error);
    // The run has read every file and ends in the month `state` holds:
    // totals that no date line follows are a finding.
    void End(const ReportState& state);

    const std::vector<Finding>& Findings() const noexcept { return findings_; }
    std::vector<Finding> TakeFindings() noexcept { return std::move(findings_); }

    void Markers(const MarkerPlaces& places) override;
    void DateText(std::string_view dateText) override { dateText_ = dateText; }
    void Total(LineKind kind, std::string_view text, const TotalReading& reading) override;
    void Date(std::string_view dateText, std::int32_t month, std::int32_t year, const ReportState& before,
              bool closesMonth) override;

private:
    CheckNote& Note(NoteKind kind);
    void NoteTotalsWithoutDate(const ReportState& state);

    std::vector<Finding> findings_;
    // The line being read, as it stands, and the finding it makes so far
    // (only a line with a note is copied); the date text it holds.
    std::string_view lineText_;
    Finding line_;
    std::string_view dateText_;
    std::string file_;
    // The totals read since the last date line (or the start), and where
    // the last of them stands.
    int salesSinceDate_ = 0;
    int returnsSinceDate_ = 0;
    std::string lastTotalFile_;
    std::size_t lastTotalLine_ = 0;
    std::string lastTotalText_;
    bool dateSeen_ = false;
    // Every month that was closed with a summary, as year * 65536 + month.
    std::set<std::uint32_t> closedMonths_;

    // A line whose finding the end of the run may add to: its finding
    // stands at At in findings_, or goes there.
    struct Place {
        std::string File;
        std::size_t Line = 0;
        std::string Text;
        std::size_t At = 0;
        std::size_t Seq = 0;  // the places in the report's order
    };
    Place HereNow();
    void NoteBeyondDigits(CheckNote& note, SumOf of, Amount sales, Amount returns, std::int32_t number,
                          std::int32_t year, std::vector<CheckNote>& into) const;
    void NoteSumsAtEnd(const ReportState& state);

    // The sums of the record being read: the totals since the last date line.
    Amount recordSales_;
    Amount recordReturns_;
    // Each month summed up, with the line that closed it (the date line of
    // the next month, or the last line of the run), for the sums of its
    // quarter and its year.
    struct ClosedMonth {
        MonthSummary Row;
        Place Where;
    };
    std::vector<ClosedMonth> months_;
    Place lastDate_;
    bool anyDate_ = false;
    // The files begun, and the one the last date line stands in.
    std::size_t files_ = 0;
    std::size_t lastDateFile_ = 0;
    std::size_t places_ = 0;
};

}  // namespace kkm
