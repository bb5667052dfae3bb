// kkm-report's own messages in the user's language: Russian under a Russian
// locale, English otherwise, each run a separate process as a user would
// start it. The system's reasons (strerror) are the system's and are not
// asserted here; the texts that stay as they are in every language are.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "TestText.h"
#include "UnderWine.h"

namespace {

// KKM_EXAMPLES_DIR has to expand to a string literal, since it is joined to the file name at
// compile time.
const QString Sample = QStringLiteral(KKM_EXAMPLES_DIR "/sample-report.txt");
const QString Russian = QStringLiteral("ru_RU.UTF-8");
// Under C the messages are English even with LANGUAGE set, so this is the locale for every English
// expectation in the tables that need no other variable.
const QString Plain = QStringLiteral("C");

// What one finished process left behind. A run that did not end normally keeps -1 and empty texts,
// so the comparisons made by the caller fail as well instead of passing by chance.
struct Ran {
    int ExitCode = -1;
    // Raw bytes as the process wrote them. They are compared with the literals of this file, so
    // the Russian texts match only when they come out as UTF-8.
    std::string Err;
    std::string Out;
};

// kkm-report under LC_ALL=`locale`, with LANGUAGE (which would override a
// Russian locale) taken away and the variables of `extra` set.
Ran KkmReportIn(const QString& locale, const QStringList& arguments, const QByteArray& input = {},
                const std::vector<std::pair<QString, QString>>& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the inherited environment stays. Only what could sway the language from the
    // developer's own session is replaced here.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // Set last, so that `extra` can bring LANGUAGE back or override anything inherited.
    for (const auto& [name, value] : extra) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KKM_REPORT_BIN), arguments);
    // No wait for the start is needed: QProcess buffers the bytes and sends them once the process
    // runs.
    process.write(input);
    // Gives the process its end of file after the buffered input. Without it a run that reads
    // standard input (the argument "-") would wait for more until the timeout.
    process.closeWriteChannel();
    Ran run;
    // waitForFinished is false both when the program could not be started and when 60 seconds
    // pass; a crash finishes in time but is not a NormalExit. The exit code means something only
    // after these checks.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // ADD_FAILURE records the failure and carries on. The ASSERT and FAIL macros return
        // without a value, which does not compile in a function that returns a Ran.
        ADD_FAILURE() << "kkm-report did not end normally";
        return run;
    }
    run.ExitCode = process.exitCode();
    run.Err = process.readAllStandardError().toStdString();
    run.Out = process.readAllStandardOutput().toStdString();
    return run;
}

// Text with no newline comes back whole, because substr cuts a count of npos to what is there;
// empty text gives an empty line.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Up to and including the first ". " after the file's name: the project's
// own words, without the system's reason that follows.
std::string UpToReason(const std::string& line, const std::string& name) {
    // A line without the name is returned whole, so the failed comparison shows what was really
    // printed.
    const std::size_t at = line.find(name);
    if (at == std::string::npos) return line;
    // The search starts behind the name because a path may hold ". " itself. In `Cannot write file
    // "/dev/full". Reason` it passes over the path, finds the full stop after the closing quote,
    // and the + 2 below keeps that stop and its space.
    const std::size_t end = line.find(". ", at + name.size());
    return end == std::string::npos ? line : line.substr(0, end + 2);
}

TEST(MessagesLanguage, RussianUnderARussianLocaleEnglishOtherwise) {
    KKM_SKIP_UNDER_WINE("Wine takes the language from the display language, not from LC_ALL");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder "missing" is never made, so opening the file for writing must fail.
    const QString missing = folder.filePath(QStringLiteral("missing/book.csv"));
    const std::string missingName = missing.toStdString();

    // An aggregate whose last two members have defaults, so a row that compares the first line of
    // stderr ends after the English text. New members without a default belong before `line`.
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray input;
        // One code for both languages. In these rows 2 goes with refused arguments, 1 with a
        // failure or finding during the work, and 0 with the help.
        int exitCode;
        std::string russian;  // the first line of stderr (or the line looked for)
        std::string english;
        // Takes the line compared out of the run.
        std::string (*line)(const Ran& run, const std::string& name) = [](const Ran& run, const std::string&) {
            return FirstLine(run.Err);
        };
        // The path given to `line`. A plain function pointer takes only lambdas without captures,
        // so the name has to travel as an argument.
        std::string name = {};
    };
    const std::string unknownView = "full, brief, names, columns, csv, json or xlsx.";
    const Case cases[] = {
        {"a value the option does not take",
         {QStringLiteral("--view"), QStringLiteral("pie"), Sample},
         {},
         2,
         "kkm-report: Неизвестный вид «pie»: укажите full, brief, names, columns, csv, json или xlsx.",
         "kkm-report: Unknown view 'pie': use " + unknownView},
        {"an option the command does not take",
         {QStringLiteral("check"), QStringLiteral("--view"), QStringLiteral("csv"), Sample},
         {},
         2,
         "kkm-report: --view — не параметр check.",
         "kkm-report: --view is not an option of check."},
        {"an option of another command",
         {QStringLiteral("--years"), Sample},
         {},
         2,
         "kkm-report: --years — параметр команды periods.",
         "kkm-report: --years belongs to the periods command."},
        {"no file",
         {QStringLiteral("--totals")},
         {},
         2,
         "kkm-report: Не указан файл отчета (для стандартного ввода укажите -).",
         "kkm-report: No report file given (use - for standard input)."},
        {"the pointer to the help, after the usage",
         {QStringLiteral("periods"), QStringLiteral("2008-01-01")},
         {},
         2,
         "Подробнее — по команде «kkm-report --help».",
         "Try 'kkm-report --help' for more information.",
         [](const Ran& run, const std::string&) {
             // Drops the final newline, so that rfind meets the one before the last line:
             // "usage\nTry\n" becomes "usage\nTry" and yields "Try". Empty stderr is harmless: the
             // size wraps round, substr clamps it, and npos + 1 is 0.
             const std::string err = run.Err.substr(0, run.Err.size() - 1);
             return err.substr(err.rfind('\n') + 1);
         }},
        // Qt's own parser speaks Russian with Qt's Russian catalogue.
        {"an unknown option, refused by Qt's parser",
         {QStringLiteral("--colour"), Sample},
         {},
         2,
         "kkm-report: Неизвестный параметр «colour».",
         "kkm-report: Unknown option 'colour'."},
        {"a help line",
         {QStringLiteral("--help")},
         {},
         0,
         "  -h, --help          показать эту справку",
         "  -h, --help          show this help",
         [](const Ran& run, const std::string&) {
             // Looks for the line anywhere in the help, since other text may come before it. If it
             // is absent the whole output is returned and shown by the failure.
             const std::size_t at = run.Out.find("  -h, --help");
             return at == std::string::npos ? run.Out : run.Out.substr(at, run.Out.find('\n', at) - at);
         }},
        {"a file written into a folder that is not there",
         {QStringLiteral("--totals"), QStringLiteral("-o"), missing, Sample},
         {},
         1,
         "kkm-report: Не удалось записать файл «" + missingName + "». ",
         "kkm-report: Cannot write file \"" + missingName + "\". ",
         [](const Ran& run, const std::string& name) { return UpToReason(FirstLine(run.Err), name); },
         missingName},
        {"bytes that are not the UTF-8 its mark promises, on standard input",
         {QStringLiteral("-")},
         QByteArray("\xEF\xBB\xBF\xD0\x94\xFF\n"),
         1,
         "kkm-report: (стандартный ввод):1: Байты, которые не являются текстом UTF-8, в источнике, читаемом как "
         "UTF-8 после метки порядка байтов UTF-8 (с --input-encoding cp1251 он читается как Windows-1251)",
         "kkm-report: (standard input):1: Bytes that are not UTF-8 text in a source read as UTF-8 after a UTF-8 "
         "byte-order mark (--input-encoding cp1251 reads it as Windows-1251)"},
        // The check's findings, worded in the language.
        {"a record cut off at the end",
         {QStringLiteral("check"), QStringLiteral("-")},
         QByteArray::fromStdString(kkm::test::Cp1251Of(
             "Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 01.02.2008\nИтог продаж: 2\nИтог продаж: 3\n")),
         1,
         "(стандартный ввод):5: 2 итога продаж и ни одного итога возвратов без строки с датой после них (запись "
         "оборвана в конце?): все равно сложены в месяц 02.2008.",
         "(standard input):5: 2 sales totals and no returns totals with no date line after them (a record cut off at "
         "the end?): summed into month 02.2008 all the same.",
         [](const Ran& run, const std::string&) { return FirstLine(run.Out); }},
        {"a two-digit year with the time after it",
         {QStringLiteral("check"), QStringLiteral("-")},
         QByteArray::fromStdString(
             kkm::test::Cp1251Of("Итог продаж: 1\nИтог возвратов продаж: 0\nДата: 15.05.08 21:00\n")),
         1,
         "(стандартный ввод):3: год \"08\" записан двумя цифрами, и за ним идет время: год читается из \"08 2\", а "
         "это не число; здесь отчет останавливается: '08 2' is not a valid integer value.",
         "(standard input):3: the year \"08\" has two digits and the time follows it: the year is read from \"08 "
         "2\", which is no number; the report stops here: '08 2' is not a valid integer value.",
         [](const Ran& run, const std::string&) { return FirstLine(run.Out); }},
        // The window's own file error stays as it is in every language.
        {"a file that cannot be opened",
         {folder.filePath(QStringLiteral("absent.txt"))},
         {},
         1,
         "kkm-report: Cannot open file \"" + folder.filePath(QStringLiteral("absent.txt")).toStdString() + "\". ",
         "kkm-report: Cannot open file \"" + folder.filePath(QStringLiteral("absent.txt")).toStdString() + "\". ",
         [](const Ran& run, const std::string& name) { return UpToReason(FirstLine(run.Err), name); },
         folder.filePath(QStringLiteral("absent.txt")).toStdString()},
    };
    for (const Case& c : cases) {
        // Both pairs must deduce to the same type for the braced list to compile, so the expected
        // texts have to share one string type.
        for (const auto& [locale, expected] : {std::pair{Russian, c.russian}, std::pair{Plain, c.english}}) {
            const Ran run = KkmReportIn(locale, c.arguments, c.input);
            // EXPECT rather than ASSERT: one wrong wording does not hide the rows after it. Stderr
            // is added because a wrong exit code alone says little.
            EXPECT_EQ(run.ExitCode, c.exitCode) << c.what << " under " << locale.toStdString() << "\n" << run.Err;
            EXPECT_EQ(c.line(run, c.name), expected) << c.what << " under " << locale.toStdString();
        }
    }
}

// The language is chosen by the variables, whatever locales the machine has:
// LANGUAGE counts unless the locale is C, and an unset LC_ALL leaves it to
// LC_MESSAGES.
TEST(MessagesLanguage, ChosenByTheVariablesAsGettextDoes) {
    KKM_SKIP_UNDER_WINE("Wine takes the language from the display language, not from LC_ALL");
    // All rows run the same command without a file, so only the variables can make the first line
    // differ.
    const std::string russian = "kkm-report: Не указан файл отчета (для стандартного ввода укажите -).";
    const std::string english = "kkm-report: No report file given (use - for standard input).";
    const struct {
        // KkmReportIn inserts LC_ALL in every run, so a null string here reaches the process as an
        // empty value, which counts as unset.
        QString lcAll;
        // LANGUAGE is a list in order of preference, so "ru_RU:en" gives Russian over an English
        // locale. The last row empties LC_MESSAGES on purpose: a value inherited from the machine
        // would otherwise win over LANG.
        std::vector<std::pair<QString, QString>> extra;
        std::string expected;
    } cases[] = {
        {QStringLiteral("en_US.UTF-8"), {{QStringLiteral("LANGUAGE"), QStringLiteral("ru_RU:en")}}, russian},
        {Russian, {{QStringLiteral("LANGUAGE"), QStringLiteral("en_US")}}, english},
        {QStringLiteral("C"), {{QStringLiteral("LANGUAGE"), QStringLiteral("ru")}}, english},
        {QString(), {{QStringLiteral("LC_MESSAGES"), Russian}, {QStringLiteral("LANG"), QStringLiteral("C")}}, russian},
        {QString(), {{QStringLiteral("LC_MESSAGES"), QString()}, {QStringLiteral("LANG"), Russian}}, russian},
    };
    for (const auto& c : cases) {
        const Ran run = KkmReportIn(c.lcAll, {QStringLiteral("--totals")}, {}, c.extra);
        EXPECT_EQ(FirstLine(run.Err), c.expected) << "LC_ALL=" << c.lcAll.toStdString();
    }
}

#ifdef KKM_FAILING_SHEET_LIB
// The workbook's own error in both languages; the library's refusal to make
// a sheet is injected by a preloaded library.
TEST(MessagesLanguage, TheWorkbooksError) {
    // Reaches only the child process. The sanitizer options matter when kkm-report is built with
    // AddressSanitizer: it would refuse to start with another library loaded ahead of its runtime,
    // and a leak report at exit could change the exit code and add to stderr.
    const std::vector<std::pair<QString, QString>> failing = {
        {QStringLiteral("LD_PRELOAD"), QStringLiteral(KKM_FAILING_SHEET_LIB)},
        {QStringLiteral("KKM_FAIL_SHEET"), QStringLiteral("Годы")},
        {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0")},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList arguments = {QStringLiteral("--view"), QStringLiteral("xlsx"), QStringLiteral("-o"),
                                   folder.filePath(QStringLiteral("book.xlsx")), Sample};
    const Ran russian = KkmReportIn(Russian, arguments, {}, failing);
    EXPECT_EQ(russian.ExitCode, 1);
    // Compared whole, newline included, so nothing else may appear on stderr. The sheet's name is
    // data and stays Russian in the English message too.
    EXPECT_EQ(russian.Err, "kkm-report: Не удалось создать книгу Excel: нет листа Годы.\n");
    const Ran english = KkmReportIn(Plain, arguments, {}, failing);
    EXPECT_EQ(english.ExitCode, 1);
    EXPECT_EQ(english.Err, "kkm-report: Cannot make the workbook: no sheet Годы.\n");
    // The folder began empty, so a file here could only be a leftover of one of the two failed
    // runs.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("book.xlsx"))));
}
#endif

#ifdef __linux__
// A device that is always full: written into, never replaced.
TEST(MessagesLanguage, AFullDevice) {
    // /dev/full opens normally and refuses the data with "no space left", so the failure comes
    // from writing, unlike the missing folder above, where opening already fails.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    const QStringList arguments = {QStringLiteral("--totals"), QStringLiteral("-o"), QStringLiteral("/dev/full"),
                                   Sample};
    const Ran russian = KkmReportIn(Russian, arguments);
    EXPECT_EQ(russian.ExitCode, 1);
    // The system's reason after the name is cut off, as its wording depends on the machine's own
    // catalogues.
    EXPECT_EQ(UpToReason(FirstLine(russian.Err), "/dev/full"), "kkm-report: Не удалось записать файл «/dev/full». ");
    const Ran english = KkmReportIn(Plain, arguments);
    EXPECT_EQ(english.ExitCode, 1);
    EXPECT_EQ(UpToReason(FirstLine(english.Err), "/dev/full"), "kkm-report: Cannot write file \"/dev/full\". ");
}
#endif

}  // namespace
