// The sales report: reading a cash-register report line by line, the full
// run with its closing summary, and the brief view of the month lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Cp1251.h"
#include "Error.h"
#include "NumberText.h"
#include "ReportStream.h"
#include "TextLines.h"

namespace kkm {

// Markers of the three kinds of source line that matter.
inline constexpr Cp1251Literal MarkDate{"Дата:"};
inline constexpr Cp1251Literal MarkSalesTotal{"Итог продаж:"};
inline constexpr Cp1251Literal MarkReturnsTotal{"Итог возвратов продаж:"};

// Accumulators of one report run.
struct ReportState {
    Amount GrandSales;
    Amount GrandReturns;
    Amount MonthSales;
    Amount LastSales;
    Amount MonthReturns;
    Amount LastReturns;
    std::uint16_t CurYear = 0;   // 0: not yet set
    std::uint16_t CurMonth = 0;  // 0: not yet set

    friend bool operator==(const ReportState&, const ReportState&) = default;
};

// Reads one source line: a date line inserts the date (and, when the month
// or the year changes, the summary block of the month just closed) two
// lines above the end of the report; a total line adds to the sums and
// appends its running line. Throws KkmError on a date whose month or year
// is not an integer, or a total or sum outside the Amount range.
void ProcessReportLine(ReportState& state, std::string_view line, TextLines& report);

// The texts of the two grand-total fields.
struct ReportTotals {
    std::string Sales;
    std::string Returns;
};

// Called after each source line with (position, count), and once more with
// (count, count) when every line has been read.
using ReportProgress = std::function<void(std::size_t position, std::size_t count)>;

// An error that stopped a full run, with the 0-based index of the source
// line that raised it. Its message is the original error's message.
class ReportRunError : public KkmError {
public:
    ReportRunError(std::string message, std::size_t line)
        : KkmError(std::move(message)), line_(line) {}
    std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// The full run: resets the state, empties the report, reads every source
// line, appends the closing summary of the last month and gives the grand
// total texts. On an error it stops at that line, keeps what it wrote, and
// throws ReportRunError.
ReportTotals RunFullReport(ReportState& state, const TextLines& source, TextLines& report,
                           const ReportProgress& progress = {});

// The same full run over a whole source text, split in place with the line
// ends of TextLines::FromText, into a stream that has had no lines yet. The
// stream gets the same lines the TextLines run writes and is finished at the
// end. On an error it stops at that line, unfinished, and throws
// ReportRunError as the other run does.
ReportTotals RunFullReport(ReportState& state, std::string_view source, ReportStream& report);

// Whether the brief keeps a report line: its first character is the
// Cyrillic capital letter "М" (the month summary lines).
bool IsMonthSummaryLine(std::string_view line) noexcept;

// Deletes every line that IsMonthSummaryLine does not keep.
void BriefByMonths(TextLines& report);

}  // namespace kkm
