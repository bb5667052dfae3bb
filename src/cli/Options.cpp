/*
 * Holds the tables that define the options, views and forms of the command line, with the
 * functions that read option values. An option's Read stores one value in GivenOptions, in several
 * entries through a helper above the table, such as ViewNamed or DecimalMarkOf. A helper either
 * returns a usable value or throws BadValue with a translated sentence, and then the field keeps
 * what it held. Each Read sets its own field and looks at no other, so the entries do not depend
 * on the order in which options are read.
 */
#include "Options.h"

#include <QCoreApplication>

#include "Cp1251Codec.h"

namespace kkm::cli {
namespace {

// An encoding by one of its usual names, in any letter case.
bool IsUtf8Name(const QString& name) {
    // Lowering the name first lets UTF-8, Utf-8 and utf8 all match. Blanks are not trimmed, so a
    // name with one around it is refused by the callers.
    const QString n = name.toLower();
    return n == u"utf-8" || n == u"utf8";
}
bool IsCp1251Name(const QString& name) {
    const QString n = name.toLower();
    return n == u"cp1251" || n == u"windows-1251";
}

// The name auto is refused here, though InputEncodingNamed takes it: there is no text to detect an
// encoding from when writing.
OutputEncoding EncodingNamed(const QString& name) {
    if (IsUtf8Name(name)) return OutputEncoding::Utf8;
    if (IsCp1251Name(name)) return OutputEncoding::Cp1251;
    throw BadValue{QCoreApplication::translate("Options", "Unknown encoding '%1': use utf-8 or cp1251.").arg(name)};
}

InputEncoding InputEncodingNamed(const QString& name) {
    if (name.toLower() == u"auto") return InputEncoding::Auto;
    if (IsUtf8Name(name)) return InputEncoding::Utf8;
    if (IsCp1251Name(name)) return InputEncoding::Cp1251;
    throw BadValue{
        QCoreApplication::translate("Options", "Unknown input encoding '%1': use auto, cp1251 or utf-8.").arg(name)};
}

// A row added here is at once accepted by ViewNamed and listed in its refusal. The csv, json and
// xlsx rows carry ReportView::Full only to fill the member, which counts for ReportOutput::View
// alone. QT_TRANSLATE_NOOP merely marks the help lines, so the table holds the English text and
// whoever shows it has to translate it.
constexpr ViewDefinition Views[] = {
    {"full", {ReportOutput::View, ReportView::Full},
     QT_TRANSLATE_NOOP("Options", "every record with its running totals, the month\n"
                                  "summaries and the closing summary")},
    {"brief", {ReportOutput::View, ReportView::Brief},
     QT_TRANSLATE_NOOP("Options", "the two summary lines of each month")},
    {"names", {ReportOutput::View, ReportView::Names},
     QT_TRANSLATE_NOOP("Options", "the summary lines headed by month names")},
    {"columns", {ReportOutput::View, ReportView::Columns},
     QT_TRANSLATE_NOOP("Options", "one month per row: sales on the left, returns ending\n"
                                  "in column %1")},
    {"csv", {ReportOutput::Csv, ReportView::Full},
     QT_TRANSLATE_NOOP("Options", "the month table as CSV: the header\n"
                                  "\"year,month,sales,returns\", then a row for each month")},
    {"json", {ReportOutput::Json, ReportView::Full},
     QT_TRANSLATE_NOOP("Options", "the month table and the grand totals as one JSON\n"
                                  "object, amounts as strings")},
    {"xlsx", {ReportOutput::Xlsx, ReportView::Full},
     QT_TRANSLATE_NOOP("Options", "an Excel workbook (never to a terminal: use -o FILE\n"
                                  "or redirect it)")},
};

// Compares the name with each row as written, so CSV in capitals is refused. The names passed over
// are collected on the way; when none matches, the list is complete and in table order for the
// message.
ViewChoice ViewNamed(const QString& name) {
    QStringList names;
    for (const ViewDefinition& v : Views) {
        if (name == QLatin1StringView(v.Name)) return v.Choice;
        names << QString::fromLatin1(v.Name);
    }
    // The last name is split off to follow the "or": the message ends "use full, brief, names,
    // columns, csv, json or xlsx." The table is never empty, so there is a last name to take.
    const QString last = names.takeLast();
    const QString choices = QCoreApplication::translate("Options", "%1 or %2").arg(names.join(u", "), last);
    // Both texts go into one arg call, which fills the places in a single pass; with two calls, a
    // name containing %2 would be filled in as if it were part of the message.
    throw BadValue{QCoreApplication::translate("Options", "Unknown view '%1': use %2.").arg(name, choices)};
}

TableGrain GrainNamed(const QString& name) {
    // Grains are matched in lower case only, unlike the encoding names: Month goes through to the
    // refusal.
    if (name == u"month") return TableGrain::Month;
    if (name == u"quarter") return TableGrain::Quarter;
    if (name == u"year") return TableGrain::Year;
    throw BadValue{QCoreApplication::translate("Options", "Unknown grain '%1': use month, quarter or year.").arg(name)};
}

// One punctuation character that Windows-1251 can write: a digit would be
// read as part of the number, and a letter, a blank or a control character
// is no mark anyone writes a number with.
char DecimalMarkOf(const QString& text) {
    const std::string bytes = ToCp1251(text);
    // A lone "?" from ToCp1251 is taken to stand for a character the code page lacks, unless the
    // user typed "?" itself. An arrow, U+2192, is thus refused, while "," passes. The size counts
    // UTF-16 units, so an empty text (0) and a character outside the basic plane (2) fail as well.
    const bool one = text.size() == 1 && (bytes != "?" || text == u"?");
    // The null character is a filler for the refused case, which keeps front() from being called
    // on an empty text.
    const QChar c = one ? text.front() : QChar();
    if (!one || c.isLetterOrNumber() || c.isSpace() || !c.isPrint()) {
        throw BadValue{
            QCoreApplication::translate(
                "Options", "--decimal-mark takes one punctuation character of Windows-1251 (such as . or ,), not '%1'.")
                .arg(text)};
    }
    // Only a single character that Windows-1251 can write gets here, so there is a byte to return
    // and it is the whole mark.
    return bytes.front();
}

// "-" is standard output, where the output goes without -o too.
std::optional<QString> OutputFileNamed(const QString& name) {
    if (name.isEmpty()) {
        throw BadValue{QCoreApplication::translate("Options", "-o takes a file name (or - for standard output).")};
    }
    // The lambda of --output assigns this result to OutputFile, so "-" leaves the field absent,
    // just as when the option is not given, and also clears a file name stored before.
    if (name == u"-") return std::nullopt;
    return name;
}

// The forms that read report files, 1 | 2 | 4 = 7. It serves the options on how those files are
// read; form::Periods (8) is left out, since it reads none.
constexpr unsigned Reports = form::Report | form::Totals | form::Check;

// Every option of kkm-report, in the order of --help. The table is read
// by CommandLine.cpp; Options.h says what each field means.
constexpr OptionDefinition Options[] = {
    // The report.
    {.Long = "view",
     .Value = "VIEW",
     .Forms = form::Report,
     .Section = HelpSection::Report,
     .Help = QT_TRANSLATE_NOOP("Options", "what to print: one of the views below (default: full)"),
     .Read = [](GivenOptions& given, const QString& value) { given.View = ViewNamed(value); }},
    {.Long = "totals",
     .Forms = form::Totals,
     .Required = true,
     .Section = HelpSection::Report,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "print instead the grand totals of sales and of\n"
                               "returns, one per line (two decimals)"),
     .Read = [](GivenOptions& given, const QString&) { given.Totals = true; }},
    {.Long = "decimal-mark",
     .Value = "C",
     .Forms = Reports,
     .Section = HelpSection::Report,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "the decimal separator used to read the totals and to\n"
                               "write the running totals: one punctuation character\n"
                               "(default: the locale's)"),
     .Read = [](GivenOptions& given, const QString& value) { given.Report.DecimalMark = DecimalMarkOf(value); }},
    {.Long = "input-encoding",
     .Value = "ENC",
     .Forms = Reports,
     .Section = HelpSection::Report,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "how to read the report files: auto (the default,\n"
                               "as above), cp1251 or utf-8"),
     .Read = [](GivenOptions& given, const QString& value) { given.Report.Input = InputEncodingNamed(value); }},
    {.Long = "by",
     .Value = "GRAIN",
     .Forms = form::Report,
     .Section = HelpSection::Report,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "the rows of the csv and json views: month (the\n"
                               "default), quarter or year"),
     .Read = [](GivenOptions& given, const QString& value) { given.By = GrainNamed(value); }},
    {.Short = 'o',
     .Long = "output",
     .Value = "FILE",
     .Forms = form::Report | form::Totals,
     .Section = HelpSection::Report,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "write the output to FILE instead of standard output\n"
                               "(- is standard output). A regular FILE is replaced\n"
                               "only by a complete copy, written beside it and\n"
                               "renamed into place when the whole run succeeds; a\n"
                               "device, a FIFO or /dev/stdout is written into"),
     .Read = [](GivenOptions& given, const QString& value) { given.Report.OutputFile = OutputFileNamed(value); }},
    // The periods.
    {.Long = "years",
     .Forms = form::Periods,
     .Section = HelpSection::Periods,
     .Help = QT_TRANSLATE_NOOP("Options", "list the years of the range"),
     .Read = [](GivenOptions& given, const QString&) { given.Periods.Kinds.Years = true; }},
    {.Long = "quarters",
     .Forms = form::Periods,
     .Section = HelpSection::Periods,
     .Help = QT_TRANSLATE_NOOP("Options", "list its quarters"),
     .Read = [](GivenOptions& given, const QString&) { given.Periods.Kinds.Quarters = true; }},
    {.Long = "months",
     .Forms = form::Periods,
     .Section = HelpSection::Periods,
     .Help = QT_TRANSLATE_NOOP("Options", "list its months"),
     .Read = [](GivenOptions& given, const QString&) { given.Periods.Kinds.Months = true; }},
    {.Long = "date-format",
     .Value = "FORMAT",
     .Forms = form::Periods,
     .Section = HelpSection::Periods,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "a Qt date format such as dd.MM.yyyy (default: the\n"
                               "locale's short-date format)"),
     .Read = [](GivenOptions& given, const QString& value) { given.Periods.DateFormat = value; }},
    // Every form.
    {.Long = "encoding",
     .Value = "ENC",
     .Forms = form::All,
     .Section = HelpSection::Common,
     .Help = QT_TRANSLATE_NOOP("Options",
                               "the encoding of what is printed: utf-8 (the default)\n"
                               "or cp1251 (also written utf8, windows-1251)"),
     .Read = [](GivenOptions& given, const QString& value) { given.Encoding = EncodingNamed(value); }},
    {.Short = 'h',
     .Long = "help",
     .Forms = form::Alone,
     .Section = HelpSection::Common,
     .Help = QT_TRANSLATE_NOOP("Options", "show this help"),
     .Read = [](GivenOptions& given, const QString&) { given.Help = true; }},
    {.Short = 'v',
     .Long = "version",
     .Forms = form::Alone,
     .Section = HelpSection::Common,
     .Help = QT_TRANSLATE_NOOP("Options", "show the version"),
     .Read = [](GivenOptions& given, const QString&) { given.Version = true; }},
};

// Each row holds a single bit, so that masking an option's Forms with it tells whether the form
// takes the option. The first two rows have no command word and the same operands; only --totals
// tells them apart. Of the names, "a report" alone is marked for translation, the others being
// words the user types.
constexpr FormDefinition Forms[] = {
    {form::Report, "", "FILE...", QT_TRANSLATE_NOOP("Options", "a report")},
    {form::Totals, "", "FILE...", "--totals"},
    {form::Check, "check", "FILE...", "check"},
    {form::Periods, "periods", "START END", "periods"},
};

}  // namespace

std::span<const ViewDefinition> ViewDefinitions() { return Views; }

// The array lasts as long as the program, which lets GivenOptions::Named keep plain pointers to
// its entries.
std::span<const OptionDefinition> OptionDefinitions() { return Options; }

std::span<const FormDefinition> FormDefinitions() { return Forms; }

}  // namespace kkm::cli
