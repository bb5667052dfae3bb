#include "ReportSession.h"

#include <new>
#include <string_view>
#include <utility>

#include "Check.h"
#include "ReportCheck.h"

namespace kkm {

LoadedLines::LoadedLines(const TextLines& lines, std::string name)
    : lines_(lines), ranges_{LineRange{std::move(name), 0, lines.Items().size()}} {}

LoadedLines::LoadedLines(const TextLines& lines, std::vector<LineRange> ranges)
    : lines_(lines), ranges_(std::move(ranges)) {
    std::size_t next = 0;
    for (const LineRange& range : ranges_) {
        KKM_CHECK(range.First == next, "LoadedLines: a range that does not begin where the one before ended");
        next += range.Count;
    }
    KKM_CHECK(next == lines.Items().size(), "LoadedLines: ranges that do not end with the lines");
}

namespace {

// A TextLines is emptied and given room for about one report line per
// source line; a stream is written on as it is.
void Prepare(TextLines& report, std::size_t lines) {
    report.Clear();
    report.Items().reserve(lines + 4);
}
void Prepare(ReportStream&, std::size_t) {}

// `error` with `message` for its own, its place and its mark kept.
KkmError Reworded(const KkmError& error, std::string message) {
    KkmError worded(std::move(message));
    worded.AtLine(error.Line()).InFile(error.File());
    if (error.StopsReading()) worded.ReadingStopped();
    return worded;
}

// One run of a session: what happens at each file and line, whatever the
// sources are.
template <class Report>
class SessionRun {
public:
    SessionRun(const SessionOptions& options, ReportSink& sink, Report& report, std::size_t inAll)
        : options_(options),
          sink_(sink),
          run_(report, options.Format, &sink, options.Check ? &check_ : nullptr),
          inAll_(inAll) {
        if (options.Records) run_.TellRecords();
        if (options.OutOfMemoryWording) outOfMemory_ = options.OutOfMemoryWording();
        Prepare(report, inAll);
    }

    void BeginFile(std::size_t file, const std::string& name) {
        sink_.FileBegins(file, name, read_);
        if (options_.Check) check_.BeginFile(name);
        recordsBefore_ = run_.Records();
        name_ = &name;
        line_ = 0;
    }

    // Line `line` of the file (counted from 1). `guessedCp1251()` tells
    // whether it was read as Windows-1251 because its source's start decided
    // so; it is asked only where the UTF-8 marker stop needs it.
    template <class Guessed>
    void Line(std::size_t line, std::string_view text, Guessed&& guessedCp1251) {
        line_ = line;
        if (options_.Check) check_.BeginLine(line, text);
        try {
            // The report's own search for the markers comes first: a line
            // where it found one is a record line and left alone.
            if (!run_.Read(text) && options_.Utf8MarkerStop && guessedCp1251()) [[unlikely]] {
                StopAtUtf8Marker(text);
            }
        } catch (KkmError& error) {
            error.AtLine(line).InFile(*name_);
            // The check hears of the stop while the line is at hand.
            Stop(error);
            throw;
        }
        if (options_.Check) check_.EndLine();
        if (options_.Progress) sink_.Progress(read_, inAll_);
        ++read_;
    }

    void EndFile(std::size_t file) {
        const bool heldRecord = run_.Records() > recordsBefore_;
        if (options_.Check) check_.EndFile(heldRecord);
        if (!heldRecord && options_.RefuseSourceWithoutRecord) withoutRecord_.push_back(*name_);
        sink_.FileEnds(file, heldRecord);
    }

    // The run stops with `error`, once: the check's finding of it (an error
    // of a line; one of a file as a whole is no finding), the findings up
    // to it, then the stop itself.
    void Stop(const KkmError& error) {
        if (stopped_) return;
        stopped_ = true;
        if (options_.Check && error.Line() != 0 && !error.StopsReading()) check_.Stopped(error);
        TellFindings();
        sink_.Stopped(error);
    }

    // Memory ran out at `line` of the file being read (0: at the line the
    // run had come to, where no reader caught it: the check's findings, the
    // report's end). Every way memory runs out stops here, once, placed
    // alike. What the check holds is given back first and the findings are
    // not told: the check cannot be made, and the stop itself needs a
    // little memory, its message made beforehand.
    [[noreturn]] void OutOfMemory(std::size_t line) {
        { const std::vector<Finding> dropped = check_.TakeFindings(); }
        KkmError error(outOfMemory_);
        error.ReadingStopped().AtLine(line != 0 ? line : line_);
        if (name_ != nullptr) error.InFile(*name_);
        if (!stopped_) {
            stopped_ = true;
            try {
                sink_.Stopped(error);
            } catch (const std::bad_alloc&) {
                // The sink could not hear it: the error is thrown all the same.
            }
        }
        throw error;
    }

    ReportResult End() {
        if (options_.Progress) sink_.Progress(read_, inAll_);
        if (!withoutRecord_.empty()) {
            // The findings read so far, each refused file's among them, go
            // out first: whoever shows the refusal can show where it stands.
            // What only the end of a report finds is not there to tell.
            TellFindings();
            throw SourcesWithoutRecord(std::move(withoutRecord_));
        }
        ReportTotals totals = run_.Close();
        if (options_.Check) {
            check_.End(run_.State());
            TellFindings();
        }
        return ReportResult{run_.State(), std::move(totals)};
    }

private:
    void StopAtUtf8Marker(std::string_view text) {
        if (const ForeignMarker* marker = FindUtf8Marker(text)) throw KkmError(options_.Utf8MarkerStop(*marker));
    }

    void TellFindings() {
        if (!options_.Check) return;
        for (Finding& finding : check_.TakeFindings()) sink_.Found(std::move(finding));
    }

    const SessionOptions& options_;
    ReportSink& sink_;
    ReportCheck check_;
    ReportRun<Report> run_;
    std::size_t inAll_;
    std::size_t read_ = 0;
    std::size_t recordsBefore_ = 0;
    const std::string* name_ = nullptr;
    std::size_t line_ = 0;  // the line of the file the run has come to
    std::string outOfMemory_;  // the message of memory run out
    std::vector<std::string> withoutRecord_;
    bool stopped_ = false;
};

}  // namespace

template <class Report>
ReportResult ReportSession::Run(Report& report, std::vector<NamedSource>& sources) {
    SessionRun<Report> run(options_, sink_, report, 0);
    SourceLineReader reader(options_.Input);
    reader.LimitLines(options_.LineLimit);
    // Stops the run at a reading error and throws it on: as it came where
    // the front end gives no words for it (`throw;`, from within the error's
    // handler, throws it unchanged), else in the words `reword` gives.
    const auto stopAt = [&run](const KkmError& error, bool hasWords, const auto& reword) {
        if (!hasWords) {
            run.Stop(error);
            throw;
        }
        const KkmError worded = Reworded(error, reword());
        run.Stop(worded);
        throw worded;
    };
    try {
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const std::string& name = sources[k].Name;
            run.BeginFile(k, name);
            try {
                reader.Read(sources[k].Bytes, name, [&](std::size_t line, std::string_view text) {
                    run.Line(line, text, [&reader] { return reader.GuessedCp1251(); });
                });
            } catch (const SourceTextError& error) {
                stopAt(error, bool(options_.SourceTextWording), [&] { return options_.SourceTextWording(error); });
            } catch (const LineTooLongError& error) {
                stopAt(error, bool(options_.LineTooLongWording),
                       [&] { return options_.LineTooLongWording(error.Limit()); });
            } catch (const OutOfMemoryError& error) {
                if (!options_.OutOfMemoryWording) {
                    run.Stop(error);
                    throw;
                }
                run.OutOfMemory(error.Line());
            } catch (const KkmError& error) {
                // A line's error was told at its line; a failed read of the
                // source comes as the source words it, its file named there.
                run.Stop(error);
                throw;
            }
            run.EndFile(k);
        }
        return run.End();
    } catch (const std::bad_alloc&) {
        if (!options_.OutOfMemoryWording) throw;
        run.OutOfMemory(0);
    }
}

template <class Report>
ReportResult ReportSession::Run(Report& report, const LoadedLines& lines) {
    const TextLines& source = lines.Lines();
    SessionRun<Report> run(options_, sink_, report, static_cast<std::size_t>(source.Count()));
    const auto never = [] { return false; };
    try {
        for (std::size_t k = 0; k < lines.Ranges().size(); ++k) {
            const LineRange& range = lines.Ranges()[k];
            run.BeginFile(k, range.Name);
            for (std::size_t i = 0; i < range.Count; ++i) {
                run.Line(i + 1, source.Get(static_cast<TextLines::Index>(range.First + i)), never);
            }
            run.EndFile(k);
        }
        return run.End();
    } catch (const std::bad_alloc&) {
        if (!options_.OutOfMemoryWording) throw;
        run.OutOfMemory(0);
    }
}

template ReportResult ReportSession::Run(TextLines&, std::vector<NamedSource>&);
template ReportResult ReportSession::Run(ReportStream&, std::vector<NamedSource>&);
template ReportResult ReportSession::Run(TextLines&, const LoadedLines&);
template ReportResult ReportSession::Run(ReportStream&, const LoadedLines&);

}  // namespace kkm
