/*
 * Composes the Windows-1251 message for a failed file action, and throws it as a KkmError when a
 * path names a folder.
 */
#include "FileError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "Cp1251Codec.h"
#include "Error.h"

namespace kkm {

std::string FileErrorMessage(FileAction action, const QString& path, const QString& reason) {
    QString why = reason;
    // The reason ends the message, so its own ending is trimmed: "Is a directory.\r\n" becomes "Is
    // a directory". One made only of these characters becomes empty, which ends the loop before
    // back() is called.
    while (!why.isEmpty()) {
        const QChar last = why.back();
        if (last == u' ' || last == u'\r' || last == u'\n' || last == u'.') {
            why.chop(1);
        } else {
            break;
        }
    }
    QString text;
    switch (action) {
        case FileAction::Open:
            text = QStringLiteral("Cannot open file \"%1\". %2");
            break;
        case FileAction::Read:
            text = QCoreApplication::translate("TextFile", "Cannot read file \"%1\". %2");
            break;
        case FileAction::Write:
            text = QCoreApplication::translate("TextFile", "Cannot write file \"%1\". %2");
            break;
        case FileAction::SyncFolder:
            text = QCoreApplication::translate("TextFile", "Cannot sync the folder of file \"%1\". %2");
            break;
    }
    // Both values go in with one call, so a "%2" inside the path is not taken for the place of the
    // reason.
    return ToCp1251(text.arg(path, why));
}

QString ErrorNumberText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void RefuseFolder(const std::filesystem::path& path, const QString& shownPath) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw KkmError(FileErrorMessage(FileAction::Open, shownPath, ErrorNumberText(EISDIR)));
    }
}

}  // namespace kkm
