// kkm-report run as a separate process, as a script would run it: the
// bytes on stdout and stderr and the exit status are what is checked.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Cp1251Codec.h"
#include "TestText.h"

namespace {

const QString Binary = QStringLiteral(KKM_REPORT_BIN);
const QString Examples = QStringLiteral(KKM_EXAMPLES_DIR);
const QString Sample = Examples + QStringLiteral("/sample-report.txt");

// Locales as the environment names them. Qt reads them from LC_ALL itself,
// so they need not be installed on the machine.
const QString PlainLocale = QStringLiteral("C.UTF-8");  // mark ".", short date "d MMM yyyy"
const QString RussianLocale = QStringLiteral("ru_RU.UTF-8");  // mark ",", short date "dd.MM.yyyy"
const QString AmericanLocale = QStringLiteral("en_US.UTF-8");  // mark ".", short date "M/d/yy"

struct Result {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

Result KkmReport(const QStringList& arguments, const QString& locale = PlainLocale,
                 const QString& stdoutFile = QString()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty()) process.setStandardOutputFile(stdoutFile);
    process.start(Binary, arguments);
    Result result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "kkm-report did not finish normally: " << process.errorString().toStdString();
        return result;
    }
    result.ExitCode = process.exitCode();
    result.Out = process.readAllStandardOutput().toStdString();
    result.Err = process.readAllStandardError().toStdString();
    return result;
}

std::string ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// Windows-1251 bytes of a UTF-8 text.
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

TEST(SampleReport, EveryViewInBothEncodingsMatchesItsExpectedFile) {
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
    };
    for (const Case& c : cases) {
        const std::string expected = ReadBytes(Examples + QStringLiteral("/expected/") + QLatin1String(c.expected));
        ASSERT_FALSE(expected.empty()) << c.expected;
        const QStringList common = c.arguments + QStringList{QStringLiteral("--decimal-mark"), QStringLiteral(",")};

        const Result utf8 = KkmReport(common + QStringList{Sample});
        EXPECT_EQ(utf8.ExitCode, 0) << c.expected;
        EXPECT_EQ(utf8.Out, expected) << c.expected;
        EXPECT_EQ(utf8.Err, "") << c.expected;

        const Result cp1251 =
            KkmReport(common + QStringList{QStringLiteral("--encoding"), QStringLiteral("cp1251"), Sample});
        EXPECT_EQ(cp1251.ExitCode, 0) << c.expected;
        EXPECT_EQ(cp1251.Out, Cp1251(expected)) << c.expected;
        EXPECT_EQ(cp1251.Err, "") << c.expected;
    }
}

TEST(WorkedExample, EveryViewGivesTheWindowsTexts) {
    const QStringList mark{QStringLiteral("--decimal-mark"), QStringLiteral(",")};
    struct Case {
        QStringList arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "full"},
        {{QStringLiteral("--view"), QStringLiteral("brief")}, "brief"},
        {{QStringLiteral("--view"), QStringLiteral("names")}, "names"},
        {{QStringLiteral("--view"), QStringLiteral("columns")}, "columns"},
        {{QStringLiteral("--totals")}, "totals"},
    };
    for (const Case& c : cases) {
        const Result result = KkmReport(c.arguments + mark + QStringList{WorkedExample});
        EXPECT_EQ(result.ExitCode, 0) << c.expected;
        EXPECT_EQ(result.Out, WorkedExpected(c.expected)) << c.expected;
        EXPECT_EQ(result.Err, "") << c.expected;
    }
}

TEST_F(KkmReportTest, EmptySourceGivesTheClosingLinesAndZeroTotals) {
    const QString source = Source(QStringLiteral("empty.txt"), "");
    EXPECT_EQ(KkmReport({source}).Out, Lines({
                                           "==================================",
                                           "Месяц 00 Год 0 продаж: 0.00",
                                           "Месяц 00 Год 0 возврат продаж: 0.00",
                                           " ",
                                       }));
    EXPECT_EQ(KkmReport({QStringLiteral("--totals"), source}).Out, "0.00\n0.00\n");
    // Month 00 has no name: the line keeps its tail after a blank.
    EXPECT_EQ(KkmReport({QStringLiteral("--view"), QStringLiteral("names"), source}).Out,
              Lines({" 0 продаж: 0.00", " 0 возврат продаж: 0.00"}));
}

TEST_F(KkmReportTest, DecimalMarkComesFromTheLocaleUnlessGiven) {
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
        {{missing}, "kkm-report: Cannot open file \"" + missing.toStdString() + "\". No such file or directory.\n"},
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
        {{}, "No report file given."},
        {{file, QStringLiteral("second.txt")}, "One report file at a time: 'second.txt' is one too many."},
        {{QStringLiteral("--bogus"), file}, "Unknown option 'bogus'."},
        {{QStringLiteral("--view"), QStringLiteral("wide"), file},
         "Unknown view 'wide': use full, brief, names or columns."},
        {{file, QStringLiteral("--view")}, "Missing value after '--view'."},
        {{QStringLiteral("--totals"), QStringLiteral("--view"), QStringLiteral("brief"), file},
         "--totals and --view exclude each other."},
        {{QStringLiteral("--encoding"), QStringLiteral("koi8-r"), file},
         "Unknown encoding 'koi8-r': use utf-8 or cp1251."},
        {{QStringLiteral("--decimal-mark"), QStringLiteral(",."), file},
         "--decimal-mark takes one Windows-1251 character, not ',.'."},
        {{QStringLiteral("--decimal-mark="), file}, "--decimal-mark takes one Windows-1251 character, not ''."},
        {{QStringLiteral("--decimal-mark"), QStringLiteral("٫"), file},
         "--decimal-mark takes one Windows-1251 character, not '٫'."},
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
        EXPECT_EQ(help.Out.rfind("Usage: kkm-report [--view full|brief|names|columns]", 0), 0u) << help.Out;
        for (const char* name : {"--view", "--totals", "--decimal-mark", "--encoding", "periods", "--years",
                                 "--quarters", "--months", "--date-format", "--version", "Exit status"}) {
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

#ifdef Q_OS_LINUX
TEST(Output, AFailedWriteIsAnError) {
    const Result result = KkmReport({Sample}, PlainLocale, QStringLiteral("/dev/full"));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "kkm-report: Cannot write the output: No space left on device.\n");
}
#endif

}  // namespace
