#include "Program.h"

#include <QCoreApplication>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <exception>

#include "Cp1251Codec.h"
#include "Error.h"
#include "Locale.h"
#include "Periods.h"
#include "Report.h"
#include "ReportView.h"
#include "Summary.h"
#include "TextFile.h"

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

}  // namespace

std::string ReportText(const ReportRequest& request, OutputEncoding encoding) {
    const NumberFormat format{request.DecimalMark.value_or(DecimalMarkOf(QLocale::system()))};
    // Read whole rather than mapped: a mapping would crash the program if
    // another program shrank the file while it is being read.
    const std::string source = ReadWholeFile(request.File);

    // The view's lines go into the output batch by batch; the totals keep
    // nothing of the report.
    std::string out;
    if (!request.Totals && request.View == ReportView::Full) {
        // Room for a report somewhat longer than its source, in two-byte
        // UTF-8 letters: reserved, not touched, so what goes unused costs
        // nothing.
        out.reserve(source.size() * 3 + 4096);
    }
    ReportViewWriter view(request.View, [&out, encoding](std::vector<std::string>& lines) {
        if (encoding == OutputEncoding::Utf8) {
            AppendCp1251LinesToUtf8(lines, out);
        } else {
            for (const std::string& line : lines) out.append(line).push_back('\n');
        }
    });
    ReportStream::Consumer consumer = [](std::vector<std::string>&, const std::vector<ReportStream::Origin>&) {};
    if (!request.Totals) {
        consumer = [&view](std::vector<std::string>& lines, const std::vector<ReportStream::Origin>& origins) {
            view.Take(lines, origins);
        };
    }

    ReportStream report(std::move(consumer));
    ReportRun<ReportStream> run(report, format);
    std::size_t index = 0;
    ForEachLine(source, [&](std::string_view line) {
        try {
            run.Read(line);
        } catch (const KkmError& error) {
            throw LineError(error.Message(), index);
        }
        ++index;
    });
    const ReportTotals totals = run.Close();
    report.Finish();
    if (request.Totals) return EncodeLines(TextLines({totals.Sales, totals.Returns}), encoding);

    // Naming reads the month lines the run left; an error there belongs to
    // the file, though to no one source line.
    try {
        view.Finish();
    } catch (const KkmError& error) {
        throw FileError(error.Message());
    }
    return out;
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

std::string Encode(const QString& text, OutputEncoding encoding) {
    return encoding == OutputEncoding::Utf8 ? text.toStdString() : ToCp1251(text);
}

std::string EncodeLines(const TextLines& lines, OutputEncoding encoding) {
    // One buffer of the final size: the lines go straight into it, in the
    // output encoding, with no joined copy in between.
    if (encoding == OutputEncoding::Utf8) return Cp1251LinesToUtf8(lines.Items());
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines.Items()) size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : lines.Items()) text.append(line).push_back('\n');
    return text;
}

Outcome RunProgram(const QStringList& arguments) {
    Command command;
    try {
        command = ParseCommandLine(arguments);
    } catch (const UsageError& e) {
        return {ExitUsage, {},
                ErrorLine(Encode(e.Message(), e.Encoding())) + Encode(UsageText(), e.Encoding()) +
                    "Try 'kkm-report --help' for more information.\n"};
    }

    const OutputEncoding encoding = command.Encoding;
    try {
        switch (command.What) {
            case Command::Action::Help:
                return {ExitSuccess, Encode(HelpText(), encoding), {}};
            case Command::Action::Version:
                return {ExitSuccess,
                        Encode(QStringLiteral("kkm-report %1\n").arg(QCoreApplication::applicationVersion()), encoding),
                        {}};
            case Command::Action::Report:
                return {ExitSuccess, ReportText(command.Report, encoding), {}};
            case Command::Action::Periods:
                return {ExitSuccess, EncodeLines(PeriodLines(command.Periods), encoding), {}};
        }
    } catch (const LineError& e) {
        // The run counts source lines from 0; people count them from 1.
        return Failure(Encode(command.Report.File, encoding) + ':' + std::to_string(e.Line() + 1) + ": " +
                       Encode(WithFullStop(e.Message()), encoding));
    } catch (const FileError& e) {
        return Failure(Encode(command.Report.File, encoding) + ": " + Encode(WithFullStop(e.Message()), encoding));
    } catch (const KkmError& e) {
        return Failure(Encode(WithFullStop(e.Message()), encoding));
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
    return Failure("internal error: unknown command");
}

int WriteOutcome(const Outcome& outcome, std::FILE* out, std::FILE* err) {
    if (!outcome.Out.empty()) {
        errno = 0;
        const std::size_t written = std::fwrite(outcome.Out.data(), 1, outcome.Out.size(), out);
        if (written != outcome.Out.size() || std::fflush(out) != 0) {
            const int error = errno;
            const std::string why = error != 0 ? std::strerror(error) : "write failed";
            std::fputs(ErrorLine("Cannot write the output: " + why + '.').c_str(), err);
            return ExitFailure;
        }
    }
    if (!outcome.Err.empty()) {
        std::fwrite(outcome.Err.data(), 1, outcome.Err.size(), err);
        std::fflush(err);
    }
    return outcome.ExitCode;
}

}  // namespace kkm::cli
