/*
 * Checks the decimal mark of a locale, dates as text, and the title made from a program's path.
 * The date functions work in two steps: a format or a locale gives a callable, which then turns a
 * CalendarDate into text. The expected marks and short dates belong to locales built in the tests,
 * not to the machine's settings.
 */
#include "Locale.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "Cp1251.h"
#include "QtPrinters.h"

namespace {

TEST(DecimalMarkOf, TakesTheLocalesMark) {
    EXPECT_EQ(kkm::DecimalMarkOf(QLocale(QLocale::Russian, QLocale::Russia)), ',');
    EXPECT_EQ(kkm::DecimalMarkOf(QLocale(QLocale::German, QLocale::Germany)), ',');
    EXPECT_EQ(kkm::DecimalMarkOf(QLocale(QLocale::English, QLocale::UnitedStates)), '.');
    EXPECT_EQ(kkm::DecimalMarkOf(QLocale::c()), '.');
}

TEST(DecimalMarkOf, MarkWithoutAWindows1251CharacterFallsBackToPoint) {
    // The Arabic decimal separator U+066B has no Windows-1251 byte; "?"
    // would make every total unreadable.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    // Makes sure Qt's locale data gives U+066B here; with a mark that has a byte, the next check
    // would not reach the fallback.
    ASSERT_EQ(arabic.decimalPoint(), QString(QChar(0x066B)));
    EXPECT_EQ(kkm::DecimalMarkOf(arabic), '.');
}

TEST(DateText, WithAQtFormat) {
    const kkm::CalendarDate date{2008, 3, 13};
    EXPECT_EQ(kkm::DateTextWithFormat(QStringLiteral("dd.MM.yyyy"))(date), "13.03.2008");
    EXPECT_EQ(kkm::DateTextWithFormat(QStringLiteral("yyyy-MM-dd"))(date), "2008-03-13");
    EXPECT_EQ(kkm::DateTextWithFormat(QStringLiteral("dd.MM.yyyy"))({9999, 12, 31}), "31.12.9999");
    // 2000 divides by 400, so it is a leap year and has a 29 February.
    EXPECT_EQ(kkm::DateTextWithFormat(QStringLiteral("dd.MM.yyyy"))({2000, 2, 29}), "29.02.2000");
    // Month names come in Windows-1251.
    EXPECT_EQ(kkm::DateTextWithFormat(QStringLiteral("d MMMM yyyy"), QLocale(QLocale::Russian, QLocale::Russia))(date),
              kkm::Cp1251Literal{"13 марта 2008"}.View());
}

TEST(DateText, LocaleShortFormat) {
    const kkm::CalendarDate date{2008, 3, 13};
    // The year's length follows the locale: 2008 in full for Russian, 08 for US English and
    // German.
    EXPECT_EQ(kkm::LocaleDateText(QLocale(QLocale::Russian, QLocale::Russia))(date), "13.03.2008");
    EXPECT_EQ(kkm::LocaleDateText(QLocale(QLocale::English, QLocale::UnitedStates))(date), "3/13/08");
    EXPECT_EQ(kkm::LocaleDateText(QLocale(QLocale::German, QLocale::Germany))(date), "13.03.08");
}

TEST(ApplicationTitleFor, FileNameUpToTheFirstPointWithTheRestInLowerCase) {
    struct Case {
        QString path;
        QString title;
    };
    // The file name is cut at its first point, so a.b.c gives a, and .hidden gives an empty title.
    // The first character keeps its case and the rest is lowered: KKM-Report.sh becomes
    // Kkm-report, while project1 stays as it is.
    const Case cases[] = {
        {QStringLiteral("/x/PROJECT1.EXE"), QStringLiteral("Project1")},
        {QStringLiteral("/usr/bin/Project1"), QStringLiteral("Project1")},
        {QStringLiteral("C:/Program Files/Kkm/PROJECT1.EXE"), QStringLiteral("Project1")},
        {QStringLiteral("project1"), QStringLiteral("project1")},
        {QStringLiteral("/x/kkm-report"), QStringLiteral("kkm-report")},
        {QStringLiteral("/x/KKM-Report.sh"), QStringLiteral("Kkm-report")},
        {QStringLiteral("/x/a.b.c"), QStringLiteral("a")},
        {QStringLiteral("/x/ОТЧЕТ.exe"), QStringLiteral("Отчет")},
        {QStringLiteral("/x/.hidden"), QString()},
        {QStringLiteral("/x/P"), QStringLiteral("P")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kkm::ApplicationTitleFor(c.path), c.title) << c.path.toStdString();
    }
}

}  // namespace
