// kkm-report short of the process itself: a command line in, the bytes for
// stdout and stderr and the exit status out. main() only writes them.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "Error.h"
#include "Sources.h"
#include "TextLines.h"

namespace kkm::cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // an error in the data, a file, a range
inline constexpr int ExitUsage = 2;    // a command line that cannot be run

// What goes to stdout: pieces written one after the other, so that a large
// output is never copied into one block.
using Output = std::vector<std::string>;

struct Outcome {
    int ExitCode = ExitSuccess;
    Output Out;  // already in the output encoding
    std::string Err;
};

// An error in one source of a report: its name, and the line within it
// (counted from 1) when one line raised it.
class SourceError : public KkmError {
public:
    SourceError(QString source, std::optional<std::size_t> line, std::string message)
        : KkmError(std::move(message)), source_(std::move(source)), line_(line) {}
    const QString& Source() const noexcept { return source_; }
    const std::optional<std::size_t>& Line() const noexcept { return line_; }

private:
    QString source_;
    std::optional<std::size_t> line_;
};

// What the report of the sources prints, in the output encoding, each line
// followed by "\n". The sources are read in blocks and run as they arrive;
// only the output is held, so that nothing is printed unless the run
// succeeds. Throws KkmError (a read that fails names its file) and
// SourceError.
Output ReportText(const ReportRequest& request, std::vector<Source> sources, OutputEncoding encoding);

// The period lines, as Windows-1251 text. Throws KkmError for a refused range.
TextLines PeriodLines(const PeriodsRequest& request);

// Windows-1251 text in the output encoding.
std::string Encode(std::string_view cp1251, OutputEncoding encoding);
std::string Encode(const QString& text, OutputEncoding encoding);

// Every line followed by "\n", in one buffer, in the output encoding.
std::string EncodeLines(const std::vector<std::string>& lines, OutputEncoding encoding);

// Parses and runs. `arguments` are the raw bytes of the command line, the
// program's name first. Never throws: every failure becomes its stderr line
// and exit status, with nothing for stdout.
Outcome RunProgram(const std::vector<std::string>& arguments);

// Writes the outcome to the two streams and gives the exit status: that of
// the outcome, or ExitFailure with a message when stdout cannot take it.
int WriteOutcome(const Outcome& outcome, std::FILE* out, std::FILE* err);

}  // namespace kkm::cli
