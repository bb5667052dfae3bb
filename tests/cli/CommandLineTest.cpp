// kkm-report's command line read in the process, against the table of its
// options: which form takes which option and what the others say of it,
// the usage and the option lines of --help made from the table.
#include <gtest/gtest.h>

#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "Options.h"

namespace {

using kkm::cli::Command;
using kkm::cli::HelpSection;
using kkm::cli::OptionDefinition;
using kkm::cli::OptionDefinitions;
using kkm::cli::ParseCommandLine;
using kkm::cli::UsageError;
using Action = Command::Action;

// A command line of each form, with an option put between its start and
// its operands.
struct FormLine {
    const char* name;
    // What selects the form, put straight after the program name. It is empty for the plain
    // report, which has no command word.
    QStringList start;
    QStringList operands;
    // The action expected of this form, unless the option's row names another in answers.
    Action action;
};
// The order here is the order of the columns in OptionRow::refusals, so a form added or moved
// means changing the array sizes and each row below. The --totals form is an option rather than a
// command word, and it shares Action::Report with the plain form.
const std::array<FormLine, 4> Forms = {{
    {"report", {}, {QStringLiteral("r.txt")}, Action::Report},
    {"--totals", {QStringLiteral("--totals")}, {QStringLiteral("r.txt")}, Action::Report},
    {"check", {QStringLiteral("check")}, {QStringLiteral("r.txt")}, Action::Check},
    {"periods", {QStringLiteral("periods")}, {QStringLiteral("2008-01-01"), QStringLiteral("2008-12-31")},
     Action::Periods},
}};

// Stands in the refusals where a form accepts the option. It is a null pointer, so it is compared
// as a pointer and must not be read as text.
constexpr const char* Takes = nullptr;

// One option: how it is given here, what a command that takes it holds,
// and, form by form as in Forms, the message of a form that does not.
struct OptionRow {
    // Written without dashes, since it is matched against OptionDefinition::Long.
    const char* option;  // its long name
    // The arguments as typed, with a value if the option has one. Short names may stand here, such
    // as -o, while the refusal still speaks of --output.
    QStringList given;
    // Checks the parsed command once a form has taken the option. Null where there is nothing more
    // to check: --by is refused by all four forms as given here, and --help and --version are
    // judged by their action alone.
    void (*took)(const Command& command);
    // Full messages, compared letter for letter with what UsageError carries.
    std::array<const char*, 4> refusals;
    std::optional<Action> answers = std::nullopt;  // a command of its own
};

// Rows are found by name, so their order is free, but the option names must match the program's
// table in both directions. Reading one row: --decimal-mark has Takes in the first three columns
// and a message in the fourth, so report, --totals and check accept it and periods refuses it.
const OptionRow Rows[] = {
    {"view",
     {QStringLiteral("--view"), QStringLiteral("csv")},
     [](const Command& c) { EXPECT_EQ(c.Report.Output, kkm::cli::ReportOutput::Csv); },
     {Takes, "--totals and --view exclude each other.", "--view is not an option of check.",
      "--view is not an option of periods."}},
    {"totals",
     {QStringLiteral("--totals")},
     [](const Command& c) { EXPECT_EQ(c.Report.Output, kkm::cli::ReportOutput::Totals); },
     {Takes, Takes, "--totals is not an option of check.", "--totals is not an option of periods."}},
    {"decimal-mark",
     {QStringLiteral("--decimal-mark"), QStringLiteral(";")},
     [](const Command& c) { EXPECT_EQ(c.Report.DecimalMark, ';'); },
     {Takes, Takes, Takes, "--decimal-mark is not an option of periods."}},
    {"input-encoding",
     {QStringLiteral("--input-encoding"), QStringLiteral("UTF-8")},
     [](const Command& c) { EXPECT_EQ(c.Report.Input, kkm::InputEncoding::Utf8); },
     {Takes, Takes, Takes, "--input-encoding is not an option of periods."}},
    // Taken by the csv and json views alone (tests/cli/PeriodsAndWorkbookTest.cpp).
    {"by",
     {QStringLiteral("--by"), QStringLiteral("year")},
     nullptr,
     {"--by belongs to the views csv and json.", "--by belongs to the views csv and json.",
      "--by is not an option of check.", "--by is not an option of periods."}},
    {"output",
     {QStringLiteral("-o"), QStringLiteral("out.txt")},
     [](const Command& c) { EXPECT_EQ(c.Report.OutputFile, QStringLiteral("out.txt")); },
     {Takes, Takes, "--output is not an option of check.", "--output is not an option of periods."}},
    {"years",
     {QStringLiteral("--years")},
     [](const Command& c) {
         // The two other kinds are checked as well, so that asking for one kind does not quietly
         // bring in another.
         EXPECT_TRUE(c.Periods.Kinds.Years && !c.Periods.Kinds.Quarters && !c.Periods.Kinds.Months);
     },
     {"--years belongs to the periods command.", "--years belongs to the periods command.",
      "--years belongs to the periods command.", Takes}},
    {"quarters",
     {QStringLiteral("--quarters")},
     [](const Command& c) {
         EXPECT_TRUE(!c.Periods.Kinds.Years && c.Periods.Kinds.Quarters && !c.Periods.Kinds.Months);
     },
     {"--quarters belongs to the periods command.", "--quarters belongs to the periods command.",
      "--quarters belongs to the periods command.", Takes}},
    {"months",
     {QStringLiteral("--months")},
     [](const Command& c) {
         EXPECT_TRUE(!c.Periods.Kinds.Years && !c.Periods.Kinds.Quarters && c.Periods.Kinds.Months);
     },
     {"--months belongs to the periods command.", "--months belongs to the periods command.",
      "--months belongs to the periods command.", Takes}},
    {"date-format",
     {QStringLiteral("--date-format"), QStringLiteral("dd.MM.yyyy")},
     [](const Command& c) { EXPECT_EQ(c.Periods.DateFormat, QStringLiteral("dd.MM.yyyy")); },
     {"--date-format belongs to the periods command.", "--date-format belongs to the periods command.",
      "--date-format belongs to the periods command.", Takes}},
    {"encoding",
     {QStringLiteral("--encoding"), QStringLiteral("cp1251")},
     [](const Command& c) { EXPECT_EQ(c.Encoding, kkm::cli::OutputEncoding::Cp1251); },
     {Takes, Takes, Takes, Takes}},
    {"help", {QStringLiteral("-h")}, nullptr, {Takes, Takes, Takes, Takes}, Action::Help},
    {"version", {QStringLiteral("--version")}, nullptr, {Takes, Takes, Takes, Takes}, Action::Version},
};

// Compares the characters, not the pointers, as the name comes from another table. Gives null when
// no row has the name, which the caller must test before use.
const OptionRow* RowOf(const char* option) {
    for (const OptionRow& row : Rows) {
        if (std::string(row.option) == option) return &row;
    }
    return nullptr;
}

// Runs each defined option through the four forms, then walks the rows the other way. The first
// loop finds options without a row, the last one rows without an option.
TEST(CommandLine, EachFormTakesItsOptionsAndRefusesTheOthers) {
    for (const OptionDefinition& option : OptionDefinitions()) {
        const OptionRow* row = RowOf(option.Long);
        if (row == nullptr) {
            // A failure that does not end the test, so the remaining options are still tried; the
            // continue keeps the null row from being used below.
            ADD_FAILURE() << "--" << option.Long << " has no row here: say which forms take it";
            continue;
        }
        for (std::size_t k = 0; k < Forms.size(); ++k) {
            const FormLine& form = Forms[k];
            // For --view and check this gives "kkm-report check --view csv r.txt". The totals row
            // with the --totals form gives the option twice, which has to be accepted too.
            const QStringList arguments =
                QStringList{QStringLiteral("kkm-report")} + form.start + row->given + form.operands;
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            const char* refusal = row->refusals[k];
            try {
                const Command command = ParseCommandLine(arguments);
                // Reached only if parsing did not throw. The refusal is streamed only when this
                // comparison fails, and then it is not null.
                EXPECT_EQ(refusal, Takes) << "taken, where it should be refused with: " << refusal;
                // With --help the answer is Help in each form, for instance in "check -h r.txt",
                // and not the form's own Check.
                EXPECT_EQ(command.What, row->answers.value_or(form.action));
                if (row->took != nullptr) row->took(command);
            } catch (const UsageError& e) {
                // A null refusal cannot be compared with a string, so "(taken)" takes its place;
                // it makes the comparison fail and shows the unexpected message beside it.
                EXPECT_EQ(e.Message().toStdString(), refusal == Takes ? "(taken)" : refusal);
            }
        }
    }
    // A row whose option was renamed or removed is never looked up above and would go unnoticed
    // without this pass.
    for (const OptionRow& row : Rows) {
        bool defined = false;
        for (const OptionDefinition& option : OptionDefinitions()) {
            defined = defined || std::string(option.Long) == row.option;
        }
        EXPECT_TRUE(defined) << "no option --" << row.option;
    }
}

TEST(CommandLine, UsageListsEachFormWithTheOptionsItTakes) {
    // The whole text is compared at once, so the order of the forms and of the options within them
    // counts too. --help and --version are not listed, although each form takes them.
    EXPECT_EQ(kkm::cli::UsageText().toStdString(),
              "Usage: kkm-report [--view VIEW] [--decimal-mark C] [--input-encoding ENC] [--by GRAIN] [-o FILE] "
              "[--encoding ENC] FILE...\n"
              "  or:  kkm-report --totals [--decimal-mark C] [--input-encoding ENC] [-o FILE] [--encoding ENC] "
              "FILE...\n"
              "  or:  kkm-report check [--decimal-mark C] [--input-encoding ENC] [--encoding ENC] FILE...\n"
              "  or:  kkm-report periods [--years] [--quarters] [--months] [--date-format FORMAT] [--encoding ENC] "
              "START END\n");
}

TEST(CommandLine, HelpShowsEachOptionInItsSectionBesideItsNames) {
    const std::string help = kkm::cli::HelpText().toStdString();
    // As the help writes them: names that fit the column and names wider
    // than it, short names, flags, and the lines after the first.
    for (const char* lines :
         {"\n  --view VIEW         what to print: one of the views below (default: full)\n",
          "\n  --totals            print instead the grand totals of sales and of\n"
          "                      returns, one per line (two decimals)\n",
          "\n  --input-encoding ENC  how to read the report files: auto (the default,\n"
          "                      as above), cp1251 or utf-8\n",
          "\n  -o, --output FILE   write the output to FILE instead of standard output\n"
          "                      (- is standard output). A regular FILE is replaced\n",
          "\n  -v, --version       show the version\n"}) {
        // The pieces begin and end with a line break, so a match covers whole lines, with the
        // column and the wrapping included.
        EXPECT_NE(help.find(lines), std::string::npos) << lines;
    }

    // Every option under the heading of its section, before the section
    // ends, its help's lines each on a line of its own.
    const std::map<HelpSection, std::string> headings = {{HelpSection::Report, "\nReport options:\n"},
                                                         {HelpSection::Periods, "\nPeriods:\n"},
                                                         {HelpSection::Common, "\nCommon options:\n"}};
    for (const OptionDefinition& option : OptionDefinitions()) {
        SCOPED_TRACE(option.Long);
        // A section missing from the map makes at() throw, which fails the test until its heading
        // is added above.
        const std::size_t heading = help.find(headings.at(option.Section));
        ASSERT_NE(heading, std::string::npos);
        // A blank line closes a section. For a section with none after it, end is npos, the
        // largest value, and the comparison with it below still works.
        const std::size_t end = help.find("\n\n", heading + 1);
        // Rebuilds the left column from the definition: two spaces, the short name if there is
        // one, the long name, then the value's name unless it is a flag. For output this gives "
        // -o, --output FILE".
        std::string names = "\n  ";
        if (option.Short != 0) names += std::string("-") + option.Short + ", ";
        names += std::string("--") + option.Long;
        if (option.Value != nullptr) names += std::string(" ") + option.Value;
        // The two spaces after the names are the least gap the help leaves, and they keep a name
        // from matching the start of a longer one.
        const std::size_t at = help.find(names + "  ", heading);
        // Fails both for a line found only in a later section and for one not found at all, since
        // npos is not less than any end.
        ASSERT_LT(at, end) << "no line for it in its section";
        std::string lines;
        for (const char c : std::string(option.Help)) {
            // Further lines start at column 22, where the text after "  --view VIEW" begins as
            // well.
            lines += c == '\n' ? "\n" + std::string(22, ' ') : std::string(1, c);
        }
        // Skips the gap instead of counting to column 22, because wide names push the first line
        // further: after "  --input-encoding ENC" the text starts at column 24.
        const std::size_t text = help.find_first_not_of(' ', at + names.size());
        // The one extra character must be a line break, which shows that the help text ends there
        // and nothing follows it on the line.
        EXPECT_EQ(help.substr(text, lines.size() + 1), lines + "\n");
    }
}

// A value is read wherever it stands: its message is written in the
// --encoding given after it too, and --help and --version answer whatever
// the values.
TEST(CommandLine, AWrongValueIsToldInTheEncodingGivenAndHelpAnswersFirst) {
    // One text serves both encodings: the message is compared before it is encoded, and the
    // encoding to write it in is checked apart.
    const std::string unknownView = "Unknown view 'вид': use full, brief, names, columns, csv, json or xlsx.";
    const struct {
        QStringList arguments;
        // Empty where a UsageError is expected. The message and encoding are looked at only when
        // one is thrown, so they are mere fillers in the --help and --version cases.
        std::optional<Action> action;
        std::string message;
        kkm::cli::OutputEncoding encoding;
    } cases[] = {
        {{QStringLiteral("--view"), QStringLiteral("вид"), QStringLiteral("--encoding"), QStringLiteral("cp1251"),
          QStringLiteral("r.txt")},
         std::nullopt, unknownView, kkm::cli::OutputEncoding::Cp1251},
        {{QStringLiteral("--encoding"), QStringLiteral("cp1251"), QStringLiteral("--view"), QStringLiteral("вид"),
          QStringLiteral("r.txt")},
         std::nullopt, unknownView, kkm::cli::OutputEncoding::Cp1251},
        {{QStringLiteral("--view"), QStringLiteral("вид"), QStringLiteral("r.txt")},
         std::nullopt, unknownView, kkm::cli::OutputEncoding::Utf8},
        {{QStringLiteral("--view"), QStringLiteral("wide"), QStringLiteral("--help")}, Action::Help, "",
         kkm::cli::OutputEncoding::Utf8},
        {{QStringLiteral("--encoding"), QStringLiteral("koi8-r"), QStringLiteral("-v")}, Action::Version, "",
         kkm::cli::OutputEncoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        try {
            const Command command = ParseCommandLine(QStringList{QStringLiteral("kkm-report")} + c.arguments);
            // If a wrong value is accepted, the expected action is empty and differs from any
            // action parsed, so the missing error is reported here.
            EXPECT_EQ(std::optional<Action>(command.What), c.action);
        } catch (const UsageError& e) {
            // An error where --help or --version should have answered fails here, with its message
            // shown.
            EXPECT_FALSE(c.action.has_value()) << e.Message().toStdString();
            EXPECT_EQ(e.Message().toStdString(), c.message);
            EXPECT_EQ(e.Encoding(), c.encoding);
        }
    }
}

}  // namespace
