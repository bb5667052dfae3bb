#include "Program.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "ArgumentText.h"
#include "Check.h"
#include "Cp1251Codec.h"
#include "Error.h"
#include "FileError.h"
#include "ForeignMarkers.h"
#include "Locale.h"
#include "MonthTable.h"
#include "OutputEncoder.h"
#include "OutputFile.h"
#include "Periods.h"
#include "Report.h"
#include "TranslatedWording.h"
#include "ReportCheck.h"
#include "ReportStream.h"
#include "ReportSession.h"
#include "ReportView.h"
#include "SourceReader.h"
#include "StandardStreams.h"
#include "WorkbookApart.h"
#include "WorkbookModule.h"

namespace kkm::cli {
namespace {

constexpr std::string_view ProgramPrefix = "kkm-report: ";

std::string ErrorLine(std::string_view text) {
    std::string line;
    line.reserve(ProgramPrefix.size() + text.size() + 1);
    line.append(ProgramPrefix).append(text).push_back('\n');
    return line;
}

Outcome Failure(std::string text) { return {ExitFailure, {}, ErrorLine(text)}; }

// The decoder's error in the user's language, with how to have a source
// taken for UTF-8 read otherwise.
std::string SourceTextWording(const SourceTextError& error) {
    std::string message = SourceTextMessage(error);
    if (error.Utf8()) {
        message += " " + ToCp1251(QCoreApplication::translate("Program",
                                                              "(--input-encoding cp1251 reads it as Windows-1251)"));
    }
    return message;
}

// A line read as Windows-1251 because its source's start decided so, in
// which the report found no marker, stops the report when it holds one
// written in UTF-8: most likely it comes from a file saved as UTF-8 and
// joined on without a byte-order mark, whose records would go uncounted.
std::string Utf8MarkerStop(const ForeignMarker& marker) {
    return ToCp1251(QCoreApplication::translate(
                        "Program",
                        "\"%1\" written in UTF-8 in a source read as Windows-1251, which does not count "
                        "it (a file saved as UTF-8 without a byte-order mark, joined on?): name the files "
                        "apart, each is then read in its own encoding, or give --input-encoding cp1251 to "
                        "read on without such lines")
                        .arg(FromCp1251(marker.Text)));
}

// The sources as the session reads them.
std::vector<NamedSource> Named(std::vector<Source>& sources) {
    std::vector<NamedSource> named;
    named.reserve(sources.size());
    for (Source& source : sources) named.push_back({source.Name.toStdString(), *source.Bytes});
    return named;
}

// Amounts are read with the decimal mark given, or the locale's.
NumberFormat FormatOf(const ReportRequest& request) {
    return NumberFormat{request.DecimalMark.value_or(DecimalMarkOf(QLocale::system()))};
}

// How a session of kkm-report reads its sources: amounts with the mark
// asked for, the sources in the encoding asked for, lines up to the
// reader's limit, and what stops the reading in the user's words.
SessionOptions ReadingOptions(const ReportRequest& request) {
    SessionOptions options;
    options.Format = FormatOf(request);
    options.Input = request.Input;
    options.SourceTextWording = SourceTextWording;
    options.LineLimit = SourceReader::LineLimit;
    options.LineTooLongWording = LineTooLongMessage;
    options.OutOfMemoryWording = OutOfMemoryMessage;
    return options;
}

// The session of a report: every source must hold a record line (an
// empty export or a file that is no report is an error, not a report of
// nothing), and a UTF-8 marker in a source read as Windows-1251 stops it.
SessionOptions ReportOptions(const ReportRequest& request) {
    SessionOptions options = ReadingOptions(request);
    options.RefuseSourceWithoutRecord = true;
    options.Utf8MarkerStop = Utf8MarkerStop;
    return options;
}

// Each line of the stream tells the source it came from: a naming error of
// a view, found when the report has ended, belongs to that file.
class ViewSink : public ReportSink {
public:
    explicit ViewSink(ReportStream& stream) : stream_(stream) {}
    void FileBegins(std::size_t file, const std::string&, std::size_t) override {
        stream_.SetOrigin(static_cast<ReportStream::Origin>(file));
    }

private:
    ReportStream& stream_;
};

// One of the window's four texts: its lines go into the output as they
// become final (the full view) or when the report has ended (the others),
// encoded on a second thread as they come.
Output ViewText(const ReportRequest& request, std::vector<Source>& sources, OutputEncoding encoding) {
    Output out;
    OutputEncoder encoder(encoding, out);
    ReportViewWriter writer(request.View, [&encoder](std::string& text) { encoder.Push(text); });
    ReportStream stream([&writer](ReportStream::Batch& batch) { writer.Take(batch); }, ReportStream::DefaultBatchSize,
                        writer.Filter());
    ViewSink sink(stream);
    std::vector<NamedSource> named = Named(sources);
    ReportSession(ReportOptions(request), sink).Run(stream, named);
    stream.Finish();
    try {
        writer.Finish();
    } catch (KkmError& error) {
        // Naming reads the month lines the run left: the error belongs to
        // the file that line came from, though to no one source line.
        throw KkmError(error.Message()).InFile(sources[writer.OriginOf(error.Line())].Name.toStdString());
    }
    encoder.Finish();
    return out;
}

// What a run that keeps none of the report's lines gives: the month sums
// and, for the workbook, every record with its source and line (the
// records' lines count over all the sources).
struct MonthRun : ReportSink {
    MonthTable Table;
    std::vector<RecordSummary> Records;
    std::vector<WorkbookSource> Sources;

    void Month(const MonthSummary& month) override { Table.Months.push_back(month); }
    void Record(RecordSummary&& record) override { Records.push_back(std::move(record)); }
    void FileBegins(std::size_t, const std::string& name, std::size_t linesBefore) override {
        Sources.push_back({WorkbookSourceName(QString::fromStdString(name)), linesBefore});
    }
};

// The stream only counts the report's lines: no line's text is made, and
// every rule that changes a figure (a block the report is too short to
// take sums up no month) is the full run's own.
void RunMonths(const ReportRequest& request, std::vector<Source>& sources, MonthRun& result) {
    ReportStream stream{ReportStream::Consumer{}};
    SessionOptions options = ReportOptions(request);
    options.Records = request.Output == ReportOutput::Xlsx;
    std::vector<NamedSource> named = Named(sources);
    result.Table.Totals = ReportSession(std::move(options), result).Run(stream, named).Totals;
}

}  // namespace

Output ReportText(const ReportRequest& request, std::vector<Source> sources, OutputEncoding encoding) {
    if (request.Output == ReportOutput::View) return ViewText(request, sources, encoding);
    MonthRun run;
    RunMonths(request, sources, run);
    switch (request.Output) {
        case ReportOutput::Totals:
            return EncodeLines({run.Table.Totals.Sales, run.Table.Totals.Returns}, encoding);
        case ReportOutput::Csv:
            return Encode(MonthTableCsv(run.Table, request.By), encoding);
        case ReportOutput::Json:
            return Encode(MonthTableJson(run.Table, request.By), encoding);
        case ReportOutput::Xlsx:
            return WorkbookMadeApart([&run] { return LoadedWorkbookBytes({run.Table.Months, run.Records, run.Sources}); },
                                     run.Records.size());
        case ReportOutput::View:
            break;  // above
    }
    throw ProgramError("ReportText: an output without its text");
}

// The findings worded as the session tells them, each a line of the
// output: memory that runs out for them is the session's to place.
struct CheckSink : ReportSink {
    explicit CheckSink(OutputEncoding encoding) : Encoding(encoding) {}
    void Found(Finding&& finding) override {
        Text += EncodeUtf8(PlaceText(finding.File, finding.Line), Encoding) +
                Encode(WithFullStop(FindingMessage(finding, TranslatedWording())), Encoding) + '\n';
    }
    OutputEncoding Encoding;
    std::string Text;
};

Output CheckText(const ReportRequest& request, std::vector<Source> sources, OutputEncoding encoding) {
    // The run of a report that keeps no line: the check hears its reading.
    // A source without a record line is a finding, and no marker stops it.
    SessionOptions options = ReadingOptions(request);
    options.Check = true;
    CheckSink sink(encoding);
    ReportStream stream(ReportStream::Consumer{});
    std::vector<NamedSource> named = Named(sources);
    try {
        ReportSession(std::move(options), sink).Run(stream, named);
    } catch (const KkmError& error) {
        // A line where the report stops (its bytes, or what the report read
        // of it) is the last finding; an error of a file as a whole is no
        // finding, nor a reading that could not go on (a line too long,
        // memory run out): then the check could not be made.
        if (error.Line() == 0 || error.StopsReading()) throw;
    }
    return std::move(sink.Text);
}

TextLines PeriodLines(const PeriodsRequest& request) {
    const DateTextFn dateText = request.DateFormat ? DateTextWithFormat(*request.DateFormat, QLocale::system())
                                                   : LocaleDateText(QLocale::system());
    TextLines lines;
    RefreshPeriodList(request.Start, request.End, request.Kinds, dateText, lines);
    return lines;
}

std::string Encode(std::string_view cp1251, OutputEncoding encoding) {
    return encoding == OutputEncoding::Utf8 ? Cp1251ToUtf8(cp1251) : std::string(cp1251);
}

std::string EncodeUtf8(std::string_view utf8, OutputEncoding encoding) {
    return encoding == OutputEncoding::Utf8 ? std::string(utf8) : ToCp1251(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string Encode(const QString& text, OutputEncoding encoding) {
    return encoding == OutputEncoding::Utf8 ? text.toStdString() : ToCp1251(text);
}

std::string EncodeLines(const std::vector<std::string>& lines, OutputEncoding encoding) {
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    return Encode(text, encoding);
}

namespace {

Outcome RunCommand(const Command& command) {
    const OutputEncoding encoding = command.Encoding;
    const auto message = [encoding](const std::string& cp1251) { return Encode(WithFullStop(cp1251), encoding); };
    try {
        switch (command.What) {
            case Command::Action::Help:
                return {ExitSuccess, {Encode(HelpText(), encoding)}, {}};
            case Command::Action::Version:
                return {ExitSuccess,
                        {Encode(QStringLiteral("kkm-report %1\n").arg(QCoreApplication::applicationVersion()), encoding)},
                        {}};
            case Command::Action::Report: {
                std::vector<Source> sources = OpenSources(command.Report.Files);
                // Refused before a byte is read or written.
                if (command.Report.OutputFile) {
                    if (const std::optional<QString> refused = OutputOverSource(*command.Report.OutputFile, sources)) {
                        return {ExitUsage, {}, ErrorLine(message(ToCp1251(*refused)))};
                    }
                }
                Output out = ReportText(command.Report, std::move(sources), encoding);
                if (command.Report.OutputFile) {
                    WriteOutputFile(*command.Report.OutputFile, out.Pieces(),
                                    command.Report.Output == ReportOutput::Xlsx ? OutputBytes::File : OutputBytes::Text);
                    return {ExitSuccess, {}, {}};
                }
                Outcome outcome{ExitSuccess, std::move(out), {}};
                outcome.Binary = command.Report.Output == ReportOutput::Xlsx;
                return outcome;
            }
            case Command::Action::Check: {
                // Status 1 means findings and nothing else: a file that
                // cannot be opened or read, and any other failure (memory
                // run out on a line too long to hold, a fault of the
                // program), is no finding: the check could not be made.
                try {
                    Output findings = CheckText(command.Report, OpenSources(command.Report.Files), encoding);
                    return {findings.empty() ? ExitSuccess : ExitFailure, std::move(findings), {}};
                } catch (const KkmError& e) {
                    return {ExitUsage, {}, ErrorLine(EncodeUtf8(PlaceOf(e), encoding) + message(e.Message()))};
                } catch (const std::bad_alloc&) {
                    return {ExitUsage, {}, ErrorLine(message(OutOfMemoryMessage()))};
                } catch (const std::exception& e) {
                    return {ExitUsage, {}, ErrorLine(e.what())};
                } catch (...) {
                    return {
                        ExitUsage,
                        {},
                        ErrorLine(Encode(QCoreApplication::translate("Program", "internal error: an unknown exception"),
                                         encoding))};
                }
            }
            case Command::Action::Periods:
                return {ExitSuccess, {EncodeLines(PeriodLines(command.Periods).Items(), encoding)}, {}};
        }
    } catch (const SourcesWithoutRecord& e) {
        std::string lines;
        for (const std::string& name : e.Names()) {
            lines += ErrorLine(EncodeUtf8(PlaceText(name, 0), encoding) + message(ReportCheck::NoRecordMessage(TranslatedWording())));
        }
        return {ExitFailure, {}, std::move(lines)};
    } catch (const KkmError& e) {
        return Failure(EncodeUtf8(PlaceOf(e), encoding) + message(e.Message()));
    } catch (const std::bad_alloc&) {
        return Failure(message(OutOfMemoryMessage()));
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
    return Failure(Encode(QCoreApplication::translate("Program", "internal error: unknown command"), encoding));
}

}  // namespace

Outcome RunProgram(const std::vector<std::string>& arguments) {
    QStringList texts;
    for (const std::string& argument : arguments) texts << ArgumentFromBytes(argument);
    Command command;
    try {
        command = ParseCommandLine(texts);
    } catch (const UsageError& e) {
        return {
            ExitUsage,
            {},
            ErrorLine(Encode(e.Message(), e.Encoding())) + Encode(UsageText(), e.Encoding()) +
                Encode(QCoreApplication::translate("Program", "Try 'kkm-report --help' for more information.") + u'\n',
                       e.Encoding()),
            e.Encoding()};
    }

    Outcome outcome = RunCommand(command);
    outcome.Encoding = command.Encoding;
    return outcome;
}

namespace {

// A console (Windows' cmd.exe, PowerShell) shows text, not bytes: there the
// output goes through the console's own Unicode interface, so that Cyrillic
// reads right whatever the console's code page. False, with nothing
// written, when the stream is no console; `failed` tells a write that broke.
bool WrittenToConsole(std::FILE* stream, const Output& pieces, OutputEncoding encoding, bool& failed) {
    if (!IsConsole(stream)) return false;
    for (const std::string_view piece : pieces.Pieces()) {
        const QString text = encoding == OutputEncoding::Utf8
                                 ? QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size()))
                                 : FromCp1251(piece);
        if (WriteToConsole(stream, text) != ConsoleWrite::Written) {
            failed = true;
            break;
        }
    }
    return true;
}

}  // namespace

int WriteOutcome(const Outcome& outcome, std::FILE* out, std::FILE* err) {
    if (outcome.Binary && IsTerminal(out)) {
        std::fputs(ErrorLine(Encode(NoWorkbookOnTerminal(), outcome.Encoding)).c_str(), err);
        return ExitFailure;
    }
    errno = 0;
    bool failed = false;
    bool written = true;
    if (!outcome.Out.empty() && WasClosedAtStart(out)) {
        // Written, the output would go where no one reads it.
        errno = EBADF;
        written = false;
    } else if (!outcome.Binary && WrittenToConsole(out, outcome.Out, outcome.Encoding, failed)) {
        written = !failed;
    } else {
        // A block a write (OutputBlocks::BlockSize).
        written = WriteBytes(out, outcome.Out.Pieces());
    }
    if (!written || std::fflush(out) != 0) {
        const int error = errno;
        // The system's reason as the system words it (in the locale's
        // encoding), written in the output's encoding like the rest.
        const QString why = error != 0 ? ErrorNumberText(error)
                                       : QCoreApplication::translate("Program", "write failed");
        const QString text = QCoreApplication::translate("Program", "Cannot write the output: %1.").arg(why);
        std::fputs(ErrorLine(Encode(text, outcome.Encoding)).c_str(), err);
        return ExitFailure;
    }
    if (!outcome.Err.empty() && !WrittenToConsole(err, {outcome.Err}, outcome.Encoding, failed)) {
        const std::string_view bytes = outcome.Err;
        WriteBytes(err, {&bytes, 1});
    }
    return outcome.ExitCode;
}

}  // namespace kkm::cli
