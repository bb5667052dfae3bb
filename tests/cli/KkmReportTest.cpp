// kkm-report run as a separate process, as a script would run it: the
// bytes on stdout and stderr and the exit status are what is checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251Codec.h"
#include "Error.h"
#include "KkmReportProcess.h"
#include "SystemText.h"
#include "ReportCheck.h"
#include "TestText.h"
#include "Utf16Text.h"
#include "UnderWine.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

const QString Binary = QStringLiteral(KKM_REPORT_BIN);
const QString Examples = QStringLiteral(KKM_EXAMPLES_DIR);
const QString Sample = Examples + QStringLiteral("/sample-report.txt");

// Locales as the environment names them. Qt reads them from LC_ALL itself,
// so they need not be installed on the machine.
const QString PlainLocale = QStringLiteral("C.UTF-8");  // mark ".", short date "d MMM yyyy"
const QString RussianLocale = QStringLiteral("ru_RU.UTF-8");  // mark ",", short date "dd.MM.yyyy"
const QString AmericanLocale = QStringLiteral("en_US.UTF-8");  // mark ".", short date "M/d/yy"

using kkm::test::KkmReport;
using kkm::test::Result;

std::string ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// Windows-1251 bytes of a UTF-8 text.
// What the system says of a missing file, as kkm-report's messages give it.
const std::string Missing = kkm::test::MissingFileReason().toStdString();

std::string Cp1251(const std::string& utf8) { return kkm::ToCp1251(QString::fromStdString(utf8)); }

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

QString Describe(const QStringList& arguments) { return arguments.join(u' '); }

class KkmReportTest : public ::testing::Test {
protected:
    // A source report with the given UTF-8 text, written in Windows-1251.
    QString Source(const QString& name, const std::string& utf8) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = Cp1251(utf8);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }

    QTemporaryDir dir_;
};

// The worked example of a two-month report; its expected outputs are for
// the decimal mark ",".
const QString WorkedExample = QString::fromStdString(kkm::test::FixturePath(kkm::test::worked::Source));

std::string WorkedExpected(const char* view) {
    return ReadBytes(QString::fromStdString(kkm::test::FixturePath("worked-example/" + std::string(view) + ".txt")));
}

// The bundled sample and the worked example, each view in both output
// encodings, against their expected files (for the decimal mark ",").
TEST(ExpectedFiles, EveryViewInBothEncodingsMatches) {
    const QString workedExpected =
        QString::fromStdString(kkm::test::FixturePath("worked-example"));
    const std::pair<QString, QString> reports[] = {
        {Sample, Examples + QStringLiteral("/expected")},
        {WorkedExample, workedExpected},
    };
    struct Case {
        QStringList arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "full.txt"},
        {{QStringLiteral("--view"), QStringLiteral("full")}, "full.txt"},
        {{QStringLiteral("--view"), QStringLiteral("brief")}, "brief.txt"},
        {{QStringLiteral("--view"), QStringLiteral("names")}, "names.txt"},
        {{QStringLiteral("--view"), QStringLiteral("columns")}, "columns.txt"},
        {{QStringLiteral("--totals")}, "totals.txt"},
        {{QStringLiteral("--view"), QStringLiteral("csv")}, "csv.txt"},
        {{QStringLiteral("--view"), QStringLiteral("json")}, "json.txt"},
    };
    for (const auto& [report, folder] : reports) {
        for (const Case& c : cases) {
            const std::string expected = ReadBytes(folder + u'/' + QLatin1String(c.expected));
            ASSERT_FALSE(expected.empty()) << c.expected;
            const QStringList common = c.arguments + QStringList{QStringLiteral("--decimal-mark"), QStringLiteral(",")};
            const std::string what = report.toStdString() + " " + c.expected;

            const Result utf8 = KkmReport(common + QStringList{report});
            EXPECT_EQ(utf8.ExitCode, 0) << what;
            EXPECT_EQ(utf8.Out, expected) << what;
            EXPECT_EQ(utf8.Err, "") << what;

            const Result cp1251 =
                KkmReport(common + QStringList{QStringLiteral("--encoding"), QStringLiteral("cp1251"), report});
            EXPECT_EQ(cp1251.ExitCode, 0) << what;
            EXPECT_EQ(cp1251.Out, Cp1251(expected)) << what;
            EXPECT_EQ(cp1251.Err, "") << what;
        }
    }
}

// The sums are written with a point under any decimal mark: every view
// made of the month sums and the grand totals gives the expected file's
// bytes with ";" or "/" as with "," (only the full view's running totals
// carry the mark).
TEST(ExpectedFiles, SumsAreTheSameUnderAnyDecimalMark) {
    const QString expected = Examples + QStringLiteral("/expected/");
    for (const char* mark : {";", "/"}) {
        for (const char* view : {"totals", "csv", "json", "brief", "names", "columns"}) {
            const QStringList output = std::string_view(view) == "totals"
                                           ? QStringList{QStringLiteral("--totals")}
                                           : QStringList{QStringLiteral("--view"), QLatin1String(view)};
            const Result result =
                KkmReport(output + QStringList{QStringLiteral("--decimal-mark"), QLatin1String(mark), Sample});
            EXPECT_EQ(result.ExitCode, 0) << mark << " " << view << ": " << result.Err;
            EXPECT_EQ(result.Out, ReadBytes(expected + QLatin1String(view) + QStringLiteral(".txt")))
                << mark << " " << view;
        }
    }
}

// A source without any record line (an empty export, a picture, a file of
// another kind) is an error in every view: nothing is printed, and each such
// source is named, alone or among others.
TEST_F(KkmReportTest, ASourceWithoutAnyRecordIsAnError) {
    const QString empty = Source(QStringLiteral("empty.txt"), "");
    const QString good = Source(QStringLiteral("good.txt"), "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.02.2008\n");
    const QString picture = dir_.filePath(QStringLiteral("picture.png"));
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01\xFF\xD8", 23));
    }
    const std::string message = kkm::WithFullStop(kkm::ReportCheck::NoRecordMessage());
    const auto named = [&](const std::string& name) { return "kkm-report: " + name + ": " + message + "\n"; };
    const QStringList views[] = {{}, {QStringLiteral("--totals")}, {QStringLiteral("--view"), QStringLiteral("csv")},
                                 {QStringLiteral("--view"), QStringLiteral("brief")},
                                 {QStringLiteral("--view"), QStringLiteral("json")}};
    for (const QStringList& view : views) {
        struct Case {
            QStringList files;
            QByteArray input;
            std::string err;
        };
        const Case cases[] = {
            {{empty}, {}, named(empty.toStdString())},
            {{picture}, {}, named(picture.toStdString())},
            {{QStringLiteral("-")}, {}, named("(standard input)")},
            // One empty export among a night's files, and a pipe that
            // brought nothing.
            {{good, empty, good}, {}, named(empty.toStdString())},
            {{empty, good, QStringLiteral("-"), picture}, "no report\n",
             named(empty.toStdString()) + named("(standard input)") + named(picture.toStdString())},
        };
        for (const Case& c : cases) {
            const QStringList arguments = view + c.files;
            const Result result = KkmReport(arguments, PlainLocale, {}, c.input);
            EXPECT_EQ(result.ExitCode, 1) << Describe(arguments).toStdString();
            EXPECT_EQ(result.Out, "") << Describe(arguments).toStdString();
            EXPECT_EQ(result.Err, c.err) << Describe(arguments).toStdString();
        }
    }
    EXPECT_EQ(KkmReport({QStringLiteral("--totals"), good, good}).Out, "2.00\n0.00\n");
}

TEST_F(KkmReportTest, DecimalMarkComesFromTheLocaleUnlessGiven) {
    KKM_SKIP_UNDER_WINE("Wine gives a program no locale of its own through LC_ALL");
    const QString source = Source(QStringLiteral("mark.txt"),
                                  "Итог продаж: 1234,5\nИтог возвратов продаж: 0.25\nДата: 01.02.2008\n");
    struct Case {
        QString locale;
        QStringList option;
        const char* salesLine;
        const char* returnsLine;
    };
    const Case cases[] = {
        {RussianLocale, {}, "1234,5      / продаж: 1234,5", "0.25     / возвратов: 0,25"},
        {PlainLocale, {}, "1234,5      / продаж: 1234.5", "0.25     / возвратов: 0.25"},
        {PlainLocale, {QStringLiteral("--decimal-mark"), QStringLiteral(",")}, "1234,5      / продаж: 1234,5",
         "0.25     / возвратов: 0,25"},
        {RussianLocale, {QStringLiteral("--decimal-mark=.")}, "1234,5      / продаж: 1234.5",
         "0.25     / возвратов: 0.25"},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(c.option + QStringList{source}, c.locale);
        EXPECT_EQ(result.ExitCode, 0);
        // Lines 2 and 3 of the full report are the running lines.
        const std::string expected = std::string("01.02.2008\n") + c.salesLine + '\n' + c.returnsLine + '\n';
        EXPECT_EQ(result.Out.substr(0, expected.size()), expected)
            << c.locale.toStdString() << ' ' << Describe(c.option).toStdString();
        // The totals always have a point.
        EXPECT_EQ(KkmReport(c.option + QStringList{QStringLiteral("--totals"), source}, c.locale).Out,
                  "1234.50\n0.25\n");
    }
}

TEST(Periods, ListsTheChosenKindsInTheirFixedOrder) {
    const QStringList dotted{QStringLiteral("--date-format"), QStringLiteral("dd.MM.yyyy")};
    const QString from = QStringLiteral("2008-02-10");
    const QString to = QStringLiteral("2008-05-20");
    const std::vector<std::string> years{"10.02.2008 - 31.12.2008"};
    const std::vector<std::string> quarters{"10.02.2008 - 31.03.2008", "01.04.2008 - 20.05.2008"};
    const std::vector<std::string> months{"10.02.2008 - 29.02.2008", "01.03.2008 - 31.03.2008",
                                          "01.04.2008 - 30.04.2008", "01.05.2008 - 20.05.2008"};
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return Lines(all);
    };
    struct Case {
        QStringList kinds;
        std::string expected;
    };
    const Case cases[] = {
        {{}, join({years, quarters, months})},
        {{QStringLiteral("--years"), QStringLiteral("--quarters"), QStringLiteral("--months")},
         join({years, quarters, months})},
        {{QStringLiteral("--months")}, join({months})},
        {{QStringLiteral("--quarters"), QStringLiteral("--years")}, join({years, quarters})},
        {{QStringLiteral("--months"), QStringLiteral("--years")}, join({years, months})},
    };
    for (const Case& c : cases) {
        const QStringList arguments = QStringList{QStringLiteral("periods")} + c.kinds + dotted + QStringList{from, to};
        const Result result = KkmReport(arguments);
        EXPECT_EQ(result.ExitCode, 0) << Describe(arguments).toStdString();
        EXPECT_EQ(result.Out, c.expected) << Describe(arguments).toStdString();
        EXPECT_EQ(result.Err, "");
    }
}

TEST(Periods, DatesAreWrittenInTheLocalesShortFormatOrTheGivenOne) {
    KKM_SKIP_UNDER_WINE("Wine gives a program no locale of its own through LC_ALL");
    const QStringList range{QStringLiteral("2008-12-05"), QStringLiteral("2009-01-20")};
    const QString years = QStringLiteral("--years");
    struct Case {
        QString locale;
        QStringList options;
        std::string expected;  // UTF-8
    };
    const Case cases[] = {
        {RussianLocale, {years}, "05.12.2008 - 31.12.2008\n01.01.2009 - 20.01.2009\n"},
        {AmericanLocale, {years}, "12/5/08 - 12/31/08\n1/1/09 - 1/20/09\n"},
        {RussianLocale, {years, QStringLiteral("--date-format"), QStringLiteral("yyyy-MM-dd")},
         "2008-12-05 - 2008-12-31\n2009-01-01 - 2009-01-20\n"},
        // Month names in the locale's language.
        {RussianLocale, {years, QStringLiteral("--date-format"), QStringLiteral("d MMMM yyyy")},
         "5 декабря 2008 - 31 декабря 2008\n1 января 2009 - 20 января 2009\n"},
    };
    for (const Case& c : cases) {
        const QStringList arguments = QStringList{QStringLiteral("periods")} + c.options + range;
        EXPECT_EQ(KkmReport(arguments, c.locale).Out, c.expected) << Describe(arguments).toStdString();
        const QStringList inCp1251 = arguments + QStringList{QStringLiteral("--encoding"), QStringLiteral("cp1251")};
        EXPECT_EQ(KkmReport(inCp1251, c.locale).Out, Cp1251(c.expected)) << Describe(inCp1251).toStdString();
    }
}

TEST_F(KkmReportTest, ErrorsGiveOneLineOnStderrAndNothingOnStdout) {
    // A blank before "Дата:" shifts the date: its year text is "2.20".
    const QString shifted = Source(QStringLiteral("shifted.txt"),
                                   "Итог продаж: 1\r\nИтог возвратов продаж: 0\r\n\r\n Дата: 01.02.2008\r\n");
    // The second record's month is not a number.
    const QString badMonth = Source(QStringLiteral("отчет.txt"),
                                    "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.01.2008\n"
                                    "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.фв.2008\n");
    // A running line that begins with "М" survives the brief view and stops
    // the month naming, which knows the file but no source line.
    const QString unnamed = Source(QStringLiteral("unnamed.txt"),
                                   "Итог продаж: Много\nИтог возвратов продаж: 0\nДата: 01.02.2008\n");
    const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
    const QString cp1251 = QStringLiteral("--encoding=cp1251");

    struct Case {
        QStringList arguments;
        std::string err;  // exact
    };
    const Case cases[] = {
        {{shifted}, "kkm-report: " + shifted.toStdString() + ":4: '2.20' is not a valid integer value.\n"},
        {{QStringLiteral("--totals"), shifted},
         "kkm-report: " + shifted.toStdString() + ":4: '2.20' is not a valid integer value.\n"},
        {{QStringLiteral("--view"), QStringLiteral("columns"), badMonth},
         "kkm-report: " + badMonth.toStdString() + ":6: 'фв' is not a valid integer value.\n"},
        {{cp1251, badMonth}, Cp1251("kkm-report: " + badMonth.toStdString() + ":6: 'фв' is not a valid integer value.\n")},
        {{QStringLiteral("--view"), QStringLiteral("names"), unnamed},
         "kkm-report: " + unnamed.toStdString() + ": '  ' is not a valid integer value.\n"},
        {{QStringLiteral("--view"), QStringLiteral("columns"), unnamed},
         "kkm-report: " + unnamed.toStdString() + ": '  ' is not a valid integer value.\n"},
        {{missing}, "kkm-report: Cannot open file \"" + missing.toStdString() + "\". " + Missing + ".\n"},
        {{dir_.path()}, "kkm-report: Cannot open file \"" + dir_.path().toStdString() + "\". Is a directory.\n"},
        // The message that ends in "." gets no second one.
        {{QStringLiteral("periods"), QStringLiteral("1999-12-31"), QStringLiteral("2008-03-13")},
         "kkm-report: Программа работает только с датой больше 1999 г.\n"},
        {{QStringLiteral("periods"), QStringLiteral("2008-03-14"), QStringLiteral("2008-03-13")},
         "kkm-report: Стартовая дата больше конечной.\n"},
        {{QStringLiteral("periods"), cp1251, QStringLiteral("2008-03-14"), QStringLiteral("2008-03-13")},
         Cp1251("kkm-report: Стартовая дата больше конечной.\n")},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(c.arguments);
        EXPECT_EQ(result.ExitCode, 1) << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Out, "") << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Err, c.err) << Describe(c.arguments).toStdString();
    }
}

std::string MarkRefused(const std::string& mark) {
    return "--decimal-mark takes one punctuation character of Windows-1251 (such as . or ,), not '" + mark + "'.";
}

TEST_F(KkmReportTest, UsageErrorsExitWith2AndAHint) {
    // Nothing here may reach the file: a usage error is found first.
    const QString file = dir_.filePath(QStringLiteral("not-there.txt"));
    const QString periods = QStringLiteral("periods");
    const QString start = QStringLiteral("2008-01-01");
    const QString end = QStringLiteral("2008-12-31");
    struct Case {
        QStringList arguments;
        std::string firstLine;
    };
    const Case cases[] = {
        {{}, "No report file given (use - for standard input)."},
        {{QStringLiteral("--bogus"), file}, "Unknown option 'bogus'."},
        {{QStringLiteral("--view"), QStringLiteral("wide"), file},
         "Unknown view 'wide': use full, brief, names, columns, csv, json or xlsx."},
        {{file, QStringLiteral("--view")}, "Missing value after '--view'."},
        {{QStringLiteral("--totals"), QStringLiteral("--view"), QStringLiteral("brief"), file},
         "--totals and --view exclude each other."},
        {{QStringLiteral("--encoding"), QStringLiteral("koi8-r"), file},
         "Unknown encoding 'koi8-r': use utf-8 or cp1251."},
        {{QStringLiteral("--input-encoding"), QStringLiteral("latin1"), file},
         "Unknown input encoding 'latin1': use auto, cp1251 or utf-8."},
        // A decimal mark is one punctuation character of Windows-1251: no
        // digit, letter, blank or control character, nothing Windows-1251
        // lacks, not two.
        {{QStringLiteral("--decimal-mark"), QStringLiteral(",."), file}, MarkRefused(",.")},
        {{QStringLiteral("--decimal-mark="), file}, MarkRefused("")},
        {{QStringLiteral("--decimal-mark"), QStringLiteral("٫"), file}, MarkRefused("٫")},
        {{QStringLiteral("--decimal-mark"), QStringLiteral("5"), file}, MarkRefused("5")},
        {{QStringLiteral("--decimal-mark"), QStringLiteral("x"), file}, MarkRefused("x")},
        {{QStringLiteral("--decimal-mark"), QStringLiteral("д"), file}, MarkRefused("д")},
        {{QStringLiteral("--decimal-mark"), QStringLiteral(" "), file}, MarkRefused(" ")},
        {{QStringLiteral("--decimal-mark"), QStringLiteral("\t"), file}, MarkRefused("\t")},
        {{QStringLiteral("check")}, "No report file given (use - for standard input)."},
        {{QStringLiteral("check"), QStringLiteral("--view"), QStringLiteral("brief"), file},
         "--view is not an option of check."},
        {{QStringLiteral("check"), QStringLiteral("--totals"), file}, "--totals is not an option of check."},
        {{QStringLiteral("--months"), file}, "--months belongs to the periods command."},
        {{QStringLiteral("--date-format"), QStringLiteral("dd.MM.yyyy"), file},
         "--date-format belongs to the periods command."},
        {{periods, start}, "periods takes two dates, START and END."},
        {{periods, start, end, end}, "periods takes two dates, START and END."},
        {{periods, QStringLiteral("2008-13-01"), end}, "'2008-13-01' is not a date of the form YYYY-MM-DD."},
        {{periods, start, QStringLiteral("2009-02-29")}, "'2009-02-29' is not a date of the form YYYY-MM-DD."},
        {{periods, QStringLiteral("1.1.2008"), end}, "'1.1.2008' is not a date of the form YYYY-MM-DD."},
        {{periods, QStringLiteral("--view"), QStringLiteral("brief"), start, end},
         "--view is not an option of periods."},
        {{periods, QStringLiteral("--decimal-mark"), QStringLiteral(","), start, end},
         "--decimal-mark is not an option of periods."},
        {{periods, QStringLiteral("--totals"), start, end}, "--totals is not an option of periods."},
        {{periods, QStringLiteral("--input-encoding"), QStringLiteral("utf-8"), start, end},
         "--input-encoding is not an option of periods."},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(c.arguments);
        EXPECT_EQ(result.ExitCode, 2) << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Out, "") << Describe(c.arguments).toStdString();
        const std::string head = "kkm-report: " + c.firstLine + "\nUsage: kkm-report ";
        EXPECT_EQ(result.Err.substr(0, head.size()), head) << Describe(c.arguments).toStdString();
        EXPECT_NE(result.Err.find("kkm-report --help"), std::string::npos) << Describe(c.arguments).toStdString();
    }
}

TEST(HelpAndVersion, GoToStdoutWithStatus0) {
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Result help = KkmReport({option});
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_EQ(help.Err, "");
        EXPECT_EQ(help.Out.rfind("Usage: kkm-report [--view VIEW]", 0), 0u) << help.Out;
        for (const char* name : {"--view", "--totals", "--decimal-mark", "--encoding", "periods", "--years",
                                 "--quarters", "--months", "--date-format", "--version", "Exit status", "csv",
                                 "json", "standard input", "--view csv -", "--view json"}) {
            EXPECT_NE(help.Out.find(name), std::string::npos) << name;
        }
    }
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Result version = KkmReport({option});
        EXPECT_EQ(version.ExitCode, 0);
        EXPECT_EQ(version.Out, "kkm-report " KKM_VERSION "\n");
        EXPECT_EQ(version.Err, "");
    }
}

// ---- Standard input and several files -------------------------------------

TEST(StandardInput, IsReadLikeAFile) {
    const QByteArray source = QByteArray::fromStdString(ReadBytes(WorkedExample));
    const QStringList mark{QStringLiteral("--decimal-mark"), QStringLiteral(",")};
    for (const QStringList& view : {QStringList{}, QStringList{QStringLiteral("--view"), QStringLiteral("columns")},
                                    QStringList{QStringLiteral("--view"), QStringLiteral("json")},
                                    QStringList{QStringLiteral("--totals")}}) {
        const Result piped = KkmReport(view + mark + QStringList{QStringLiteral("-")}, PlainLocale, {}, source);
        EXPECT_EQ(piped.ExitCode, 0) << Describe(view).toStdString();
        EXPECT_EQ(piped.Out, KkmReport(view + mark + QStringList{WorkedExample}).Out) << Describe(view).toStdString();
        EXPECT_EQ(piped.Err, "");
    }
}

// The lines of several files form one report, file after file; the end of a
// file always ends its last line.
TEST_F(KkmReportTest, SeveralFilesAreOneReportFileAfterFile) {
    // The worked example cut after its seventh line, which has no line break:
    // together the two files are the example again.
    const std::string example = ReadBytes(WorkedExample);
    const std::size_t cut = example.find(Cp1251("Дата: 31.01.2008")) + Cp1251("Дата: 31.01.2008").size();
    const QString january = dir_.filePath(QStringLiteral("january.txt"));
    const QString february = dir_.filePath(QStringLiteral("february.txt"));
    for (const auto& [path, bytes] : {std::pair{january, example.substr(0, cut)}, std::pair{february, example.substr(cut)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const QStringList mark{QStringLiteral("--decimal-mark"), QStringLiteral(",")};
    EXPECT_EQ(KkmReport(mark + QStringList{january, february}).Out, WorkedExpected("full"));
    EXPECT_EQ(KkmReport(mark + QStringList{QStringLiteral("--view"), QStringLiteral("csv"), january, february}).Out,
              WorkedExpected("csv"));

    // A last line without a break does not run into the next file's first
    // line: two totals, not one of 57.
    const QString five = Source(QStringLiteral("five.txt"), "Итог продаж: 5");
    const QString seven = Source(QStringLiteral("seven.txt"), "Итог продаж: 7\n");
    EXPECT_EQ(KkmReport({QStringLiteral("--totals"), five, seven}).Out, "12.00\n0.00\n");
    // The same file twice, and standard input between files.
    EXPECT_EQ(KkmReport({QStringLiteral("--totals"), five, QStringLiteral("-"), five}, PlainLocale, {},
                        QByteArray::fromStdString(Cp1251("Итог продаж: 1")))
                  .Out,
              "11.00\n0.00\n");
}

// Errors name the file and the line within it; a CR that ends one file and
// an LF that begins the next are two line ends, so the LF's empty line is
// the next file's first.
TEST_F(KkmReportTest, ErrorsNameTheFileAndTheLineWithinIt) {
    const QString first = Source(QStringLiteral("first.txt"), "Итог продаж: 1\nИтог возвратов продаж: 0\r");
    const QString second =
        Source(QStringLiteral("second.txt"), "\nИтог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.фв.2008\n");
    const QString missing = dir_.filePath(QStringLiteral("missing.txt"));
    // A running line that begins with "М" stops the naming: it came from the
    // second file.
    const QString unnamed = Source(QStringLiteral("unnamed.txt"), "Итог продаж: Мешок 5\nИтог возвратов продаж: 0\n");
    const QByteArray piped = QByteArray::fromStdString(
        Cp1251("Итог продаж: 1\r\nИтог возвратов продаж: 0\r\nДата: 01.01.2008\r\n\r\nДата: 1.1.2008\r\n"));
    const QString names = QStringLiteral("--view=names");

    struct Case {
        QStringList arguments;
        QByteArray input;
        std::string err;
    };
    const Case cases[] = {
        {{first, second}, {}, "kkm-report: " + second.toStdString() + ":4: 'фв' is not a valid integer value.\n"},
        {{QStringLiteral("--totals"), QStringLiteral("-")}, piped,
         "kkm-report: (standard input):5: '.2' is not a valid integer value.\n"},
        {{first, QStringLiteral("-"), second}, piped,
         "kkm-report: (standard input):5: '.2' is not a valid integer value.\n"},
        // A file that cannot be opened stops the run before anything is read.
        {{second, missing}, {}, "kkm-report: Cannot open file \"" + missing.toStdString() + "\". " + Missing + ".\n"},
        {{first, dir_.path()}, {}, "kkm-report: Cannot open file \"" + dir_.path().toStdString() + "\". Is a directory.\n"},
        {{names, first, unnamed}, {}, "kkm-report: " + unnamed.toStdString() + ": '5 ' is not a valid integer value.\n"},
        {{names, QStringLiteral("-"), first}, QByteArray::fromStdString(Cp1251("Итог продаж: Мешок 5\n")),
         "kkm-report: (standard input): '5 ' is not a valid integer value.\n"},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(c.arguments, PlainLocale, {}, c.input);
        EXPECT_EQ(result.ExitCode, 1) << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Out, "") << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Err, c.err) << Describe(c.arguments).toStdString();
    }
}

#ifdef Q_OS_LINUX
// A file is opened by the bytes of its name, whatever they are: here
// "отчет.txt" in Windows-1251, as an archive made on Windows unpacks it. The
// shell passes the name's bytes as they are.
TEST_F(KkmReportTest, FileNamesNeedNotBeUtf8) {
    const std::string name = Cp1251("отчет.txt");
    const std::string path = dir_.path().toStdString() + "/" + name;
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string source = Cp1251("Итог продаж: 5\n");
        std::fwrite(source.data(), 1, source.size(), file);
        std::fclose(file);
    }
    const auto run = [&](const char* file) {
        const QString script = QStringLiteral("exec \"$0\" --totals \"$1/$(printf '%1')\"").arg(QLatin1String(file));
        return KkmReport({QStringLiteral("-c"), script, Binary, dir_.path()}, PlainLocale, {}, {},
                         QStringLiteral("/bin/sh"));
    };
    const Result found = run("\\356\\362\\367\\345\\362.txt");
    EXPECT_EQ(found.ExitCode, 0) << found.Err;
    EXPECT_EQ(found.Out, "5.00\n0.00\n");

    // A message shows a name that is not UTF-8 decoded as Windows-1251.
    const Result missing = run("\\356\\362\\367\\345\\362-2.txt");
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Err, "kkm-report: Cannot open file \"" + dir_.path().toStdString() +
                               "/отчет-2.txt\". No such file or directory.\n");
    std::remove(path.c_str());  // a name the temporary folder cannot decode to remove it
}

// A long source whose reads fail after its first 1000 bytes: the failure
// is injected by a library that makes every read fail from there on.
class FailingReadRun {
public:
    // `fault` is the library's variable: KKM_FAIL_READ_AFTER to make the
    // reads fail, KKM_TRUNCATE_AFTER to cut the file after 1000 bytes.
    FailingReadRun(const QString& source, const QStringList& arguments,
                   const QString& fault = QStringLiteral("KKM_FAIL_READ_AFTER"), const QString& standardInput = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), PlainLocale);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KKM_FAILING_READ_LIB));
        environment.insert(fault, QStringLiteral("1000"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        process.setProcessEnvironment(environment);
        if (!standardInput.isEmpty()) process.setStandardInputFile(standardInput);
        process.start(Binary, QStringList(arguments) << source);
    }
    static std::string LongSource() {
        std::string text;
        for (int i = 0; i < 5000; ++i) text += "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.01.2008\n";
        return text;
    }

    QProcess process;
};

// A read that fails in the middle of a source stops the run: the message
// names the file, and nothing is printed. The failure is injected by a
// library that makes every read fail after the first bytes.
TEST_F(KkmReportTest, AReadThatFailsStopsTheRun) {
    const QString source = Source(QStringLiteral("long.txt"), FailingReadRun::LongSource());
    FailingReadRun run(source, {QStringLiteral("--view"), QStringLiteral("brief")});
    QProcess& process = run.process;
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "kkm-report: Cannot read file \"" + source.toStdString() + "\". Input/output error.\n");
}

// A source cut short by another program while it is read: no output gives
// sums of a file that never was. Every kind of run stops with the one
// message, prints nothing and leaves an output file as it was, with nothing
// beside it; standard input redirected from the file is held to it too.
TEST_F(KkmReportTest, ASourceChangedWhileReadStopsTheRun) {
    struct Case {
        const char* name;
        QStringList arguments;  // before the source
        bool fromStandardInput;
        int status;
    };
    const Case cases[] = {
        {"totals", {QStringLiteral("--totals")}, false, 1},
        {"full-view", {QStringLiteral("--view"), QStringLiteral("full")}, false, 1},
        {"csv", {QStringLiteral("--view"), QStringLiteral("csv")}, false, 1},
        {"workbook-file", {QStringLiteral("--view"), QStringLiteral("xlsx"), QStringLiteral("-o")}, false, 1},
        {"check", {QStringLiteral("check")}, false, 2},
        {"standard-input", {QStringLiteral("--totals")}, true, 1},
    };
    for (const Case& c : cases) {
        const QString source = Source(QStringLiteral("long.txt"), FailingReadRun::LongSource());
        const QString output = dir_.filePath(QStringLiteral("old.xlsx"));
        const std::string oldBytes = "the old workbook";
        {
            QFile old(output);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(oldBytes.data(), static_cast<qint64>(oldBytes.size()));
        }
        QStringList arguments = c.arguments;
        if (arguments.endsWith(QStringLiteral("-o"))) arguments << output;
        std::unique_ptr<FailingReadRun> run;
        if (c.fromStandardInput) {
            run = std::make_unique<FailingReadRun>(QStringLiteral("-"), arguments, QStringLiteral("KKM_TRUNCATE_AFTER"),
                                                   source);
        } else {
            run = std::make_unique<FailingReadRun>(source, arguments, QStringLiteral("KKM_TRUNCATE_AFTER"));
        }
        QProcess& process = run->process;
        ASSERT_TRUE(process.waitForFinished(60000)) << c.name;
        const std::string shown = c.fromStandardInput ? "(standard input)" : source.toStdString();
        EXPECT_EQ(process.exitCode(), c.status) << c.name;
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), "") << c.name;
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "kkm-report: Cannot read file \"" + shown + "\". The file changed while it was read.\n")
            << c.name;
        EXPECT_EQ(ReadBytes(output), oldBytes) << c.name;
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({QStringLiteral("long.txt"), QStringLiteral("old.xlsx")}))
            << c.name;
    }
}

// A standard stream closed when the program starts is no file to write in
// or read from: output meant for standard output fails with the system's
// text for a closed descriptor and nothing is written anywhere (Qt's first
// file would otherwise have taken its number); "-" from a closed standard
// input the same; a closed standard error loses the message alone.
TEST_F(KkmReportTest, ClosedStandardStreams) {
    const QString source = Source(QStringLiteral("s.txt"), "Итог продаж: 5\nИтог возвратов продаж: 0\nДата: 01.01.2008\n");
    const QString written = dir_.filePath(QStringLiteral("out.txt"));
    struct Case {
        const char* name;
        QString script;  // $0 the program, $1 the source, $2 an output file
        int status;
        std::string out;
        std::string err;
        std::string file;  // the output file's bytes afterwards
    };
    const Case cases[] = {
        {"output-closed", QStringLiteral("exec \"$0\" --totals \"$1\" >&-"), 1, "",
         "kkm-report: Cannot write the output: Bad file descriptor.\n", "old"},
        {"output-closed-help", QStringLiteral("exec \"$0\" --help >&-"), 1, "",
         "kkm-report: Cannot write the output: Bad file descriptor.\n", "old"},
        {"output-closed-written-to-a-file", QStringLiteral("exec \"$0\" --totals -o \"$2\" \"$1\" >&-"), 0, "", "",
         "5.00\n0.00\n"},
        {"input-closed", QStringLiteral("exec \"$0\" --totals - <&-"), 1, "",
         "kkm-report: Cannot read file \"(standard input)\". Bad file descriptor.\n", "old"},
        {"input-closed-unused", QStringLiteral("exec \"$0\" --totals \"$1\" <&-"), 0, "5.00\n0.00\n", "", "old"},
        {"error-closed", QStringLiteral("exec \"$0\" --totals \"$1.missing\" 2>&-"), 1, "", "", "old"},
        {"error-closed-output-kept", QStringLiteral("exec \"$0\" --totals \"$1\" 2>&-"), 0, "5.00\n0.00\n", "", "old"},
    };
    for (const Case& c : cases) {
        {
            QFile old(written);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("old");
        }
        const Result result = KkmReport({QStringLiteral("-c"), c.script, Binary, source, written}, PlainLocale, {}, {},
                                        QStringLiteral("/bin/sh"));
        EXPECT_EQ(result.ExitCode, c.status) << c.name;
        EXPECT_EQ(result.Out, c.out) << c.name;
        EXPECT_EQ(result.Err, c.err) << c.name;
        EXPECT_EQ(ReadBytes(written), c.file) << c.name;
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({QStringLiteral("out.txt"), QStringLiteral("s.txt")}))
            << c.name;
    }
}

// Thousands of sources under a limit of 64 open files: each is checked
// before the run and open only while it is read, so the run, the workbook's
// own files included, never runs out of descriptors; a missing one named
// last still stops the run before anything is read or written.
TEST_F(KkmReportTest, ThousandsOfSourcesUnderALowLimitOfOpenFiles) {
    constexpr int Count = 5000;
    const QString folder = dir_.filePath(QStringLiteral("many"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string record = Cp1251("Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.01.2008\n");
    for (int k = 0; k < Count; ++k) {
        QFile file(folder + QStringLiteral("/f%1.txt").arg(k, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record.data(), static_cast<qint64>(record.size()));
    }
    const QString workbook = dir_.filePath(QStringLiteral("many.xlsx"));
    struct Case {
        const char* name;
        QString arguments;  // in the shell's words, in the folder of the sources
        int status;
        std::string out;
        std::string err;
        bool workbookMade;
    };
    const Case cases[] = {
        {"totals", QStringLiteral("--totals *.txt"), 0, "5000.00\n0.00\n", "", false},
        {"check", QStringLiteral("check *.txt"), 0, "", "", false},
        {"workbook", QStringLiteral("--view xlsx -o \"$1\" *.txt"), 0, "", "", true},
        {"missing-last", QStringLiteral("--view xlsx -o \"$1\" *.txt missing.txt"), 1, "",
         "kkm-report: Cannot open file \"missing.txt\". No such file or directory.\n", false},
    };
    for (const Case& c : cases) {
        QFile::remove(workbook);
        const QString script = QStringLiteral("ulimit -n 64 && cd \"$2\" && exec \"$0\" %1").arg(c.arguments);
        const Result result = KkmReport({QStringLiteral("-c"), script, Binary, workbook, folder}, PlainLocale, {}, {},
                                        QStringLiteral("/bin/sh"));
        EXPECT_EQ(result.ExitCode, c.status) << c.name;
        EXPECT_EQ(result.Out, c.out) << c.name;
        EXPECT_EQ(result.Err, c.err) << c.name;
        EXPECT_EQ(QFile::exists(workbook), c.workbookMade) << c.name;
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  c.workbookMade ? QStringList({QStringLiteral("many"), QStringLiteral("many.xlsx")})
                                 : QStringList({QStringLiteral("many")}))
            << c.name;
        EXPECT_EQ(QDir(folder).count(), static_cast<unsigned>(Count + 2)) << c.name;  // with . and ..
    }
}

// check's status 1 means findings only: a check stopped part way, by a read
// that fails or by memory run out on a line too long to hold, could not be
// made (status 2), and prints nothing.
TEST_F(KkmReportTest, ACheckStoppedPartWayIsNoFinding) {
    const QString source = Source(QStringLiteral("long.txt"), FailingReadRun::LongSource());
    FailingReadRun run(source, {QStringLiteral("check")});
    QProcess& process = run.process;
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "kkm-report: Cannot read file \"" + source.toStdString() + "\". Input/output error.\n");

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends the program on an allocation that fails rather
    // than throw, and needs more address space than the limit leaves.
    GTEST_SKIP() << "memory run out: not under AddressSanitizer";
#else
    // A line of 256 MB under a limit of 128 MB of address space (twice what
    // the program takes to start): the line cannot be held.
    const Result result = KkmReport(
        {QStringLiteral("-c"),
         QStringLiteral("ulimit -v 131072 && head -c 268435456 /dev/zero | tr '\\0' a | \"$0\" check -"), Binary},
        PlainLocale, {}, {}, QStringLiteral("/bin/sh"));
    EXPECT_EQ(result.ExitCode, 2) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_TRUE(result.Err.starts_with("kkm-report: ")) << result.Err;
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
#endif
}

TEST(Output, AFailedWriteIsAnError) {
    const Result result = KkmReport({Sample}, PlainLocale, QStringLiteral("/dev/full"));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "kkm-report: Cannot write the output: No space left on device.\n");
}
#endif

// -o never replaces a source, whatever the run would write, nor a file the
// user may not write (on Windows a read-only one); each is kept as it was.
// (The other users, the links and the signals: OutputFaultsTest.cpp.)
TEST_F(KkmReportTest, OutputNeverReplacesASourceNorAReadOnlyFile) {
    const QString source = dir_.filePath(QStringLiteral("same.txt"));
    ASSERT_TRUE(QFile::copy(Sample, source));
    const std::string report = ReadBytes(source);
    for (const QStringList& arguments : {QStringList{QStringLiteral("--view"), QStringLiteral("csv"),
                                                     QStringLiteral("-o"), source, source},
                                         QStringList{QStringLiteral("-o"), source, Sample, source}}) {
        SCOPED_TRACE(Describe(arguments).toStdString());
        const Result result = KkmReport(arguments, PlainLocale);
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "kkm-report: -o \"" + source.toStdString() + "\" names one of the sources, \"" +
                                  source.toStdString() + "\": a source is never replaced by the output.\n");
        EXPECT_EQ(ReadBytes(source), report);
    }

    const QString readOnly = dir_.filePath(QStringLiteral("sums.csv"));
    {
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old sums\n");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
#ifndef _WIN32
    if (geteuid() == 0) {
        std::printf("[ SKIPPED  ] the read-only row: root may write a file of mode 0444 (OutputFaultsTest.cpp "
                    "runs it as a user)\n");
        return;
    }
#endif
    const Result result = KkmReport({QStringLiteral("-o"), readOnly, Sample}, PlainLocale);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "kkm-report: Cannot write file \"" + readOnly.toStdString() + "\". " +
                              kkm::test::AccessDeniedReason().toStdString() + ".\n");
    EXPECT_EQ(ReadBytes(readOnly), "old sums\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("same.txt"), QStringLiteral("sums.csv")}));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

// ---- Encodings of the source -------------------------------------------

// The sample saved again by an editor in UTF-8 (with and without a mark) or
// UTF-16 (either byte order): every output is byte for byte that of the
// register's Windows-1251 file, from a file and through a pipe.
TEST_F(KkmReportTest, AReportInUtf8OrUtf16GivesTheOutputsOfItsWindows1251Original) {
    const QString text = kkm::FromCp1251(ReadBytes(Sample));
    const std::pair<const char*, QByteArray> copies[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le", kkm::test::Utf16WithMark(text, true)},
        {"utf-16be", kkm::test::Utf16WithMark(text, false)},
    };
    const QStringList mark{QStringLiteral("--decimal-mark"), QStringLiteral(",")};
    const QStringList outputs[] = {{}, {QStringLiteral("--view"), QStringLiteral("columns")},
                                   {QStringLiteral("--view"), QStringLiteral("json")}, {QStringLiteral("--totals")}};
    for (const auto& [name, bytes] : copies) {
        const QString path = dir_.filePath(QString::fromLatin1(name) + ".txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        for (const QStringList& output : outputs) {
            const std::string what = std::string(name) + " " + Describe(output).toStdString();
            const Result original = KkmReport(mark + output + QStringList{Sample});
            ASSERT_EQ(original.ExitCode, 0) << what;
            EXPECT_EQ(KkmReport(mark + output + QStringList{path}).Out, original.Out) << what;
            EXPECT_EQ(KkmReport(mark + output + QStringList{QStringLiteral("-")}, PlainLocale, {}, bytes).Out,
                      original.Out)
                << what << " (standard input)";
        }
        const Result check = KkmReport({QStringLiteral("check"), path});
        EXPECT_EQ(check.ExitCode, 0) << name << check.Out;
        EXPECT_EQ(check.Out, "") << name;
    }

    // Read as Windows-1251 on request, the UTF-8 copy holds no marker: no
    // report, and check names the markers it holds in UTF-8.
    const QString utf8 = dir_.filePath(QStringLiteral("utf-8.txt"));
    const Result asCp1251 = KkmReport({QStringLiteral("--totals"), QStringLiteral("--input-encoding"),
                                       QStringLiteral("windows-1251"), utf8});
    EXPECT_EQ(asCp1251.ExitCode, 1);
    EXPECT_EQ(asCp1251.Out, "");
    EXPECT_EQ(asCp1251.Err,
              "kkm-report: " + utf8.toStdString() + ": " + kkm::WithFullStop(kkm::ReportCheck::NoRecordMessage()) + "\n");
    const Result checked =
        KkmReport({QStringLiteral("check"), QStringLiteral("--input-encoding"), QStringLiteral("cp1251"), utf8});
    EXPECT_EQ(checked.ExitCode, 1);
    EXPECT_NE(checked.Out.find(": \"Итог продаж:\" written in UTF-8, which is not read as the marker"), std::string::npos)
        << checked.Out;
    EXPECT_TRUE(checked.Out.ends_with(utf8.toStdString() + ": " + kkm::ReportCheck::NoRecordMessage() + "\n"))
        << checked.Out;

    // A source that began as UTF-8 and holds other bytes later stops there.
    const QString broken = Source(QStringLiteral("unused.txt"), "");
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write(QByteArray("Итог продаж: 1\nИтог возвратов продаж: \xC0\n"));
    brokenFile.close();
    const Result stopped = KkmReport({QStringLiteral("--input-encoding"), QStringLiteral("UTF8"), broken});
    EXPECT_EQ(stopped.ExitCode, 1);
    EXPECT_EQ(stopped.Out, "");
    EXPECT_EQ(stopped.Err,
              "kkm-report: " + broken.toStdString() +
                  ":2: Bytes that are not UTF-8 text in a source read as UTF-8 as asked (--input-encoding cp1251 reads it "
                  "as Windows-1251)\n");
}

// ---- check --------------------------------------------------------------

TEST_F(KkmReportTest, CheckNamesTheOddLinesOfTheExampleAndNothingOfTheSample) {
    // Run in the examples folder: a file is named as it was given.
    const Result odd = KkmReport({QStringLiteral("check"), QStringLiteral("odd-report.txt")}, PlainLocale, {}, {},
                                 Binary, Examples);
    EXPECT_EQ(odd.ExitCode, 1);
    EXPECT_EQ(odd.Out, ReadBytes(Examples + QStringLiteral("/expected/check.txt")));
    EXPECT_EQ(odd.Err, "");
    // The findings do not depend on the decimal mark, and come in the
    // output encoding (in the locale's language: MessagesLanguageTest).
    const Result oddRussian = KkmReport({QStringLiteral("check"), QStringLiteral("odd-report.txt")}, RussianLocale, {},
                                        {}, Binary, Examples);
    const Result oddCp1251 = KkmReport({QStringLiteral("check"), QStringLiteral("--decimal-mark"), QStringLiteral(","),
                                        QStringLiteral("--encoding"), QStringLiteral("CP1251"),
                                        QStringLiteral("odd-report.txt")},
                                       RussianLocale, {}, {}, Binary, Examples);
    EXPECT_EQ(oddCp1251.Out, Cp1251(oddRussian.Out));

    for (const QString& clean : {Sample, WorkedExample}) {
        const Result result = KkmReport({QStringLiteral("check"), clean});
        EXPECT_EQ(result.ExitCode, 0) << clean.toStdString();
        EXPECT_EQ(result.Out, "") << clean.toStdString();
        EXPECT_EQ(result.Err, "") << clean.toStdString();
    }
    // Read as one report, the worked example's January follows the
    // sample's February.
    const Result both = KkmReport({QStringLiteral("check"), Sample, WorkedExample});
    EXPECT_EQ(both.ExitCode, 1);
    EXPECT_EQ(both.Out.substr(0, both.Out.find('\n')),
              WorkedExample.toStdString() +
                  ":3: month 01.2008 again after 02.2008: it is summed apart from its earlier records, with a summary "
                  "of its own.");
}

TEST_F(KkmReportTest, CheckReadsTheFilesAsOneReportAndStopsWhereTheReportStops) {
    const QString first = Source(QStringLiteral("first.txt"), "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.02.2008\n");
    const QString empty = Source(QStringLiteral("empty.txt"), "nothing here\n");
    // The month goes back across the files; then a date the report stops at.
    const QString second = Source(QStringLiteral("second.txt"),
                                  "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.01.2008\n"
                                  "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 1.02.2008\nИтог продаж: -1\n");
    const Result result = KkmReport({QStringLiteral("check"), first, QStringLiteral("-"), second}, PlainLocale, {},
                                    QByteArray(Cp1251("Итог продаж: -2\nИтог возвратов продаж: 0\nДата: 01.02.2008\n").c_str()));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out, Lines({
                              "(standard input):1: sales total \"-2\" is read as 2.00: the minus sign is dropped.",
                              second.toStdString() + ":3: month 01.2008 after 02.2008: the months go back.",
                              second.toStdString() +
                                  ":6: the report stops here: '2.' is not a valid integer value.",
                          }));
    EXPECT_EQ(result.Err, "");
    const Result alone = KkmReport({QStringLiteral("check"), empty});
    EXPECT_EQ(alone.ExitCode, 1);
    EXPECT_EQ(alone.Out, empty.toStdString() + ": " + kkm::ReportCheck::NoRecordMessage() + "\n");

    // A file that cannot be opened is an error, named as it was given, and
    // no finding: the check could not be made (status 2).
    const Result missing = KkmReport({QStringLiteral("check"), QStringLiteral("missing.txt")}, PlainLocale, {}, {},
                                     Binary, dir_.path());
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "kkm-report: Cannot open file \"missing.txt\". " + Missing + ".\n");
}

// ---- source encodings ----------------------------------------------------

// Registers print the cashier or the shop first; in Windows-1251 the first
// letters of these lines happen to be valid UTF-8 ("Пё" is "ϸ"). Every one
// is read as the register wrote it, from a file and from a pipe.
const char* const HeaderLines[] = {
    "Пётр Иванов, кассир", "Фёдоров А. А.", "Мёд и чай", "Магазин «Ёлочка», касса №2 — смена 7", "Сёмга—рыба",
};
const char* const HeaderRecords = "Итог продаж: 1500.50\r\nИтог возвратов продаж: 20.25\r\nДата: 30.01.2008\r\n"
                                  "Итог продаж: 99.50\r\nИтог возвратов продаж: 0.75\r\nДата: 15.02.2008\r\n";

TEST_F(KkmReportTest, Windows1251ReportsWhoseFirstLettersLookLikeUtf8AreRead) {
    for (const char* header : HeaderLines) {
        const std::string bytes = kkm::ToCp1251(QString::fromUtf8(header) + QStringLiteral("\r\n") +
                                                QString::fromUtf8(HeaderRecords));
        const QString path = dir_.filePath(QStringLiteral("header.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        const Result totals = KkmReport({QStringLiteral("--totals"), path});
        EXPECT_EQ(totals.ExitCode, 0) << header << totals.Err;
        EXPECT_EQ(totals.Out, "1600.00\n21.00\n") << header;
        const Result piped = KkmReport({QStringLiteral("--view"), QStringLiteral("csv"), QStringLiteral("-")},
                                       PlainLocale, {}, QByteArray::fromStdString(bytes));
        EXPECT_EQ(piped.Out, "year,month,sales,returns\n2008,1,1500.50,20.25\n2008,2,99.50,0.75\n") << header << piped.Err;
        const Result check = KkmReport({QStringLiteral("check"), path});
        EXPECT_EQ(check.ExitCode, 0) << header << check.Out;
    }
}

// A line of stray bytes that begins with "яю" or "юя", the bytes of a UTF-16
// byte-order mark, inside a register's report (or at its start): no UTF-16
// text follows, so the report reads on as Windows-1251 and every record
// counts, 100.00 + 200.00 of sales and 1.00 + 2.00 of returns.
TEST_F(KkmReportTest, StrayBytesThatSpellAUtf16MarkLoseNoRecord) {
    const std::string first = "Итог продаж: 100.00\r\nИтог возвратов продаж: 1.00\r\nДата: 30.01.2008\r\n";
    const std::string second = "Итог продаж: 200.00\r\nИтог возвратов продаж: 2.00\r\nДата: 10.02.2008\r\n";
    for (const char* stray : {"яю\x01\x02 ъъ ЖЖ #7\r\n", "юяяя\r\n"}) {
        for (const std::string& text : {first + stray + second, stray + first + second}) {
            const QString path = Source(QStringLiteral("stray.txt"), text);
            const QByteArray bytes = QByteArray::fromStdString(Cp1251(text));
            const std::string what = Cp1251(text).substr(0, 40);
            for (const QString& source : {path, QStringLiteral("-")}) {
                const Result totals = KkmReport({QStringLiteral("--totals"), source}, PlainLocale, {}, bytes);
                EXPECT_EQ(totals.ExitCode, 0) << what << totals.Err;
                EXPECT_EQ(totals.Out, "300.00\n3.00\n") << what;
                const Result csv =
                    KkmReport({QStringLiteral("--view"), QStringLiteral("csv"), source}, PlainLocale, {}, bytes);
                EXPECT_EQ(csv.Out, "year,month,sales,returns\n2008,1,100.00,1.00\n2008,2,200.00,2.00\n") << what;
            }
            const Result check = KkmReport({QStringLiteral("check"), path});
            EXPECT_EQ(check.ExitCode, 0) << what << check.Out;
            EXPECT_EQ(check.Out, "") << what;
        }
    }
}

// UTF-8 for more than the 64 KiB that decide, then a Windows-1251 line: the
// error says why the source was read as UTF-8 and how to read it otherwise.
TEST_F(KkmReportTest, Utf8ThatTurnsIntoSomethingElseAfter64KiBStopsAndSaysWhy) {
    std::string bytes;
    std::size_t lines = 0;
    while (bytes.size() <= 64 * 1024) {
        bytes += "Итог продаж: 1.00\nИтог возвратов продаж: 0.00\nДата: 30.01.2008\n";
        lines += 3;
    }
    bytes += Cp1251("Итог продаж: 2.00\n");
    const QString path = dir_.filePath(QStringLiteral("turns.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    const std::string why = "Bytes that are not UTF-8 text in a source read as UTF-8, as its first 64 KiB are "
                            "(--input-encoding cp1251 reads it as Windows-1251)";
    for (const QStringList& view : {QStringList{QStringLiteral("--totals")}, QStringList{}}) {
        const Result result = KkmReport(view + QStringList{path});
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "kkm-report: " + path.toStdString() + ":" + std::to_string(lines + 1) + ": " + why + "\n");
        const Result piped = KkmReport(view + QStringList{QStringLiteral("-")}, PlainLocale, {},
                                       QByteArray::fromStdString(bytes));
        EXPECT_EQ(piped.Err, "kkm-report: (standard input):" + std::to_string(lines + 1) + ": " + why + "\n");
    }
    const Result check = KkmReport({QStringLiteral("check"), path});
    EXPECT_EQ(check.ExitCode, 1);
    EXPECT_EQ(check.Out, path.toStdString() + ":" + std::to_string(lines + 1) + ": the report stops here: " + why + "\n");
}

// Files joined by cat, the later ones saved by an editor with a byte-order
// mark, give what the files named apart give.
TEST_F(KkmReportTest, FilesJoinedByCatGiveWhatTheyGiveNamedApart) {
    const QString texts[] = {
        QStringLiteral("Пётр Иванов, кассир\r\nИтог продаж: 100.00\r\nИтог возвратов продаж: 1.00\r\nДата: 30.01.2008"),
        QStringLiteral("Итог продаж: 200.00\r\nИтог возвратов продаж: 2.00\r\nДата: 10.02.2008"),
        QStringLiteral("Итог продаж: 300.00\nИтог возвратов продаж: 3.00\nДата: 11.03.2008"),
    };
    for (const bool finalBreak : {false, true}) {
        const QString end = finalBreak ? QStringLiteral("\r\n") : QString();
        const QByteArray files[] = {
            QByteArray::fromStdString(kkm::ToCp1251(texts[0] + end)),
            QByteArray("\xEF\xBB\xBF") + (texts[1] + end).toUtf8(),
            kkm::test::Utf16WithMark(texts[2] + end, true),
        };
        QStringList paths;
        QByteArray joined;
        for (const QByteArray& bytes : files) {
            paths << dir_.filePath(QStringLiteral("shift%1.txt").arg(paths.size() + 1));
            QFile file(paths.back());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            joined += bytes;
        }
        for (const QStringList& view : {QStringList{QStringLiteral("--totals")}, QStringList{},
                                        QStringList{QStringLiteral("--view"), QStringLiteral("csv")}}) {
            const Result apart = KkmReport(view + paths);
            ASSERT_EQ(apart.ExitCode, 0) << apart.Err;
            const Result together = KkmReport(view + QStringList{QStringLiteral("-")}, PlainLocale, {}, joined);
            EXPECT_EQ(together.ExitCode, 0) << together.Err;
            EXPECT_EQ(together.Out, apart.Out) << Describe(view).toStdString() << (finalBreak ? ", final breaks" : "");
        }
        EXPECT_EQ(KkmReport({QStringLiteral("--totals"), QStringLiteral("-")}, PlainLocale, {}, joined).Out,
                  "600.00\n6.00\n");
        const Result check = KkmReport({QStringLiteral("check"), QStringLiteral("-")}, PlainLocale, {}, joined);
        EXPECT_EQ(check.ExitCode, 0) << check.Out;
    }
}

// A file saved again as UTF-8 without a byte-order mark, joined after a
// Windows-1251 one: the joined source reads as Windows-1251, where the UTF-8
// file's markers are no markers. Rather than leave its month out, every
// output stops at its first marker line; named apart, each file is read in
// its own encoding.
TEST_F(KkmReportTest, AUtf8FileJoinedOnWithoutAMarkStopsTheReportAtItsFirstMarker) {
    const QByteArray cp1251 = QByteArray::fromStdString(
        Cp1251("Кассир Пётр\r\nИтог продаж: 100.00\r\nИтог возвратов продаж: 1.00\r\nДата: 30.01.2008\r\n"));
    const QByteArray utf8("Итог продаж: 200.00\nИтог возвратов продаж: 2.00\nДата: 10.02.2008\n");
    QStringList paths;
    for (const QByteArray& bytes : {cp1251, utf8, cp1251 + utf8}) {
        paths << dir_.filePath(QStringLiteral("file%1.txt").arg(paths.size() + 1));
        QFile file(paths.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const std::string message =
        ": \"Итог продаж:\" written in UTF-8 in a source read as Windows-1251, which does not count it (a file saved "
        "as UTF-8 without a byte-order mark, joined on?): name the files apart, each is then read in its own "
        "encoding, or give --input-encoding cp1251 to read on without such lines.\n";
    const QStringList views[] = {
        {QStringLiteral("--totals")},
        {},
        {QStringLiteral("--view"), QStringLiteral("brief")},
        {QStringLiteral("--view"), QStringLiteral("names")},
        {QStringLiteral("--view"), QStringLiteral("columns")},
        {QStringLiteral("--view"), QStringLiteral("csv")},
        {QStringLiteral("--view"), QStringLiteral("json")},
        {QStringLiteral("--view"), QStringLiteral("xlsx")},
    };
    for (const QStringList& view : views) {
        const std::string what = Describe(view).toStdString();
        // Through standard input, in either order, and as one file.
        const Result piped = KkmReport(view + QStringList{QStringLiteral("-")}, PlainLocale, {}, cp1251 + utf8);
        EXPECT_EQ(piped.ExitCode, 1) << what;
        EXPECT_EQ(piped.Out, "") << what;
        EXPECT_EQ(piped.Err, "kkm-report: (standard input):5" + message) << what;
        const Result first = KkmReport(view + QStringList{QStringLiteral("-")}, PlainLocale, {}, utf8 + cp1251);
        EXPECT_EQ(first.Err, "kkm-report: (standard input):1" + message) << what;
        const Result file = KkmReport(view + QStringList{paths[2]});
        EXPECT_EQ(file.ExitCode, 1) << what;
        EXPECT_EQ(file.Err, "kkm-report: " + paths[2].toStdString() + ":5" + message) << what;
        // Named apart, both months count.
        const Result apart = KkmReport(view + QStringList{paths[0], paths[1]});
        EXPECT_EQ(apart.ExitCode, 0) << what << apart.Err;
        EXPECT_EQ(apart.Err, "") << what;
    }
    EXPECT_EQ(KkmReport({QStringLiteral("--totals"), paths[0], paths[1]}).Out, "300.00\n3.00\n");
    EXPECT_EQ(KkmReport({QStringLiteral("--view"), QStringLiteral("csv"), paths[0], paths[1]}).Out,
              "year,month,sales,returns\n2008,1,100.00,1.00\n2008,2,200.00,2.00\n");

    // Asked to read Windows-1251, the report reads every byte so and counts
    // the first file alone, as it always did.
    const QStringList asked{QStringLiteral("--input-encoding"), QStringLiteral("cp1251")};
    const Result totals = KkmReport(asked + QStringList{QStringLiteral("--totals"), QStringLiteral("-")}, PlainLocale,
                                    {}, cp1251 + utf8);
    EXPECT_EQ(totals.ExitCode, 0) << totals.Err;
    EXPECT_EQ(totals.Out, "100.00\n1.00\n");
    EXPECT_EQ(KkmReport(asked + QStringList{QStringLiteral("--view"), QStringLiteral("csv"), paths[2]}).Out,
              "year,month,sales,returns\n2008,1,100.00,1.00\n");

    // check names every such line, as a finding.
    const Result check = KkmReport({QStringLiteral("check"), QStringLiteral("-")}, PlainLocale, {}, cp1251 + utf8);
    EXPECT_EQ(check.ExitCode, 1);
    const std::string finding = ", which is not read as the marker: the line holds text of another encoding.";
    EXPECT_EQ(check.Out, Lines({
                             "(standard input):5: \"Итог продаж:\" written in UTF-8" + finding,
                             "(standard input):6: \"Итог возвратов продаж:\" written in UTF-8" + finding,
                             "(standard input):7: \"Дата:\" written in UTF-8" + finding,
                         }));
}

// check's statuses: 0 nothing found, 1 findings (a source without records
// included), 2 a check that could not be made or a wrong command line.
// What only the end of the report or a stop shows: totals that no date line
// follows, and a year of two digits with the time after it.
TEST_F(KkmReportTest, CheckFindsTotalsWithoutADateAndATwoDigitYearWithATime) {
    const QString clean = Source(QStringLiteral("clean.txt"), "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.02.2008\n");
    const QString cut = Source(QStringLiteral("cut.txt"), "Итог продаж: 7\nИтог возвратов продаж: 1\n");
    const QString timed = Source(QStringLiteral("timed.txt"), "Итог продаж: 7\nИтог возвратов продаж: 1\nДата: 15.05.08 21:00\n");
    struct Case {
        QStringList files;
        std::string out;
    };
    const Case cases[] = {
        // The files are one report: the last record, cut off, goes into February.
        {{clean, cut},
         cut.toStdString() + ":2: 1 sales total and 1 returns total with no date line after them (a record cut off "
                             "at the end?): summed into month 02.2008 all the same.\n"},
        {{cut},
         cut.toStdString() + ":2: the report holds no date line: its totals are summed into month 00.0, which is no "
                             "month of a year.\n"},
        {{timed},
         timed.toStdString() + ":3: the year \"08\" has two digits and the time follows it: the year is read from "
                               "\"08 2\", which is no number; the report stops here: '08 2' is not a valid integer "
                               "value.\n"},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(QStringList{QStringLiteral("check")} + c.files);
        EXPECT_EQ(result.ExitCode, 1) << c.out;
        EXPECT_EQ(result.Out, c.out);
        EXPECT_EQ(result.Err, "");
    }
}

TEST_F(KkmReportTest, CheckStatusesTellFindingsFromACheckNotMade) {
    const QString clean = Source(QStringLiteral("clean.txt"), "Итог продаж: 1 250.00\nИтог возвратов продаж: 0\nДата: 01.02.2008\n");
    const QString odd = Source(QStringLiteral("odd.txt"), "Итог продаж: 12.345\nИтог возвратов продаж: 0\nДата: 01.02.2008\n");
    const QString empty = Source(QStringLiteral("empty.txt"), "");
    const QString blanks = dir_.filePath(QStringLiteral("blanks.txt"));
    {
        QFile file(blanks);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kkm::ToCp1251(QStringLiteral("Итог продаж: 1\u00A0250.00\t\nИтог возвратов продаж: 0\x01" "5\nДата: 01.02.2008\n")).c_str());
    }
    struct Case {
        QStringList arguments;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{clean}, 0, ""},
        {{odd}, 1, odd.toStdString() + ":1: sales total \"12.345\" is read as 12.345: money has two decimals, not three "
                                        "(a thousands separator typed as a decimal mark?)\n"},
        {{blanks}, 1, blanks.toStdString() + ":2: returns total \"0<0x01>5\" is read as 5.00: the control character "
                                             "0x01 is dropped.\n"},
        {{clean, empty}, 1, empty.toStdString() + ": " + kkm::ReportCheck::NoRecordMessage() + "\n"},
        {{clean, dir_.filePath(QStringLiteral("missing.txt"))}, 2, ""},
        {{dir_.path()}, 2, ""},
        {{QStringLiteral("--input-encoding"), QStringLiteral("koi8"), clean}, 2, ""},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(QStringList{QStringLiteral("check")} + c.arguments);
        EXPECT_EQ(result.ExitCode, c.status) << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Out, c.out) << Describe(c.arguments).toStdString();
        EXPECT_EQ(result.Err.empty(), c.status != 2) << Describe(c.arguments).toStdString() << result.Err;
    }
}

// Encoding names in their usual spellings and any letter case.
TEST(Options, EncodingNamesTakeTheirUsualSpellings) {
    const std::string report = "Итог продаж: 12.50\nИтог возвратов продаж: 1.25\nДата: 01.02.2008\n";
    for (const char* name : {"utf-8", "UTF-8", "utf8", "Utf8", "cp1251", "CP1251", "windows-1251", "Windows-1251"}) {
        // The report in the encoding named, read as that encoding.
        const bool utf8 = QByteArray(name).toLower().startsWith("utf");
        const std::string input = utf8 ? report : Cp1251(report);
        const Result result = KkmReport({QStringLiteral("--totals"), QStringLiteral("--encoding"), QLatin1String(name),
                                         QStringLiteral("--input-encoding"), QLatin1String(name), QStringLiteral("-")},
                                        PlainLocale, {}, QByteArray::fromStdString(input));
        EXPECT_EQ(result.ExitCode, 0) << name << result.Err;
        EXPECT_EQ(result.Out, "12.50\n1.25\n") << name;
    }
}

// ---- What every system must keep ------------------------------------------

// A file is found by its name in any script: Windows passes the command
// line as UTF-16 text, which must reach the file system whole.
TEST_F(KkmReportTest, ReadsAFileNamedInCyrillic) {
    const QString named = Source(QStringLiteral("Отчёт за март №3.txt"), "Итог продаж: 5\nИтог возвратов продаж: 2\n");
    const Result found = KkmReport({QStringLiteral("--totals"), named});
    EXPECT_EQ(found.ExitCode, 0) << found.Err;
    EXPECT_EQ(found.Out, "5.00\n2.00\n");
    EXPECT_EQ(found.Err, "");
}

// Reports pass as bytes: a CR LF report read from a pipe gives the lines of
// the LF one, and every output line ends in "\n" alone, whatever the system
// makes of text streams.
TEST(StandardInput, CrLfReportsGiveTheSameBytes) {
    const std::string lf = ReadBytes(WorkedExample);
    std::string crlf;
    for (const char c : lf) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    const QStringList mark{QStringLiteral("--decimal-mark"), QStringLiteral(",")};
    for (const char* view : {"full", "columns", "csv"}) {
        const QStringList arguments = mark + QStringList{QStringLiteral("--view"), QLatin1String(view), QStringLiteral("-")};
        const Result piped = KkmReport(arguments, PlainLocale, {}, QByteArray::fromStdString(crlf));
        EXPECT_EQ(piped.ExitCode, 0) << view << ": " << piped.Err;
        EXPECT_EQ(piped.Out, WorkedExpected(view)) << view;
        EXPECT_EQ(piped.Out.find('\r'), std::string::npos) << view;
    }
}


#ifdef _WIN32
// cmd.exe and PowerShell pass "shift-*.txt" on as it stands: the program
// expands it, letter case aside; a pattern that matches nothing is a file
// that cannot be opened.
TEST_F(KkmReportTest, ExpandsFileNamePatternsOnWindows) {
    Source(QStringLiteral("shift-1.TXT"), "Итог продаж: 1\nИтог возвратов продаж: 0\n");
    Source(QStringLiteral("shift-2.txt"), "Итог продаж: 2\nИтог возвратов продаж: 1\n");
    Source(QStringLiteral("other.txt"), "Итог продаж: 40\n");
    const Result shifts = KkmReport({QStringLiteral("--totals"), dir_.filePath(QStringLiteral("shift-*.txt"))});
    EXPECT_EQ(shifts.ExitCode, 0) << shifts.Err;
    EXPECT_EQ(shifts.Out, "3.00\n1.00\n");
    EXPECT_EQ(KkmReport({QStringLiteral("--totals"), dir_.filePath(QStringLiteral("*"))}).Out, "43.00\n1.00\n");

    const QString none = dir_.filePath(QStringLiteral("none-?.txt"));
    const Result missing = KkmReport({QStringLiteral("--totals"), none});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Err.find(QStringLiteral("\"%1\"").arg(none).toStdString()), std::string::npos) << missing.Err;
}
#endif

}  // namespace
