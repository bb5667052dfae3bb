// The views of a report, each one step further than the one before, as the
// window's buttons take them: the full report ("Полный отчет"), its month
// lines ("Краткий по месяцам"), those lines headed by month names
// ("Форматировать"), and the named lines in two columns ("Еще").
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ReportStream.h"
#include "TextLines.h"

namespace kkm {

enum class ReportView { Full, Brief, Names, Columns };

// A view built from the final lines of a full report as a ReportStream hands
// them on. The full view passes every batch on at once. For the others the
// stream takes the writer's Filter, which keeps the brief's lines alone (and
// so is the one place the brief's rule is applied); the writer collects them
// and, when the report has ended, names them and lays them out as the steps
// take a finished brief.
class ReportViewWriter {
public:
    // Takes the view's next lines as one text, each line followed by "\n"
    // (and may move it out).
    using Consumer = std::function<void(std::string& text)>;

    ReportViewWriter(ReportView view, Consumer consumer);

    // The lines the view needs of the report, for its ReportStream.
    ReportStream::LineFilter Filter() const noexcept;

    // The next final lines of the report; the consumer of a ReportStream
    // made with Filter() (ProgramError for a batch of another filter).
    void Take(ReportStream::Batch& batch);

    // The report has ended: passes on the rest of the view. Throws a naming
    // error; OriginOf tells where the line it names came from.
    void Finish();

    // The origin of the brief's line, counted from 1 as an error gives it.
    ReportStream::Origin OriginOf(std::size_t briefLine) const;

private:
    ReportView view_;
    Consumer consumer_;
    TextLines kept_;
    std::vector<ReportStream::Origin> keptOrigins_;
};

}  // namespace kkm
