// The window's own texts in the user's language: with the Russian catalogue
// installed, the workbook's save dialog and the window's errors speak
// Russian; the window's fixed texts (its Russian captions, "Start", "End",
// the open dialog's filters, the report's message, the open error) stay as
// they are. Without it, everything is as written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <initializer_list>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

#include "FakeDialogs.h"
#include "Translations.h"
#include "Unit1.h"

namespace {

const QString Sample = QStringLiteral(KKM_EXAMPLES_DIR "/sample-report.txt");

// What the window shows of its own texts in one language.
struct Shown {
    QString saveTitle;
    QStringList saveFilters;
    QStringList openFilters;
    QString writeError;  // up to the system's reason
    QString openError;   // up to the system's reason
    QString reportDone;
    QString startLabel;
    QString saveButton;
    QString notRegularError;  // whole, where FIFOs can be made
};

// Drives a window with the fake dialogs: a report, a save into a folder that
// is not there, a source that is not there.
Shown WhatTheWindowShows(const QTemporaryDir& folder) {
    Shown shown;
    QFileDialog save;
    SetUpSaveDialog(save, QString());
    shown.saveTitle = save.windowTitle();
    shown.saveFilters = save.nameFilters();
    QFileDialog open;
    SetUpOpenDialog1(open, QString());
    shown.openFilters = open.nameFilters();

    auto fake = std::make_unique<FakeDialogs>();
    FakeDialogs& dialogs = *fake;
    TForm1 form(std::move(fake));
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto click = [&form](const char* name) {
        auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name));
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(button)) pages->setCurrentIndex(i);
        }
        QTest::mouseClick(button, Qt::LeftButton);
    };
    dialogs.fileAnswers.push_back(Sample);
    click("Button2");
    click("Button3");
    if (!dialogs.infos.empty()) shown.reportDone = dialogs.infos.back().text;

    const QString target = QDir::toNativeSeparators(folder.filePath(QStringLiteral("no such folder/book.xlsx")));
    dialogs.saveAnswers.push_back(target);
    click("SaveXlsxButton");
    const QString absent = QDir::toNativeSeparators(folder.filePath(QStringLiteral("absent.txt")));
    dialogs.fileAnswers.push_back(absent);
    click("Button2");
    // The messages up to the system's reason, which follows the file's name.
    const auto upToReason = [](const QString& text, const QString& name) {
        const qsizetype at = text.indexOf(name);
        const qsizetype end = at < 0 ? -1 : text.indexOf(QStringLiteral(". "), at + name.size());
        return end < 0 ? text : text.left(end + 2);
    };
    if (dialogs.errors.size() == 2) {
        shown.writeError = upToReason(dialogs.errors[0].text, target).replace(target, QStringLiteral("FILE"));
        shown.openError = upToReason(dialogs.errors[1].text, absent).replace(absent, QStringLiteral("FILE"));
    } else {
        ADD_FAILURE() << dialogs.errors.size() << " errors shown, 2 expected";
    }
#ifdef Q_OS_LINUX
    // A FIFO is refused when it is opened, in words of the user's language.
    const QString fifo = folder.filePath(QStringLiteral("fifo.txt"));
    QFile::remove(fifo);
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    dialogs.errors.clear();
    dialogs.fileAnswers.push_back(fifo);
    click("Button2");
    if (dialogs.errors.size() == 1) shown.notRegularError = dialogs.errors[0].text.replace(fifo, QStringLiteral("FILE"));
#endif
    shown.startLabel = form.findChild<QLabel*>(QStringLiteral("Label1"))->text();
    shown.saveButton = form.findChild<QPushButton*>(QStringLiteral("SaveXlsxButton"))->text();
    return shown;
}

TEST(WindowLanguage, ItsOwnMessagesInRussianItsFixedTextsAsTheyAre) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList openFilters = {QStringLiteral("TXT (*.[Tt][Xx][Tt])"), QStringLiteral("all (*)")};

    const Shown english = WhatTheWindowShows(folder);
    EXPECT_EQ(english.saveTitle, QStringLiteral("Save in Excel"));
    EXPECT_EQ(english.saveFilters, QStringList{QStringLiteral("Excel (*.xlsx)")});
    EXPECT_EQ(english.writeError, QStringLiteral("Cannot write file \"FILE\". "));

    Shown russian;
    {
        QTranslator* translator = kkm::InstallOwnTranslations(kkm::UiLanguage::Russian);
        ASSERT_NE(translator, nullptr) << "no :/translations/kkm-report_ru.qm";
        russian = WhatTheWindowShows(folder);
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    EXPECT_EQ(russian.saveTitle, QStringLiteral("Сохранить в Excel"));
    EXPECT_EQ(russian.saveFilters, QStringList{QStringLiteral("Книга Excel (*.xlsx)")});
    EXPECT_EQ(russian.writeError, QStringLiteral("Не удалось записать файл «FILE». "));
#ifdef Q_OS_LINUX
    EXPECT_EQ(english.notRegularError, QStringLiteral("Cannot open file \"FILE\". Not a regular file."));
    EXPECT_EQ(russian.notRegularError, QStringLiteral("Cannot open file \"FILE\". Это не обычный файл."));
#endif

    // The same in both languages.
    for (const Shown* shown : std::initializer_list<const Shown*>{&english, &russian}) {
        EXPECT_EQ(shown->openFilters, openFilters);
        EXPECT_EQ(shown->openError, QStringLiteral("Cannot open file \"FILE\". "));
        EXPECT_EQ(shown->reportDone, QStringLiteral("Отчет сформирован!"));
        EXPECT_EQ(shown->startLabel, QStringLiteral("Start"));
        EXPECT_EQ(shown->saveButton, QStringLiteral("Сохранить в Excel…"));
    }
    // English is the texts as written: no catalogue to install.
    EXPECT_EQ(kkm::InstallOwnTranslations(kkm::UiLanguage::English), nullptr);
}

}  // namespace
