#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArgumentText.h"
#include "Error.h"
#include "FileError.h"
#include "SourceReader.h"

namespace kkm {
namespace {

// Opens the file read-only, or throws the open error, which names the file
// by its full path as the system writes it.
void OpenQFileOrThrow(const QString& path, QFile& file) {
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    const QString shownPath = QDir::toNativeSeparators(fullPath);
    RefuseFolder(PathOfArgument(fullPath), shownPath);
    file.setFileName(fullPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw KkmError(FileErrorMessage(FileAction::Open, shownPath, file.errorString()));
    }
}

// An open file's bytes from its current position to its end, whatever its
// size was when it was opened (a growing file, a special file that reports
// no size).
class QFileBytes : public ByteSource {
public:
    explicit QFileBytes(QFile& file) : file_(file) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        const qint64 got = file_.read(buffer, static_cast<qint64>(size));
        if (got < 0) throw KkmError("Failed to Load Stream");
        return static_cast<std::size_t>(got);
    }

private:
    QFile& file_;
};

}  // namespace

TextLines LoadTextFile(const QString& path) {
    QFile file;
    OpenQFileOrThrow(path, file);
    QFileBytes bytes(file);
    TextLines lines;
    SourceReader reader;
    reader.Read(bytes, QDir::toNativeSeparators(path).toStdString(),
                [&lines](std::size_t, std::string_view text) { lines.Add(std::string(text)); });
    return lines;
}

}  // namespace kkm
