// Qt's own texts in the user's language: under ru_RU the standard buttons,
// the text areas' context menu and the open-file dialog speak Russian, and
// the window's own texts stay as they are.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "Translations.h"
#include "Unit1.h"

namespace {

// Installs Qt's translations for one test and takes them away after it.
class Installed {
public:
    explicit Installed(QTranslator* translator) : translator_(translator) {}
    ~Installed() {
        if (translator_ != nullptr) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    QTranslator* get() const noexcept { return translator_; }

private:
    QTranslator* translator_;
};

bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c >= u'\u0400' && c <= u'\u04FF') return true;
    }
    return false;
}

QString CancelButtonText() {
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
}

QStringList ContextMenuTexts() {
    QPlainTextEdit area;
    const std::unique_ptr<QMenu> menu(area.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    return texts;
}

TEST(QtTranslations, QtsOwnTextsSpeakRussianUnderRuRu) {
    ASSERT_EQ(QLocale().language(), QLocale::Russian);
    // Without the translations, Qt speaks English.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    const QStringList english = ContextMenuTexts();
    ASSERT_FALSE(english.isEmpty());

    const Installed installed(InstallQtTranslations());
    ASSERT_NE(installed.get(), nullptr) << "no qtbase_ru in " << QtTranslationFolders().join(u' ').toStdString();

    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    const QStringList russian = ContextMenuTexts();
    ASSERT_EQ(russian.size(), english.size());
    for (qsizetype i = 0; i < russian.size(); ++i) {
        EXPECT_TRUE(HasCyrillic(russian[i])) << english[i].toStdString() << " -> " << russian[i].toStdString();
    }

    // The window's own texts, the English ones among them, stay.
    const TForm1 form;
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Start"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("End"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabText(0), QStringLiteral("TabSheet1"));
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("Открыть файл"));
}

// A program without Qt's folder finds the translations built into it; a
// folder without them is passed over, and none at all leaves Qt English.
TEST(QtTranslations, TheNextFolderServesWhenTheFirstHasNone) {
    // Qt's folder, or on Windows the copy built into the program.
    QString russian = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_ru.qm"));
    if (!QFile::exists(russian)) russian = QStringLiteral(":/qt-translations/qtbase_ru.qm");
    const QTemporaryDir empty;
    const QTemporaryDir copies;
    ASSERT_TRUE(empty.isValid() && copies.isValid());
    ASSERT_TRUE(QFile::copy(russian, QDir(copies.path()).filePath(QStringLiteral("qtbase_ru.qm"))));

    {
        const Installed installed(InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia),
                                                        {QString(), empty.path(), copies.path()}));
        ASSERT_NE(installed.get(), nullptr);
        EXPECT_EQ(CancelButtonText(), QStringLiteral("Отмена"));
    }
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));

    const Installed none(InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia), {empty.path()}));
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(CancelButtonText(), QStringLiteral("Cancel"));
    // The Russian copy serves no German desktop.
    const Installed german(InstallQtTranslations(QLocale(QLocale::German, QLocale::Germany), {copies.path()}));
    EXPECT_EQ(german.get(), nullptr);
}

}  // namespace
