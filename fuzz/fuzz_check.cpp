// The check over arbitrary sources, as kkm-report check runs it: the report
// run over the lines with the check hearing its reading, a stop at a line
// noted there, then every finding worded.
//
// Checked: each finding stands at a line of the source (0 for the file as a
// whole) and has a note; a run that stops
// has its last finding at the stop line, with the stop among its notes;
// every worded finding is one line of text with no placeholder left, and
// the wording is asked only for texts it can fill in (a count where the
// text has "%n").
//
// Input: the first byte picks the decimal mark; the rest is the source.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Error.h"
#include "Findings.h"
#include "FuzzSupport.h"
#include "LineSplitter.h"
#include "NumberText.h"
#include "Report.h"
#include "ReportCheck.h"
#include "ReportStream.h"

namespace {

using kkm::fuzz::Escaped;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "==== fuzz check failed: %s: %s\n", what, Escaped(detail).c_str());
    std::abort();
}

// The English text with its count filled in, as the front ends' wording
// does; a text asked for without a count it needs is a fault.
std::string EchoWording(const char* english, int n) {
    if (english == nullptr || *english == '\0') Fail("wording", "an empty text asked for");
    std::string text(english);
    const std::size_t at = text.find("%n");
    if (at != std::string::npos) {
        if (n < 0) Fail("wording without its count", text);
        text.replace(at, 2, std::to_string(n));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const kkm::NumberFormat format{(data[0] & 1) != 0 ? ',' : '.'};
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

    kkm::ReportCheck check;
    kkm::ReportStream stream{kkm::ReportStream::Consumer{}};
    kkm::ReportRun<kkm::ReportStream> run(stream, format, {}, &check);
    check.BeginFile("source.txt");
    std::size_t line = 0;
    std::size_t stoppedAt = 0;
    try {
        kkm::ForEachLine(source, [&](std::string_view text) {
            ++line;
            check.BeginLine(line, text);
            try {
                run.Read(text);
            } catch (const kkm::KkmError& error) {
                check.Stopped(error);
                stoppedAt = line;
                throw;
            }
            check.EndLine();
        });
        check.EndFile(run.Records() > 0);
        check.End(run.State());
    } catch (const kkm::KkmError&) {
        if (stoppedAt == 0) Fail("an error outside a line", std::string(source.substr(0, 200)));
    }

    const auto& findings = check.Findings();
    for (const kkm::Finding& finding : findings) {
        if (finding.Line > line) Fail("a finding past the last line", finding.LineText);
        if (finding.Notes.empty()) Fail("a finding without a note", finding.LineText);
        const std::string text = kkm::FindingMessage(finding, EchoWording);
        if (text.empty()) Fail("a finding worded as nothing", finding.LineText);
        if (text.find_first_of("\r\n") != std::string::npos) Fail("a finding of more than one line", text);
        // (A source that holds "%" may be quoted with it.)
        if (source.find('%') == std::string_view::npos &&
            (text.find("%n") != std::string::npos || text.find("%1") != std::string::npos)) {
            Fail("a placeholder left in a finding", text);
        }
        (void)kkm::FindingTakenAs(finding, EchoWording);
    }
    if (stoppedAt != 0) {
        if (findings.empty() || findings.back().Line != stoppedAt) Fail("a stop without its finding", source);
        bool stop = false;
        for (const kkm::CheckNote& note : findings.back().Notes) stop = stop || note.Kind == kkm::NoteKind::Stop;
        if (!stop) Fail("the stop line's finding without the stop", findings.back().LineText);
    }
    return 0;
}
