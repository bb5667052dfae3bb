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

void ReportViewWriter::Take(ReportStream::Batch& batch) {
    if (view_ == ReportView::Full) {
        consumer_(batch.Text());
        return;
    }
    for (std::size_t i = 0; i < batch.Count(); ++i) {
        const std::string_view line = batch.Line(i);
        if (!IsMonthSummaryLine(line)) continue;
        kept_.Add(std::string(line));
        keptOrigins_.push_back(batch.OriginOf(i));
    }
}

void ReportViewWriter::Finish() {
    if (view_ == ReportView::Full) return;
    ToView(view_, kept_);
    std::string text = kept_.Join("\n");
    if (kept_.Count() != 0) text.push_back('\n');
    kept_.Clear();
    consumer_(text);
}

ReportStream::Origin ReportViewWriter::OriginOf(std::size_t briefLine) const {
    return briefLine >= 1 && briefLine <= keptOrigins_.size() ? keptOrigins_[briefLine - 1] : 0;
}

}  // namespace kkm
