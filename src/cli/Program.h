// kkm-report short of the process itself: a command line in, the bytes for
// stdout and stderr and the exit status out. main() only writes them.
#pragma once

#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>

#include "CommandLine.h"
#include "Error.h"
#include "TextLines.h"

namespace kkm::cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // an error in the data, a file, a range
inline constexpr int ExitUsage = 2;    // a command line that cannot be run

struct Outcome {
    int ExitCode = ExitSuccess;
    std::string Out;  // already in the output encoding
    std::string Err;
};

// An error about a report file that no one source line raised.
class FileError : public KkmError {
public:
    using KkmError::KkmError;
};

// The requested view or the two totals, each line followed by "\n", in the
// output encoding. The report is streamed: the source is read as one text
// and the report's lines go into the output as they become final, so
// neither is held as a list of lines. Throws KkmError, LineError for an
// error raised by a source line, FileError for one raised by naming.
std::string ReportText(const ReportRequest& request, OutputEncoding encoding);

// The period lines, as Windows-1251 text. Throws KkmError for a refused range.
TextLines PeriodLines(const PeriodsRequest& request);

// Windows-1251 text in the output encoding.
std::string Encode(std::string_view cp1251, OutputEncoding encoding);
std::string Encode(const QString& text, OutputEncoding encoding);

// Every line followed by "\n", in one buffer, in the output encoding.
std::string EncodeLines(const TextLines& lines, OutputEncoding encoding);

// Parses and runs. Never throws: every failure becomes its stderr line and
// exit status, with nothing for stdout.
Outcome RunProgram(const QStringList& arguments);

// Writes the outcome to the two streams and gives the exit status: that of
// the outcome, or ExitFailure with a message when stdout cannot take it.
int WriteOutcome(const Outcome& outcome, std::FILE* out, std::FILE* err);

}  // namespace kkm::cli
