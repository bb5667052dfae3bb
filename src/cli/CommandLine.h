// The command line of kkm-report: what the user asked for. Its options are
// defined in one table (Options.cpp), from which the parser, the usage and
// the option sections of --help are made.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "PeriodTotals.h"
#include "Periods.h"
#include "ReportView.h"
#include "SourceText.h"

namespace kkm::cli {

// How texts are written to stdout and stderr. The report files are read
// as --input-encoding says (SourceText.h).
enum class OutputEncoding { Utf8, Cp1251 };

// What a report run prints: one of the window's views, the two grand
// totals, the month table for spreadsheets and scripts, or the workbook.
enum class ReportOutput { View, Totals, Csv, Json, Xlsx };

// The rows of the CSV and JSON table: months, quarters or years.

struct ReportRequest {
    // As given on the command line (ArgumentFromBytes); "-" is standard
    // input. Their lines form one source, file after file.
    QStringList Files;
    ReportOutput Output = ReportOutput::View;
    ReportView View = ReportView::Full;  // for ReportOutput::View
    TableGrain By = TableGrain::Month;   // for ReportOutput::Csv and Json
    // Where the output goes: a file, written whole or not at all, instead
    // of standard output (absent, or "-").
    std::optional<QString> OutputFile;
    std::optional<char> DecimalMark;     // Windows-1251; the locale's when absent
    InputEncoding Input = InputEncoding::Auto;
};

struct PeriodsRequest {
    CalendarDate Start;
    CalendarDate End;
    PeriodKinds Kinds;                   // all three when none was asked for
    std::optional<QString> DateFormat;   // the locale's short-date format when absent
};

struct Command {
    enum class Action { Help, Version, Report, Check, Periods };

    Action What = Action::Help;
    OutputEncoding Encoding = OutputEncoding::Utf8;
    ReportRequest Report;    // for Action::Report and Action::Check
    PeriodsRequest Periods;  // for Action::Periods
};

// A command line that cannot be run as given. The message says why, in one
// sentence without the program's name; it is written in the output encoding
// the command line asked for, as far as that was read before the fault.
class UsageError {
public:
    UsageError(QString message, OutputEncoding encoding)
        : message_(std::move(message)), encoding_(encoding) {}
    const QString& Message() const noexcept { return message_; }
    OutputEncoding Encoding() const noexcept { return encoding_; }

private:
    QString message_;
    OutputEncoding encoding_;
};

// Reads the arguments (the program's name first), each as ArgumentFromBytes
// gives it. Throws UsageError.
Command ParseCommandLine(const QStringList& arguments);

// The synopsis, each line ending in a line break.
QString UsageText();

// The whole --help text.
QString HelpText();

}  // namespace kkm::cli
