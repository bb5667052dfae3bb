// The real dialogs: message boxes shown and closed by a timer, and the
// open-file dialog's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "UserDialogs.h"

namespace {

// Checks TQtDialogs and SetUpOpenDialog1 on real Qt widgets. A modal box holds up its caller, so
// ShowAndClose lets a timer copy the box's properties into a SeenBox while the box is up, and the
// tests compare that copy once the box is gone. The open dialog is only set up and read back, its
// filter patterns being tried on files in a temporary folder.
struct SeenBox {
    bool seen = false;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString buttonText;
    bool okIsDefault = false;
    bool okIsEscape = false;
    QPoint centre;
};

// Shows a box through `show` and, once it is up, reads it and presses Esc.
SeenBox ShowAndClose(const std::function<void()>& show) {
    SeenBox seen;
    // Queued before show() blocks, it fires in the event loop the modal box runs. show() must run
    // that loop before it returns, as the lambda writes to a local of this function.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // `seen` stays false, which the tests assert on before they look at the other fields.
        if (box == nullptr) return;
        seen.seen = true;
        seen.text = box->text();
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        if (!box->buttons().isEmpty()) {
            QAbstractButton* ok = box->buttons().front();
            seen.buttonText = ok->text();
            seen.okIsDefault = box->defaultButton() == ok;
            seen.okIsEscape = box->escapeButton() == ok;
        }
        seen.centre = box->frameGeometry().center();
        // Last, since it ends the modal loop and lets show() return.
        box->reject();  // what Esc does
    });
    show();
    return seen;
}

TEST(Dialogs, TheInformationBoxShowsTheTextAsGivenWithoutIconCentredOnTheScreen) {
    TQtDialogs dialogs;
    QWidget parent;
    // Centre near (109, 59), so a box centred on its parent instead of the screen would fail the
    // last check.
    parent.setGeometry(10, 10, 200, 100);
    const SeenBox box = ShowAndClose(
        [&] { dialogs.ShowInfo(&parent, QStringLiteral("Отчет сформирован!"), QStringLiteral("Project1")); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, QStringLiteral("Отчет сформирован!"));
    EXPECT_EQ(box.caption, QStringLiteral("Project1"));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_EQ(box.buttonText, QStringLiteral("OK"));
    EXPECT_TRUE(box.okIsDefault);
    EXPECT_TRUE(box.okIsEscape);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The sum of both offsets: one pixel off on each axis passes, (2, 1) does not.
    EXPECT_LE((box.centre - screenCentre).manhattanLength(), 2);
}

TEST(Dialogs, TheErrorBoxHasTheErrorIconAndOneOk) {
    TQtDialogs dialogs;
    const SeenBox box = ShowAndClose([&] {
        dialogs.ShowError(nullptr, QStringLiteral("Стартовая дата больше конечной."), QStringLiteral("Project1"));
    });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, QStringLiteral("Стартовая дата больше конечной."));
    EXPECT_EQ(box.caption, QStringLiteral("Project1"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_TRUE(box.okIsDefault);
    EXPECT_TRUE(box.okIsEscape);
}

// The pattern inside "Caption (pattern)".
QString PatternOf(const QString& filter) {
    // "TXT (abc)" gives "abc", and a filter without parentheses an empty string. Several patterns
    // in one pair would come back as one string, which `listed` hands to QDir as a single
    // wildcard.
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    return inParentheses.match(filter).captured(1);
}

TEST(Dialogs, TheOpenDialogListsTxtFilesInAnyLetterCase) {
    QFileDialog dialog;
    SetUpOpenDialog1(dialog, QString());
    // Stops the test here, since at(0) and at(1) below need both filters.
    ASSERT_EQ(dialog.nameFilters().size(), 2);
    EXPECT_TRUE(dialog.selectedNameFilter().startsWith(QStringLiteral("TXT")));  // shown without its pattern
    EXPECT_TRUE(dialog.nameFilters().at(0).startsWith(QStringLiteral("TXT (")));
    EXPECT_TRUE(dialog.nameFilters().at(1).startsWith(QStringLiteral("all (")));
    EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("txt"));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);  // several at once
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // No two names differ in letter case alone: Windows would take them for
    // one file.
    for (const char* name : {"report.txt", "Report1.Txt", "REPORT2.TXT", "notes.doc", "txt", "a.txt.bak"}) {
        // Empty files do, as only names are matched; "txt" and "a.txt.bak" would show a pattern
        // that is too loose.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Matched as case-sensitively as the strictest file system would.
    const auto listed = [&](const QString& filter) {
        QStringList names = QDir(folder.path()).entryList({PatternOf(filter)}, QDir::Files | QDir::CaseSensitive,
                                                          QDir::Name);
        return names;
    };
    // Sorted by character code, capitals first: "RE", "Re", "re".
    EXPECT_EQ(listed(dialog.nameFilters().at(0)),
              (QStringList{QStringLiteral("REPORT2.TXT"), QStringLiteral("Report1.Txt"), QStringLiteral("report.txt")}));
    // The second filter has to take "txt" too, a name without a dot.
    EXPECT_EQ(listed(dialog.nameFilters().at(1)).size(), 6);
}

TEST(Dialogs, TheOpenDialogStartsAtThePathChosenLast) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("march.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QFileDialog dialog;
    // Set before the other properties, as Qt asks, so that the folder and selection read below
    // come from Qt's own dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetUpOpenDialog1(dialog, path);
    // Canonical on both sides, as the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    // value(0) gives an empty string when nothing is selected, so the check fails without an index
    // out of range.
    EXPECT_EQ(dialog.selectedFiles().value(0), path);
}

}  // namespace
