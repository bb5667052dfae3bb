#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "ArgumentText.h"
#include "Error.h"
#include "SourceFile.h"
#include "SourceReader.h"

namespace kkm {

TextLines LoadTextFile(const QString& path, std::size_t lineLimit) {
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    // The open error names the file by its full path as the system writes it.
    SourceFile file(PathOfArgument(fullPath), QDir::toNativeSeparators(fullPath), SourceFile::Failures::Stream,
                    SourceFile::Takes::RegularOnly);
    file.Open();
    TextLines lines;
    SourceReader reader;
    reader.LimitLines(lineLimit);
    try {
        reader.Read(file, QDir::toNativeSeparators(path).toStdString(),
                    [&lines](std::size_t, std::string_view text) { lines.Add(std::string(text)); });
    } catch (const SourceLimitError& error) {
        // A line the caller cannot take ends the reading there, the rest unread.
        if (error.Why() == SourceLimitError::Cause::LineTooLong) throw KkmError("Failed to Load Stream");
        throw;
    }
    return lines;
}

}  // namespace kkm
