/*
 * Finds the guide on disk and ties F1 to opening it. Each press looks the file up again from the
 * program's folder, so a language switched meanwhile takes effect without installing the key anew.
 */
#include "Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>
#include <QWidget>

namespace kkm {

QString GuideFile(const QString& programFolder, UiLanguage language) {
    const QString name = language == UiLanguage::Russian ? QStringLiteral("guide.ru.html")
                                                         : QStringLiteral("guide.en.html");
    const QDir program(programFolder);
    const QStringList folders = {
        QStringLiteral("help"),
        QStringLiteral("../share/kkm-report/help"),
        QStringLiteral("../../share/kkm-report/help"),
    };
    for (const QString& folder : folders) {
        const QString file = QDir::cleanPath(program.filePath(folder + u'/' + name));
        if (QFileInfo(file).isFile()) return file;
    }
    // No folder holds the guide, yet the caller still gets a path it can name in its message.
    return QDir::cleanPath(program.filePath(folders.front() + u'/' + name));
}

QShortcut* InstallGuideKey(QWidget& window, UrlOpener open, GuideNotOpened notOpened) {
    // The window is the shortcut's parent and deletes it, so the returned pointer is not the
    // caller's to free.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setContext(Qt::WindowShortcut);
    // The callbacks are moved into the lambda because presses come after this function has
    // returned.
    QObject::connect(key, &QShortcut::activated, &window, [open = std::move(open), notOpened = std::move(notOpened)] {
        const QString guide = GuideFile(QCoreApplication::applicationDirPath(), WindowLanguage());
        if (open(QUrl::fromLocalFile(guide))) return;
        notOpened(QCoreApplication::translate("Help", "The guide could not be opened in a browser. It is the file %1")
                      .arg(QDir::toNativeSeparators(guide)));
    });
    return key;
}

bool OpenInBrowser(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace kkm
