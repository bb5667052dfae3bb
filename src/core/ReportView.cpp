#include "ReportView.h"

#include <utility>

#include "Report.h"
#include "Summary.h"

namespace kkm {

void ToView(ReportView view, TextLines& report) {
    if (view == ReportView::Full) return;
    BriefByMonths(report);
    if (view == ReportView::Brief) return;
    TextLines summary;
    NameMonths(report, summary);
    if (view == ReportView::Columns) {
        TextLines scratch;
        LayOutTwoColumns(summary, scratch);
    }
    report = std::move(summary);
}

ReportViewWriter::ReportViewWriter(ReportView view, Consumer consumer)
    : view_(view), consumer_(std::move(consumer)) {}

ReportStream::LineFilter ReportViewWriter::Filter() const noexcept {
    return view_ == ReportView::Full ? nullptr : IsMonthSummaryLead;
}

void ReportViewWriter::Take(std::vector<std::string>& lines,
                            const std::vector<ReportStream::Origin>& origins) {
    if (view_ == ReportView::Full) {
        consumer_(lines);
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsMonthSummaryLine(lines[i])) continue;
        kept_.Add(std::move(lines[i]));
        keptOrigins_.push_back(origins[i]);
    }
}

void ReportViewWriter::Finish() {
    if (view_ == ReportView::Full) return;
    ToView(view_, kept_);
    consumer_(kept_.Items());
    kept_.Clear();
}

ReportStream::Origin ReportViewWriter::OriginOf(std::size_t briefLine) const {
    return briefLine < keptOrigins_.size() ? keptOrigins_[briefLine] : 0;
}

}  // namespace kkm
