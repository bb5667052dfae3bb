/*
 * Turns the program's arguments into a Command and writes the usage and help texts. Parsing has
 * two stages: ReadCommandLine collects the options and operands into GivenOptions, then CommandOf
 * picks the form, checks the options against it and fills in the defaults. The tables of forms,
 * options and views feed both the parsing and the help, so a new table entry shows up in both. A
 * wrong command line leaves as a UsageError, which carries the encoding its message is to be
 * written in.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>
#include <optional>

#include "Locale.h"
#include "Options.h"
#include "SourceReader.h"
#include "Sources.h"
#include "Summary.h"

namespace kkm::cli {
namespace {

// Each byte becomes one character, so this suits the ASCII names of the tables; help texts with
// other letters go through translate() instead.
QString Text(const char* ascii) { return QString::fromLatin1(ascii); }

// The option as the parser knows it: its names, and its value's when it
// takes one.
QCommandLineOption ParserOption(const OptionDefinition& option) {
    QStringList names;
    // A Short of 0 marks an option that has a long name alone.
    if (option.Short != 0) names << QString(QChar::fromLatin1(option.Short));
    names << Text(option.Long);
    // An empty value name tells Qt that the option is a flag and takes no value. The description
    // stays empty because the help is put together by HelpText, not by the parser.
    return QCommandLineOption(names, QString(), option.Value ? Text(option.Value) : QString());
}

// Reads the options and the operands, each option's value on its own. A
// value that cannot be read is told once the whole line is read: then the
// message is written in the --encoding given, wherever it stands, and
// --help and --version still answer.
GivenOptions ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Names must be unique across the table, since addOption turns down an option whose name is
    // already taken.
    for (const OptionDefinition& option : OptionDefinitions()) parser.addOption(ParserOption(option));
    // parse() skips the first argument as the program's name, so `arguments` must begin with it.
    // Unlike process(), it reports a fault by its result and leaves the program running. No value
    // has been read at this point, --encoding included, so the message goes out in UTF-8.
    if (!parser.parse(arguments)) throw UsageError(parser.errorText(), OutputEncoding::Utf8);

    GivenOptions given;
    std::optional<QString> fault;
    // Goes by the order of the table, not the order typed. Named therefore follows the table too,
    // and of two bad values the one whose option stands first in the table is reported.
    for (const OptionDefinition& option : OptionDefinitions()) {
        const QString name = Text(option.Long);
        if (!parser.isSet(name)) continue;
        // Keeps a pointer into the table, so OptionDefinitions() must return the same lasting
        // objects at each call, not a fresh copy.
        given.Named.push_back(&option);
        try {
            // When an option is repeated, value() gives the last one: "--view csv --view json"
            // reads json. A flag gets an empty string.
            option.Read(given, option.Value ? parser.value(name) : QString());
        } catch (const BadValue& bad) {
            // The loop goes on after a bad value, so that an --encoding or --help further down the
            // table is still read.
            if (!fault) fault = bad.Message;
        }
    }
    given.Operands = parser.positionalArguments();
    // Help and version drop a bad value without a word. An unknown option is different: it has
    // already stopped the run at parse().
    if (fault && !given.Help && !given.Version) throw UsageError(*fault, given.Encoding);
    return given;
}

// The form that a set of forms holds alone, if it holds one alone.
const FormDefinition* SoleForm(unsigned forms) {
    for (const FormDefinition& f : FormDefinitions()) {
        // Forms are bits in one number, so equality holds for a set of exactly one form. If two
        // forms had the bits 1 and 2, the set 2 would find the second, while the set 3, holding
        // both, would give nullptr.
        if (f.Form == forms) return &f;
    }
    return nullptr;
}

// The form of the command line: a command word first, or a report, printing
// its totals when --totals is given.
const FormDefinition& FormOf(const GivenOptions& given) {
    for (const FormDefinition& f : FormDefinitions()) {
        // The test for an empty word keeps a form without a command word from matching an empty
        // operand. The match is exact and looks at the first operand alone, so a report file
        // itself named "check" has to be given as "./check". Options may stand before the word, as
        // the parser has already separated them from the operands.
        if (*f.Word != '\0' && !given.Operands.isEmpty() && given.Operands.front() == Text(f.Word)) return f;
    }
    // Dereferenced without a test: the table of forms must keep one entry whose Form is exactly
    // form::Totals and one for form::Report.
    return *SoleForm(given.Totals ? form::Totals : form::Report);
}

// Stops at the first option given, in the order of the table, that the form
// does not take. An option that one command alone takes names that command
// (--months belongs to the periods command); any other is not an option of
// the form.
void RefuseOptionsOutside(const FormDefinition& form, const GivenOptions& given) {
    for (const OptionDefinition* option : given.Named) {
        if ((option->Forms & form.Form) != 0) continue;
        const QString name = Text(option->Long);
        const FormDefinition* home = SoleForm(option->Forms);
        // A form without a command word cannot be named as a command, so its options get the
        // general message below.
        if (home != nullptr && *home->Word != '\0') {
            throw UsageError(QCoreApplication::translate("CommandLine", "--%1 belongs to the %2 command.")
                                 .arg(name, Text(home->Word)),
                             given.Encoding);
        }
        // The form's name is translated in the context "Options", apart from the sentence around
        // it. Both texts go into one arg() call, so a "%1" inside the first would not be replaced
        // by the second.
        throw UsageError(QCoreApplication::translate("CommandLine", "--%1 is not an option of %2.")
                             .arg(name, QCoreApplication::translate("Options", form.Name)),
                         given.Encoding);
    }
}

// YYYY-MM-DD, a real calendar day.
CalendarDate DateOf(const QString& text, OutputEncoding encoding) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Both tests are needed. The pattern demands the full width, so 2008-2-3 fails it; 2008-02-30
    // fits the pattern but is no valid QDate.
    if (!form.match(text).hasMatch() || !date.isValid()) {
        throw UsageError(
            QCoreApplication::translate("CommandLine", "'%1' is not a date of the form YYYY-MM-DD.").arg(text),
            encoding);
    }
    return CalendarDateOf(date);
}

// What is to be done, made of what the command line gives: the form chosen,
// the options weighed against it and against each other, the operands read
// as its files or dates, the defaults filled in.
Command CommandOf(const GivenOptions& given) {
    Command command;
    command.Encoding = given.Encoding;
    const OutputEncoding encoding = given.Encoding;
    // Help comes before version, and both come before the form is chosen. "check --help" thus
    // answers although no file is given, and options that do not fit together are not looked at.
    if (given.Help) {
        command.What = Command::Action::Help;
        return command;
    }
    if (given.Version) {
        command.What = Command::Action::Version;
        return command;
    }

    const FormDefinition& form = FormOf(given);
    if (form.Form == form::Periods) {
        RefuseOptionsOutside(form, given);
        // Three operands, because the word "periods" is itself the first; the dates are at 1 and
        // 2.
        if (given.Operands.size() != 3) {
            throw UsageError(QCoreApplication::translate("CommandLine", "periods takes two dates, START and END."),
                             encoding);
        }
        // Takes over the values that the options have set, then binds a reference to the copy, so
        // the lines below write straight into the result.
        PeriodsRequest& request = command.Periods = given.Periods;
        request.Start = DateOf(given.Operands[1], encoding);
        request.End = DateOf(given.Operands[2], encoding);
        // No kind named means all three. With --quarters alone the condition is false and the
        // other two stay off.
        if (!request.Kinds.Years && !request.Kinds.Quarters && !request.Kinds.Months) {
            request.Kinds = {true, true, true};
        }
        command.What = Command::Action::Periods;
        return command;
    }

    ReportRequest& request = command.Report = given.Report;
    if (form.Form == form::Check) {
        RefuseOptionsOutside(form, given);
        // Leaves out the word "check" at the front. With nothing behind it the list is empty and
        // meets the test for missing files at the end.
        request.Files = given.Operands.mid(1);
        command.What = Command::Action::Check;
    } else {
        // What the report prints. --view with --totals, and --by outside the
        // month table, have messages of their own, which tell more than the
        // form's refusal would.
        if (given.Totals && given.View) {
            throw UsageError(QCoreApplication::translate("CommandLine", "--totals and --view exclude each other."),
                             encoding);
        }
        if (given.Totals) request.Output = ReportOutput::Totals;
        if (given.View) {
            request.Output = given.View->Output;
            request.View = given.View->View;
        }
        // Comes after --totals and --view because it judges the output they have settled. Without
        // either, the output that the request started with decides.
        if (given.By) {
            if (request.Output != ReportOutput::Csv && request.Output != ReportOutput::Json) {
                throw UsageError(QCoreApplication::translate("CommandLine", "--by belongs to the views csv and json."),
                                 encoding);
            }
            request.By = *given.By;
        }
        // The form is Report or Totals here, as the two command words have been dealt with. Moving
        // this call up would let its general refusal hide the messages above.
        RefuseOptionsOutside(form, given);
        request.Files = given.Operands;
        command.What = Command::Action::Report;
    }
    // Serves check and report alike. A lone "-" counts as an operand for the parser, so reading
    // standard input passes this test.
    if (request.Files.isEmpty()) {
        throw UsageError(QCoreApplication::translate("CommandLine", "No report file given (use - for standard input)."),
                         encoding);
    }
    return command;
}

// "--view VIEW", "-o FILE", "--totals": the option as the synopsis writes it.
QString SynopsisName(const OptionDefinition& option) {
    // The short name wins where there is one, which keeps the usage lines short; --help lists
    // both.
    QString text = option.Short != 0 ? QStringLiteral("-") + QChar::fromLatin1(option.Short)
                                     : QStringLiteral("--") + Text(option.Long);
    if (option.Value) text += u' ' + Text(option.Value);
    return text;
}

// One entry of --help: its names in a column of their own (names too wide
// for it push their first line on), then its lines.
QString HelpEntry(const QString& names, const QString& help) {
    constexpr qsizetype HelpColumn = 22;
    const QStringList lines = help.split(u'\n');
    // Names are padded to 20 characters and followed by two blanks, so the help starts at column
    // 22. leftJustified does not cut: names of 25 characters put the first line at column 27,
    // while the following lines stay at 22. An empty help text still splits into one empty line,
    // so front() has an element.
    QString text = names.leftJustified(HelpColumn - 2) + QStringLiteral("  ") + lines.front() + u'\n';
    for (qsizetype k = 1; k < lines.size(); ++k) text += QString(HelpColumn, u' ') + lines[k] + u'\n';
    return text;
}

// The options of one section of --help.
QString OptionLines(HelpSection section) {
    QString text;
    for (const OptionDefinition& option : OptionDefinitions()) {
        if (option.Section != section) continue;
        QString names = QStringLiteral("  ");
        if (option.Short != 0) names += QStringLiteral("-%1, ").arg(QChar::fromLatin1(option.Short));
        names += QStringLiteral("--") + Text(option.Long);
        if (option.Value) names += u' ' + Text(option.Value);
        // The table holds the source text, translated here at each call. Line breaks in the
        // translation decide how HelpEntry splits the entry, so a translator may use more or fewer
        // lines than the source.
        text += HelpEntry(names, QCoreApplication::translate("Options", option.Help));
    }
    return text;
}

// The views of --help.
QString ViewLines() {
    QString text;
    for (const ViewDefinition& view : ViewDefinitions()) {
        QString help = QCoreApplication::translate("Options", view.Help);
        // arg() prints a warning when the text has no marker to replace, so the width goes just to
        // texts with "%1". The test looks at the translated text, which must keep the marker for
        // the width to appear.
        if (help.contains(u"%1")) help = help.arg(SummaryRowWidth);
        text += HelpEntry(QStringLiteral("  ") + Text(view.Name), help);
    }
    return text;
}

}  // namespace

// Returns a Command with its action set, or throws UsageError.
Command ParseCommandLine(const QStringList& arguments) { return CommandOf(ReadCommandLine(arguments)); }

QString UsageText() {
    QString text;
    for (const FormDefinition& form : FormDefinitions()) {
        // The empty text marks the first form. Both openings are 17 characters long, so the
        // program names stand under each other; a translation has to keep the two equally long for
        // that.
        text += text.isEmpty() ? QCoreApplication::translate("CommandLine", "Usage: kkm-report")
                               : QCoreApplication::translate("CommandLine", "  or:  kkm-report");
        if (*form.Word != '\0') text += u' ' + Text(form.Word);
        for (const OptionDefinition& option : OptionDefinitions()) {
            if ((option.Forms & form.Form) == 0) continue;
            // A required option stands bare and the others in brackets. An option that several
            // forms take is repeated on the line of each.
            text += option.Required ? u' ' + SynopsisName(option) : QStringLiteral(" [") + SynopsisName(option) + u']';
        }
        text += u' ' + Text(form.Operands) + u'\n';
    }
    return text;
}

// Joins the usage, the prose and the option sections in reading order. Each raw string is one
// translation key, so changing even a blank in it parts it from its translation. The line break
// right after the opening bracket is part of the text and makes the blank line before the section.
// Each arg() applies to its own translated piece before the joining, so a "%1" in an option's help
// is not touched by it. A "%" followed by a digit in those pieces would be taken as a marker.
QString HelpText() {
    // The prose between the option sections is the help's own; each option's
    // lines come from its definition.
    return UsageText() +
           QCoreApplication::translate("CommandLine", R"help(
Summarise cash-register reports month by month, with the same texts as the
Project1 window, check that a report reads as it is written, or list the
calendar periods between two dates.

Each FILE is a register report as plain text (CR LF, LF or CR line ends);
- reads standard input. Several FILEs are read as one report, file after
file, the last line of each file ending with the file. Each line of the
output is followed by a line break; nothing is printed unless the whole run
succeeds.

A report is read as Windows-1251, as the register writes it, unless it
begins with a UTF-8 or UTF-16 byte-order mark, or every byte above 127 in
its first %1 belongs to a valid UTF-8 character and at least one such
character is there: then it is read as UTF-8 (or UTF-16) and converted, a
character that Windows-1251 lacks becoming "?". A UTF-16 mark counts only
where UTF-16 text follows it. Files joined into one (cat) keep their text: a
byte-order mark further on (a UTF-8 one anywhere, a UTF-16 one at the start
of a line) starts text in its encoding. A file joined on without a mark is
not recognised: in a source read as Windows-1251 because its start decided
so, a marker line written in UTF-8 stops the report with an error; name the
files apart, each is then decided on its own. Every source must hold a sales
total, returns total or date line.

Report options:
)help")
               .arg(EvidenceSizeText()) +
           OptionLines(HelpSection::Report) + QCoreApplication::translate("CommandLine", "\nViews:\n") + ViewLines() +
           QCoreApplication::translate("CommandLine", R"help(
With --by quarter, a row adds up the month rows of a calendar quarter, in
the two-decimal figures the month table shows (a month met twice counts
twice); a month that is no calendar month (00, 13, ...) goes to quarter 0
of its year. --by year adds the months of each year. Quarters and years
come in calendar order, with the CSV headers "year,quarter,sales,returns"
and "year,sales,returns"; JSON names its list "quarters" or "years", each
row with "months" (the calendar months of it that the report holds) and
"partial" (true for fewer than its three or twelve).

The workbook holds the sheets "Месяцы", "Кварталы", "Годы" and "Записи",
each a table of its name with filter buttons and, one empty row below it,
a total row that follows a filter: the month as a date beside its year and
number (or the quarter, or the year), Продажи, Возвраты and Выручка (sales
less returns, a formula) as numbers with two decimals; a quarter or a year
tells its calendar months ("Месяцев") and is marked "неполный" when it
holds fewer than all; the month sheet has column charts of sales and of
returns by month. "Записи" holds every record: its date and
time, its sales and returns as read, the month it is summed into, its file
and line ("Записи_2" and so on when a sheet is full). The sheets print on
A4, and the document's properties name the period, the files and
kkm-report.

Check:
  check reads the FILEs exactly as a report does and prints every line that
  the report reads otherwise than a person reading it would, one finding a
  line in the order of the lines, "FILE:LINE: MESSAGE" ("FILE: MESSAGE" for
  a file as a whole), with what the report does with it: a total that loses
  a minus sign, a letter, a second decimal mark or decimals beyond the
  third; a total with exactly three decimals (money has two); a total
  without a digit; a marker written in another encoding than the one read; a date that is no calendar date or has a
  short year; text before a marker; two markers on one line; a record out
  of order; months that go back or come again; totals that no date line
  follows (a record cut off at the end, or no date line at all); a file
  without any record; a date text longer than a spreadsheet cell holds; a
  record total or a month, quarter or year sum of 10^13 or more, which a
  spreadsheet shows without its kopecks; the line where the report stops
  with an error, and
  why where that can be told (a year of two digits with the time after
  it). Blanks between digits
  ("1 250.00", with a space, a no-break space or a tab) are no finding; a
  character that cannot be seen is named by its code. A report as the
  register writes it gives no finding. For example, "kkm-report check odd-report.txt"
  prints, among its findings, these two lines:

    odd-report.txt:8: sales total "-50.00" is read as 50.00: the minus sign is dropped.

    odd-report.txt:14: date "31.02.2008 21:05" is no calendar date: taken as month 02.2008.

Periods:
)help") + OptionLines(HelpSection::Periods) +
           QCoreApplication::translate("CommandLine", R"help(
START and END are dates as YYYY-MM-DD; START must lie in 2000 or later and
not after END. One line per period, "first day - last day", the kinds in the
order years, quarters, months; with none of --years, --quarters and --months
all three are listed.

Common options:
)help") + OptionLines(HelpSection::Common) +
           QCoreApplication::translate("CommandLine", R"help(
Exit status:

0 done (check: nothing found); 1 an error, reported in one line on stderr:
"kkm-report: FILE:LINE: MESSAGE" for a fault in the data at line LINE of
FILE, "kkm-report: FILE: MESSAGE" for one in FILE as a whole (one line for
each source without any record), "kkm-report: MESSAGE" otherwise (standard
input is named "%1"), or check found something; 2 a wrong
command line, or a check that could not be made (a file that cannot be opened
or read, or any other failure that stops it).

Examples:
  kkm-report --view brief --decimal-mark , march.txt

  kkm-report --totals march.txt

  kkm-report --view columns shift-*.txt

  kkm-report check shift-*.txt

  zcat 2008.txt.gz | kkm-report --view csv - > 2008.csv

  kkm-report --view csv --by quarter -o 2008-quarters.csv 2008.txt

  kkm-report --view xlsx -o 2008.xlsx 2008.txt

  kkm-report --view json --decimal-mark , january.txt february.txt

  kkm-report periods --quarters --date-format dd.MM.yyyy 2008-01-01 2008-12-31
)help")
               .arg(StandardInputName());
}

}  // namespace kkm::cli
