// One report session for both front ends: the run over named sources, read
// file after file as one report, with what it tells going to one sink.
//
// The session owns everything between a source and the report: decoding a
// source's bytes (SourceLineReader), numbering lines and files, the run
// (ReportRun), the optional check (ReportCheck), and the two rules in which
// the window and kkm-report differ, each an option the front end sets:
// whether a source without a record line is refused, and whether a line read
// as Windows-1251 that holds a marker written in UTF-8 stops the run.
//
// A source is either bytes (kkm-report's files and standard input) or lines
// already read (LoadedLines: the window's text area as she left it, with
// the range of lines each loaded file took). An error gains its file and
// line here, once: whoever shows it writes them or not.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Error.h"
#include "Findings.h"
#include "ForeignMarkers.h"
#include "Report.h"
#include "ReportStream.h"
#include "SourceLineReader.h"
#include "SourceText.h"
#include "TextLines.h"

namespace kkm {

// What a session tells as it runs. Every call does nothing unless
// overridden; Month and Record come from the run (RunSink).
class ReportSink : public RunSink {
public:
    // Source `file` (counted from 0) begins, after `linesBefore` lines of
    // the sources before it.
    virtual void FileBegins(std::size_t /*file*/, const std::string& /*name*/, std::size_t /*linesBefore*/) {}
    // Source `file` has been read; `heldRecord`: the run read a record line
    // (a total or a date) in it.
    virtual void FileEnds(std::size_t /*file*/, bool /*heldRecord*/) {}
    // The gauge of the run, told when the session's options ask for it:
    // after each line, the lines read before it (its index, counted from 0
    // over all the sources), and once every line is read, the lines in all;
    // both with the lines in all (0 when the sources' size is not known
    // beforehand).
    virtual void Progress(std::size_t /*position*/, std::size_t /*inAll*/) {}
    // A finding of the check, in the order of the text: told when the run
    // ends, or when it stops (up to its stop line, that line included), or,
    // before sources without a record are refused, those read up to then.
    virtual void Found(Finding&&) {}
    // The run stops with `error` (its file and line given where known); the
    // session throws it on once the sink has heard it.
    virtual void Stopped(const KkmError& /*error*/) {}
};

// The sources that held no record line, refused when the session's options
// say so (SessionOptions::RefuseSourceWithoutRecord): no report can be made
// of them. Thrown once every source has been read, with their names.
class SourcesWithoutRecord : public std::exception {
public:
    explicit SourcesWithoutRecord(std::vector<std::string> names) : names_(std::move(names)) {}
    const char* what() const noexcept override { return "a source holds no record line"; }
    const std::vector<std::string>& Names() const noexcept { return names_; }

private:
    std::vector<std::string> names_;
};

struct SessionOptions {
    NumberFormat Format{','};
    // How the sources' bytes are decoded.
    InputEncoding Input = InputEncoding::Auto;
    // The message of bytes of no character of the encoding a source is read
    // in, in the user's language (SourceTextMessage); none: the decoder's
    // error goes on as it is.
    std::function<std::string(const SourceTextError&)> SourceTextWording;
    // Lines longer than this many bytes stop the reading of a source of
    // bytes at them (SourceLineReader::LimitLines); none by default.
    std::size_t LineLimit = std::numeric_limits<std::size_t>::max();
    // The messages of a reading that could not go on, in the user's
    // language: a line longer than LineLimit (given the limit) and memory
    // run out. The stop keeps its mark (KkmError::StopsReading): it is no
    // finding of the check. Memory run out anywhere in the run is told at
    // the line the run had come to; without OutOfMemoryWording it goes on
    // as std::bad_alloc.
    std::function<std::string(std::size_t limit)> LineTooLongWording;
    std::function<std::string()> OutOfMemoryWording;
    // Whether the check listens to the run (findings told to the sink).
    bool Check = false;
    // Whether the records are told to the sink (RunSink::Record).
    bool Records = false;
    // Whether progress is told to the sink after each line.
    bool Progress = false;
    // Whether a source without a record line is refused (SourcesWithoutRecord)
    // rather than read as an empty report.
    bool RefuseSourceWithoutRecord = false;
    // When set: a line read as Windows-1251 because its source's start
    // decided so, in which the report found no marker, stops the run when
    // it holds a marker written in UTF-8 (most likely a file saved as UTF-8
    // joined on without a byte-order mark, whose records would go
    // uncounted). The message of that stop.
    std::function<std::string(const ForeignMarker&)> Utf8MarkerStop;
};

// A source of bytes with the name its messages give it (UTF-8).
struct NamedSource {
    std::string Name;
    ByteSource& Bytes;
};

// The lines of one loaded file within a text: where they begin (counted
// from 0) and how many there are, with the file's name (UTF-8; empty for a
// text that is no file's, such as one the user edited).
struct LineRange {
    std::string Name;
    std::size_t First = 0;
    std::size_t Count = 0;
};

// Lines already read, as the window's source area holds them, with the
// range each loaded file took: every source of the run is one range. The
// lines must outlive it.
class LoadedLines {
public:
    // The lines as one source named `name`.
    explicit LoadedLines(const TextLines& lines, std::string name = {});
    // Ranges in order, each beginning where the one before ended and the
    // last ending with the lines (ProgramError otherwise).
    LoadedLines(const TextLines& lines, std::vector<LineRange> ranges);

    const TextLines& Lines() const noexcept { return lines_; }
    const std::vector<LineRange>& Ranges() const noexcept { return ranges_; }

private:
    const TextLines& lines_;
    std::vector<LineRange> ranges_;
};

class ReportSession {
public:
    ReportSession(SessionOptions options, ReportSink& sink) : options_(std::move(options)), sink_(sink) {}

    // The full run over every source, file after file, as one report:
    // `report` is written as the run goes (a TextLines is emptied first).
    // Each file's last line ends with it. On an error it stops at that
    // line, keeps what it wrote, tells the sink, and throws the error with
    // its file and line; SourcesWithoutRecord once every source is read.
    // A reading that could not go on (a line too long, memory run out) is
    // such a stop too, marked StopsReading and no finding of the check.
    template <class Report>
    ReportResult Run(Report& report, std::vector<NamedSource>& sources);
    template <class Report>
    ReportResult Run(Report& report, const LoadedLines& lines);

    const SessionOptions& Options() const noexcept { return options_; }

private:
    SessionOptions options_;
    ReportSink& sink_;
};

extern template ReportResult ReportSession::Run(TextLines&, std::vector<NamedSource>&);
extern template ReportResult ReportSession::Run(ReportStream&, std::vector<NamedSource>&);
extern template ReportResult ReportSession::Run(TextLines&, const LoadedLines&);
extern template ReportResult ReportSession::Run(ReportStream&, const LoadedLines&);

}  // namespace kkm
