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
#include "OutputBlocks.h"
#include "Sources.h"
#include "TextLines.h"

namespace kkm::cli {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;  // an error in the data, a file, a range
inline constexpr int ExitUsage = 2;    // a command line that cannot be run, a check that cannot be made

// What goes to stdout: blocks written one after the other, so that a large
// output is never copied into one.
using Output = OutputBlocks;

struct Outcome {
    int ExitCode = ExitSuccess;
    Output Out;  // already in the output encoding
    std::string Err;  // the same
    OutputEncoding Encoding = OutputEncoding::Utf8;
    // Out is a file's bytes (the workbook), not text: written as it is,
    // and never to a terminal.
    bool Binary = false;
};

// What the report of the sources prints, in the output encoding, each line
// followed by "\n". The sources are read in blocks and run as they arrive;
// only the output is held, so that nothing is printed unless the run
// succeeds. Throws KkmError: a read that fails names its file in its
// message; a fault in the data carries the source's name and the line.
Output ReportText(const ReportRequest& request, std::vector<Source> sources, OutputEncoding encoding);

// What `check` prints: one finding a line, "FILE:LINE: MESSAGE" or "FILE:
// MESSAGE" for a file as a whole, in the order of the lines; nothing when
// every line reads as it stands. Throws KkmError for a file that cannot be
// read.
Output CheckText(const ReportRequest& request, std::vector<Source> sources, OutputEncoding encoding);

// The period lines, as Windows-1251 text. Throws KkmError for a refused range.
TextLines PeriodLines(const PeriodsRequest& request);

// Windows-1251 text in the output encoding.
std::string Encode(std::string_view cp1251, OutputEncoding encoding);
std::string Encode(const QString& text, OutputEncoding encoding);
// UTF-8 text (a file's name, a place) in the output encoding.
std::string EncodeUtf8(std::string_view utf8, OutputEncoding encoding);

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
