// F1: the guide in the window's language, asked of the opener as a file URL;
// where the guide is found beside an installed program; and the guide the
// build made, with its pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <vector>

#include "FakeDialogs.h"
#include "Help.h"
#include "Unit1.h"

namespace {

// The window's language follows the default locale; each test leaves it as it found it.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(before_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale before_ = QLocale();
};

TEST(Help, F1AsksToOpenTheGuideOfTheWindowsLanguage) {
    TForm1 form(std::make_unique<FakeDialogs>());
    std::vector<QUrl> asked;
    std::vector<QString> told;
    kkm::InstallGuideKey(
        form,
        [&asked](const QUrl& url) {
            asked.push_back(url);
            return true;
        },
        [&told](const QString& message) { told.push_back(message); });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Pressed in a text area, where keys are typed: F1 still opens the guide.
    auto* area = form.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit2"));
    ASSERT_NE(area, nullptr);

    struct Case {
        QLocale locale;
        const char* guide;
    };
    const Case cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), "guide.ru.html"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "guide.en.html"},
        {QLocale(QLocale::German, QLocale::Germany), "guide.en.html"},
        {QLocale(QLocale::Russian, QLocale::Ukraine), "guide.ru.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const DefaultLocale locale(c.locale);
        asked.clear();
        QTest::keyClick(area, Qt::Key_F1);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked.front().isLocalFile());
        const QString file = asked.front().toLocalFile();
        EXPECT_EQ(QFileInfo(file).fileName(), QString::fromLatin1(c.guide));
        EXPECT_EQ(file, kkm::GuideFile(QCoreApplication::applicationDirPath(),
                                       c.locale.language() == QLocale::Russian ? kkm::UiLanguage::Russian
                                                                               : kkm::UiLanguage::English));
    }
    // Other keys open nothing.
    asked.clear();
    QTest::keyClick(area, Qt::Key_F2);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(area->toPlainText().isEmpty());
    // An opened guide is no message.
    EXPECT_TRUE(told.empty());
}

// A system with no program for HTML files (a bare Wine prefix, say): F1 does
// not fail silently; the window's information box names the guide's file.
TEST(Help, AGuideNoBrowserTakesIsNamedInTheInformationBox) {
    auto fakes = std::make_unique<FakeDialogs>();
    FakeDialogs* dialogs = fakes.get();
    TForm1 form(std::move(fakes));
    kkm::InstallGuideKey(
        form, [](const QUrl&) { return false; }, [&form](const QString& message) { form.ShowInformation(message); });
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const DefaultLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_EQ(dialogs->infos.size(), 1u);
    const QString guide = kkm::GuideFile(QCoreApplication::applicationDirPath(), kkm::UiLanguage::English);
    EXPECT_EQ(dialogs->infos[0].text,
              QStringLiteral("The guide could not be opened in a browser. It is the file %1")
                  .arg(QDir::toNativeSeparators(guide)));
    EXPECT_EQ(dialogs->infos[0].caption, form.ApplicationTitle());
}

TEST(Help, TheGuideIsFoundBesideTheProgramOrInItsShareFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto put = [&root](const QString& path) {
        ASSERT_TRUE(QDir(root.path()).mkpath(QFileInfo(root.filePath(path)).path()));
        QFile file(root.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    put(QStringLiteral("windows/help/guide.ru.html"));
    put(QStringLiteral("windows/help/guide.en.html"));
    put(QStringLiteral("usr/share/kkm-report/help/guide.ru.html"));
    put(QStringLiteral("usr/share/kkm-report/help/guide.en.html"));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("usr/lib/kkm-report")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("empty")));

    struct Case {
        const char* program;
        kkm::UiLanguage language;
        const char* guide;
    };
    const Case cases[] = {
        {"windows", kkm::UiLanguage::Russian, "windows/help/guide.ru.html"},
        {"windows", kkm::UiLanguage::English, "windows/help/guide.en.html"},
        {"usr/bin", kkm::UiLanguage::Russian, "usr/share/kkm-report/help/guide.ru.html"},
        {"usr/lib/kkm-report", kkm::UiLanguage::English, "usr/share/kkm-report/help/guide.en.html"},
        // None there: the one beside the program, which the browser then says is missing.
        {"empty", kkm::UiLanguage::English, "empty/help/guide.en.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(kkm::GuideFile(root.filePath(QString::fromLatin1(c.program)), c.language),
                  root.filePath(QString::fromLatin1(c.guide)));
    }
}

// The build's guide beside the window's program: both languages, each an
// HTML page whose pictures lie beside it and whose links within it lead to
// its headings.
TEST(Help, TheBuiltGuideHoldsItsPicturesAndHeadings) {
    for (const kkm::UiLanguage language : {kkm::UiLanguage::Russian, kkm::UiLanguage::English}) {
        const QString path = kkm::GuideFile(QStringLiteral(KKM_WINDOW_DIR), language);
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
        EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        int pictures = 0;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(page)) {
            ++pictures;
            EXPECT_TRUE(QFileInfo(QFileInfo(path).dir().filePath(m.captured(1))).isFile()) << m.captured(1).toStdString();
        }
        EXPECT_GE(pictures, 5);
        int links = 0;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(page)) {
            ++links;
            const QString id = QUrl::fromPercentEncoding(m.captured(1).toUtf8());
            EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(id))) << id.toStdString();
        }
        EXPECT_GE(links, 5);
    }
}

}  // namespace
