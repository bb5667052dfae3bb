#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>

#include "Cp1251Codec.h"

namespace kkm::cli {
namespace {

const QString PeriodsCommand = QStringLiteral("periods");
const QString CheckCommand = QStringLiteral("check");

// Every option of both forms. One parser reads them all; which form may use
// which option is checked afterwards, so that a misplaced option gets a
// message that names the form it belongs to.
struct Options {
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    QCommandLineOption Encoding{QStringLiteral("encoding"), QString(), QStringLiteral("ENC")};
    QCommandLineOption InputEncoding{QStringLiteral("input-encoding"), QString(), QStringLiteral("ENC")};
    // The report.
    QCommandLineOption View{QStringLiteral("view"), QString(), QStringLiteral("VIEW")};
    QCommandLineOption Totals{QStringLiteral("totals"), QString()};
    QCommandLineOption DecimalMark{QStringLiteral("decimal-mark"), QString(), QStringLiteral("C")};
    QCommandLineOption By{QStringLiteral("by"), QString(), QStringLiteral("GRAIN")};
    QCommandLineOption OutputFile{{QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("FILE")};
    // The periods.
    QCommandLineOption Years{QStringLiteral("years"), QString()};
    QCommandLineOption Quarters{QStringLiteral("quarters"), QString()};
    QCommandLineOption Months{QStringLiteral("months"), QString()};
    QCommandLineOption DateFormat{QStringLiteral("date-format"), QString(), QStringLiteral("FORMAT")};
};

// An encoding by one of its usual names, in any letter case.
bool IsUtf8Name(const QString& name) {
    const QString n = name.toLower();
    return n == u"utf-8" || n == u"utf8";
}
bool IsCp1251Name(const QString& name) {
    const QString n = name.toLower();
    return n == u"cp1251" || n == u"windows-1251";
}

OutputEncoding ParseEncoding(const QString& name, OutputEncoding current) {
    if (IsUtf8Name(name)) return OutputEncoding::Utf8;
    if (IsCp1251Name(name)) return OutputEncoding::Cp1251;
    throw UsageError(QStringLiteral("Unknown encoding '%1': use utf-8 or cp1251.").arg(name), current);
}

InputEncoding ParseInputEncoding(const QString& name, OutputEncoding encoding) {
    if (name.toLower() == u"auto") return InputEncoding::Auto;
    if (IsUtf8Name(name)) return InputEncoding::Utf8;
    if (IsCp1251Name(name)) return InputEncoding::Cp1251;
    throw UsageError(QStringLiteral("Unknown input encoding '%1': use auto, cp1251 or utf-8.").arg(name), encoding);
}

void ParseView(const QString& name, ReportRequest& request, OutputEncoding encoding) {
    struct Named {
        const char16_t* name;
        ReportOutput output;
        ReportView view;
    };
    static constexpr Named views[] = {
        {u"full", ReportOutput::View, ReportView::Full},
        {u"brief", ReportOutput::View, ReportView::Brief},
        {u"names", ReportOutput::View, ReportView::Names},
        {u"columns", ReportOutput::View, ReportView::Columns},
        {u"csv", ReportOutput::Csv, ReportView::Full},
        {u"json", ReportOutput::Json, ReportView::Full},
        {u"xlsx", ReportOutput::Xlsx, ReportView::Full},
    };
    for (const Named& v : views) {
        if (name == QStringView(v.name)) {
            request.Output = v.output;
            request.View = v.view;
            return;
        }
    }
    throw UsageError(
        QStringLiteral("Unknown view '%1': use full, brief, names, columns, csv, json or xlsx.").arg(name), encoding);
}

TableGrain ParseGrain(const QString& name, OutputEncoding encoding) {
    if (name == u"month") return TableGrain::Month;
    if (name == u"quarter") return TableGrain::Quarter;
    if (name == u"year") return TableGrain::Year;
    throw UsageError(QStringLiteral("Unknown grain '%1': use month, quarter or year.").arg(name), encoding);
}

// One punctuation character that Windows-1251 can write: a digit would be
// read as part of the number, and a letter, a blank or a control character
// is no mark anyone writes a number with.
char ParseDecimalMark(const QString& text, OutputEncoding encoding) {
    const std::string bytes = ToCp1251(text);
    const bool one = text.size() == 1 && (bytes != "?" || text == u"?");
    const QChar c = one ? text.front() : QChar();
    if (!one || c.isLetterOrNumber() || c.isSpace() || !c.isPrint()) {
        throw UsageError(
            QStringLiteral("--decimal-mark takes one punctuation character of Windows-1251 (such as . or ,), "
                           "not '%1'.")
                .arg(text),
            encoding);
    }
    return bytes.front();
}

// YYYY-MM-DD, a real calendar day.
CalendarDate ParseDate(const QString& text, OutputEncoding encoding) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!form.match(text).hasMatch() || !date.isValid()) {
        throw UsageError(QStringLiteral("'%1' is not a date of the form YYYY-MM-DD.").arg(text), encoding);
    }
    return CalendarDate{static_cast<std::uint16_t>(date.year()), static_cast<std::uint16_t>(date.month()),
                        static_cast<std::uint16_t>(date.day())};
}

void RefuseOptions(const QCommandLineParser& parser, const QList<const QCommandLineOption*>& options,
                   const QString& why, OutputEncoding encoding) {
    for (const QCommandLineOption* option : options) {
        if (parser.isSet(*option)) {
            throw UsageError(QStringLiteral("--%1 %2.").arg(option->names().constLast(), why), encoding);
        }
    }
}

}  // namespace

Command ParseCommandLine(const QStringList& arguments) {
    const Options o;
    QCommandLineParser parser;
    parser.addOptions({o.Help, o.Version, o.Encoding, o.InputEncoding, o.View, o.Totals, o.DecimalMark, o.By,
                       o.OutputFile, o.Years, o.Quarters, o.Months, o.DateFormat});
    if (!parser.parse(arguments)) throw UsageError(parser.errorText(), OutputEncoding::Utf8);

    Command command;
    if (parser.isSet(o.Help)) {
        command.What = Command::Action::Help;
        return command;
    }
    if (parser.isSet(o.Version)) {
        command.What = Command::Action::Version;
        return command;
    }
    if (parser.isSet(o.Encoding)) {
        command.Encoding = ParseEncoding(parser.value(o.Encoding), command.Encoding);
    }
    const OutputEncoding encoding = command.Encoding;
    const QStringList positional = parser.positionalArguments();

    if (!positional.isEmpty() && positional.front() == PeriodsCommand) {
        RefuseOptions(parser, {&o.View, &o.Totals, &o.DecimalMark, &o.InputEncoding, &o.By, &o.OutputFile},
                      QStringLiteral("is not an option of periods"), encoding);
        if (positional.size() != 3) {
            throw UsageError(QStringLiteral("periods takes two dates, START and END."), encoding);
        }
        PeriodsRequest& request = command.Periods;
        request.Start = ParseDate(positional[1], encoding);
        request.End = ParseDate(positional[2], encoding);
        request.Kinds = {parser.isSet(o.Years), parser.isSet(o.Quarters), parser.isSet(o.Months)};
        if (!request.Kinds.Years && !request.Kinds.Quarters && !request.Kinds.Months) {
            request.Kinds = {true, true, true};
        }
        if (parser.isSet(o.DateFormat)) request.DateFormat = parser.value(o.DateFormat);
        command.What = Command::Action::Periods;
        return command;
    }

    RefuseOptions(parser, {&o.Years, &o.Quarters, &o.Months, &o.DateFormat},
                  QStringLiteral("belongs to the periods command"), encoding);
    ReportRequest& request = command.Report;
    request.Files = positional;
    command.What = Command::Action::Report;
    if (!positional.isEmpty() && positional.front() == CheckCommand) {
        RefuseOptions(parser, {&o.View, &o.Totals, &o.By, &o.OutputFile}, QStringLiteral("is not an option of check"),
                      encoding);
        request.Files.removeFirst();
        command.What = Command::Action::Check;
    }
    if (request.Files.isEmpty()) {
        throw UsageError(QStringLiteral("No report file given (use - for standard input)."), encoding);
    }
    if (parser.isSet(o.Totals) && parser.isSet(o.View)) {
        throw UsageError(QStringLiteral("--totals and --view exclude each other."), encoding);
    }
    if (parser.isSet(o.Totals)) request.Output = ReportOutput::Totals;
    if (parser.isSet(o.View)) ParseView(parser.value(o.View), request, encoding);
    if (parser.isSet(o.By)) {
        if (request.Output != ReportOutput::Csv && request.Output != ReportOutput::Json) {
            throw UsageError(QStringLiteral("--by belongs to the views csv and json."), encoding);
        }
        request.By = ParseGrain(parser.value(o.By), encoding);
    }
    if (parser.isSet(o.OutputFile)) {
        const QString file = parser.value(o.OutputFile);
        if (file.isEmpty()) throw UsageError(QStringLiteral("-o takes a file name (or - for standard output)."), encoding);
        if (file != u"-") request.OutputFile = file;
    }
    if (parser.isSet(o.DecimalMark)) request.DecimalMark = ParseDecimalMark(parser.value(o.DecimalMark), encoding);
    if (parser.isSet(o.InputEncoding)) request.Input = ParseInputEncoding(parser.value(o.InputEncoding), encoding);
    return command;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: kkm-report [--view VIEW] [--by GRAIN] [--decimal-mark C] [--input-encoding ENC] [--encoding ENC]\n"
        "                  [-o FILE] FILE...\n"
        "  or:  kkm-report --totals [--decimal-mark C] [--input-encoding ENC] [--encoding ENC] [-o FILE] FILE...\n"
        "  or:  kkm-report check [--decimal-mark C] [--input-encoding ENC] [--encoding ENC] FILE...\n"
        "  or:  kkm-report periods [--years] [--quarters] [--months] [--date-format FORMAT] [--encoding ENC] START END\n");
}

QString HelpText() {
    return UsageText() + QStringLiteral(R"help(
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
its first 64 KiB belongs to a valid UTF-8 character and at least one such
character is there: then it is read as UTF-8 (or UTF-16) and converted, a
character that Windows-1251 lacks becoming "?". Files joined into one (cat)
keep their text: a byte-order mark further on (a UTF-8 one anywhere, a
UTF-16 one at the start of a line) starts text in its encoding. Every
source must hold a sales total, returns total or date line.

Report options:
  --view VIEW         what to print: one of the views below (default: full)
  --totals            print instead the grand totals of sales and of
                      returns, one per line (two decimals)
  --decimal-mark C    the decimal separator used to read the totals and to
                      write the running totals: one punctuation character
                      (default: the locale's)
  --input-encoding ENC  how to read the report files: auto (the default,
                      as above), cp1251 or utf-8
  --by GRAIN          the rows of the csv and json views: month (the
                      default), quarter or year
  -o, --output FILE   write the output to FILE instead of standard output
                      (- is standard output). A regular FILE is replaced
                      only by a complete copy, written beside it and
                      renamed into place when the whole run succeeds; a
                      device, a FIFO or /dev/stdout is written into

Views:
  full                every record with its running totals, the month
                      summaries and the closing summary
  brief               the two summary lines of each month
  names               the summary lines headed by month names
  columns             one month per row: sales on the left, returns ending
                      in column 85
  csv                 the month table as CSV: the header
                      "year,month,sales,returns", then a row for each month
  json                the month table and the grand totals as one JSON
                      object, amounts as strings
  xlsx                an Excel workbook (never to a terminal: use -o FILE
                      or redirect it)

With --by quarter, a row adds up the month rows of a calendar quarter, in
the two-decimal figures the month table shows (a month met twice counts
twice); a month that is no calendar month (00, 13, ...) goes to quarter 0
of its year. --by year adds the months of each year. Quarters and years
come in calendar order, with the CSV headers "year,quarter,sales,returns"
and "year,sales,returns"; JSON names its list "quarters" or "years".

The workbook holds the sheets "Месяцы", "Кварталы", "Годы" and "Записи",
each a table of its name with filter buttons and a total row that follows
a filter: the month as a date beside its year and number (or the quarter,
or the year), Продажи, Возвраты and Выручка (sales less returns, a
formula) as numbers with two decimals; the month sheet has a column chart
of sales and returns by month. "Записи" holds every record: its date and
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
  of order; months that go back or come again; a file without any record;
  the line where the report stops with an error. Blanks between digits
  ("1 250.00", with a space, a no-break space or a tab) are no finding; a
  character that cannot be seen is named by its code. A report as the
  register writes it gives no finding. For example, "kkm-report check odd-report.txt"
  prints, among its findings, these two lines:

    odd-report.txt:8: sales total "-50.00" is read as 50.00: the minus sign is dropped.

    odd-report.txt:14: date "31.02.2008 21:05" is no calendar date: taken as month 02.2008.

Periods:
  --years             list the years of the range
  --quarters          list its quarters
  --months            list its months
  --date-format FORMAT  a Qt date format such as dd.MM.yyyy (default: the
                      locale's short-date format)

START and END are dates as YYYY-MM-DD; START must lie in 2000 or later and
not after END. One line per period, "first day - last day", the kinds in the
order years, quarters, months; with none of --years, --quarters and --months
all three are listed.

Common options:
  --encoding ENC      the encoding of what is printed: utf-8 (the default)
                      or cp1251 (also written utf8, windows-1251)
  -h, --help          show this help
  -v, --version       show the version

Exit status:

0 done (check: nothing found); 1 an error, reported in one line on stderr:
"kkm-report: FILE:LINE: MESSAGE" for a fault in the data at line LINE of
FILE, "kkm-report: FILE: MESSAGE" for one in FILE as a whole (one line for
each source without any record), "kkm-report: MESSAGE" otherwise (standard
input is named "(standard input)"), or check found something; 2 a wrong
command line, or (check) a file that cannot be opened or read.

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
)help");
}

}  // namespace kkm::cli
