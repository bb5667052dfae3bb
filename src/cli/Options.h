// The options of kkm-report, each defined once in Options.cpp: its names,
// the forms of the command line that take it, its lines in --help and how
// its value is read. The parser, the refusals of misplaced options, the
// usage synopsis and the option sections of --help (and so the manual page)
// are all made from that one table (CommandLine.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "CommandLine.h"

namespace kkm::cli {

// The forms of a command line, as the synopsis lists them; an option names
// the forms that take it as a set of these.
namespace form {
inline constexpr unsigned Report = 1;   // kkm-report FILE...
inline constexpr unsigned Totals = 2;   // kkm-report --totals FILE...
inline constexpr unsigned Check = 4;    // kkm-report check FILE...
inline constexpr unsigned Periods = 8;  // kkm-report periods START END
inline constexpr unsigned All = Report | Totals | Check | Periods;
// No form: the option is a command of its own (--help, --version), answered
// whatever values the other options are given.
inline constexpr unsigned Alone = 0;
}  // namespace form

struct FormDefinition {
    unsigned Form;
    const char* Word;      // the command word after the program's name; empty for none
    const char* Operands;  // what follows the options in the synopsis
    const char* Name;      // how a refusal names the form: "--view is not an option of check."
                           // ("a report" is translated in the "Options" context)
};

// The forms in the order of the synopsis.
std::span<const FormDefinition> FormDefinitions();

// The sections of --help that list options.
enum class HelpSection { Report, Periods, Common };

struct GivenOptions;

// What --view chose: one of the window's views, the month table or the workbook.
struct ViewChoice {
    ReportOutput Output;
    ReportView View;  // for ReportOutput::View
};

// A view --view names: its name, what it chooses and its lines in --help
// (as an option's Help, in the "Options" context; "%1" in them stands for
// the column the columns view ends its rows in). The parser, the refusal of
// an unknown name and the views of --help are made from the one table.
struct ViewDefinition {
    const char* Name;
    ViewChoice Choice;
    const char* Help;
};

// Every view, in the order of --help.
std::span<const ViewDefinition> ViewDefinitions();

// A value that an option cannot take. The message says why, in one sentence.
struct BadValue {
    QString Message;
};

struct OptionDefinition {
    char Short = 0;                  // 'o' for -o; 0 for none
    const char* Long = "";           // "output" for --output; refusals name the option by it
    const char* Value = nullptr;     // the value's name ("FILE"); none for an option without a value
    unsigned Forms = form::Alone;    // the forms that take it
    // Written bare in the synopsis of its forms, since it selects the form
    // (--totals); other options are written in brackets.
    bool Required = false;
    HelpSection Section = HelpSection::Common;
    // Its lines in --help, broken where they break there; the help puts
    // them beside its names and indents the lines after the first. English,
    // marked for translation in the "Options" context: the help shows them
    // translated, each translation broken where it breaks.
    const char* Help = "";
    // Stores the value (empty for an option without one) in what the
    // command line gives. Throws BadValue.
    void (*Read)(GivenOptions& given, const QString& value) = nullptr;
};

// Every option, in the order of --help.
std::span<const OptionDefinition> OptionDefinitions();

// What the command line says, each option's value read and checked on its
// own: nothing here is weighed against another option or the command yet.
// That is done when the command is made of it (CommandLine.cpp).
struct GivenOptions {
    // The options given, in the order of the table: what a form may refuse.
    std::vector<const OptionDefinition*> Named;
    bool Help = false;
    bool Version = false;
    OutputEncoding Encoding = OutputEncoding::Utf8;
    // What a report prints, chosen by --totals or --view, and the rows of
    // its table (--by): they decide together.
    bool Totals = false;
    std::optional<ViewChoice> View;
    std::optional<TableGrain> By;
    // The values that go into the report (and check) or the period listing
    // as they are read; the files, the dates and what a report prints are
    // added when the command is made.
    ReportRequest Report;
    PeriodsRequest Periods;
    // The arguments that are no option: the command word (check, periods)
    // and the files or the dates.
    QStringList Operands;
};

}  // namespace kkm::cli
