#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Cp1251Codec.h"
#include "Error.h"
#include "SourceText.h"

namespace kkm {
namespace {

// Opens the file read-only, or throws the open error, which names the file
// by its full path as the system writes it.
void OpenQFileOrThrow(const QString& path, QFile& file) {
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    const QString shownPath = QDir::toNativeSeparators(fullPath);
    if (QFileInfo(fullPath).isDir()) {
        throw KkmError(FileErrorMessage("open", shownPath, QStringLiteral("Is a directory")));
    }
    file.setFileName(fullPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw KkmError(FileErrorMessage("open", shownPath, file.errorString()));
    }
}

// Reads an open file from its current position to its end.
std::string ReadToEnd(QFile& file) {
    std::string bytes;
    const qint64 size = file.size();
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(bytes.data() + got, size - got);
            if (n < 0) throw KkmError("Failed to Load Stream");
            if (n == 0) break;
            got += n;
        }
        bytes.resize(static_cast<std::size_t>(got));
    }
    // Whatever is beyond the size seen at open (a growing file, or a special
    // file that reports no size) is read as well.
    for (;;) {
        char chunk[65536];
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) throw KkmError("Failed to Load Stream");
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace

std::string FileErrorMessage(std::string_view action, const QString& path, const QString& reason) {
    QString why = reason;
    while (!why.isEmpty()) {
        const QChar last = why.back();
        if (last == u' ' || last == u'\r' || last == u'\n' || last == u'.') {
            why.chop(1);
        } else {
            break;
        }
    }
    return ToCp1251(QStringLiteral("Cannot %1 file \"%2\". %3")
                        .arg(QLatin1String(action.data(), static_cast<qsizetype>(action.size())), path, why));
}

std::string ReadWholeFile(const QString& path) {
    QFile file;
    OpenQFileOrThrow(path, file);
    return ReadToEnd(file);
}

TextLines LoadTextFile(const QString& path) {
    // An error of opening or reading names the file in its message; one of
    // the text's encoding gets the file as its place.
    std::string bytes = ReadWholeFile(path);
    try {
        return TextLines::FromText(DecodeSourceText(std::move(bytes)));
    } catch (KkmError& error) {
        error.InFile(QDir::toNativeSeparators(path).toStdString());
        throw;
    }
}

}  // namespace kkm
