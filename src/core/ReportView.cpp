#include "ReportView.h"

#include <utility>

#include "Check.h"
#include "Report.h"
#include "Summary.h"

namespace kkm {

namespace {

// Takes a brief on to a view that the brief leads to: naming its lines, and
// laying the named ones out in two columns.
void BriefToView(ReportView view, TextLines& brief) {
    if (view == ReportView::Full || view == ReportView::Brief) return;
    TextLines summary;
    NameMonths(brief, summary);
    brief = view == ReportView::Columns ? LayOutTwoColumns(summary) : std::move(summary);
}

}  // namespace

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
    // The stream's filter has kept the brief's lines and written every other
    // line empty; the brief's lines are never empty.
    KKM_CHECK(batch.Filter() == Filter(), "ReportViewWriter: the stream's filter is not the view's");
    for (std::size_t i = 0; i < batch.Count(); ++i) {
        const std::string_view line = batch.Line(i);
        if (line.empty()) continue;
        kept_.Add(std::string(line));
        keptOrigins_.push_back(batch.OriginOf(i));
    }
}

void ReportViewWriter::Finish() {
    if (view_ == ReportView::Full) return;
    BriefToView(view_, kept_);
    std::string text = kept_.Join("\n");
    if (kept_.Count() != 0) text.push_back('\n');
    kept_.Clear();
    consumer_(text);
}

ReportStream::Origin ReportViewWriter::OriginOf(std::size_t briefLine) const {
    return briefLine >= 1 && briefLine <= keptOrigins_.size() ? keptOrigins_[briefLine - 1] : 0;
}

}  // namespace kkm
