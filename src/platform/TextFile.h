// Reading a source report file.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "TextLines.h"

namespace kkm {

// What could not be done with a file.
enum class FileAction {
    Open,        // "Cannot open file ...": the window's own text, the same in every language
    Read,        // "Cannot read file ...", in the user's language
    Write,       // "Cannot write file ...", in the user's language
    SyncFolder,  // "Cannot sync the folder of file ...", in the user's language
};

// "Cannot <action> file "<path>". <reason>": the message of a file that
// cannot be opened, read or written, the system's reason without its
// trailing blanks, line breaks and full stops. Windows-1251.
std::string FileErrorMessage(FileAction action, const QString& path, const QString& reason);

// The file's lines, as Windows-1251 text in which CR LF, LF and CR end a
// line: a file in UTF-8 or UTF-16 is converted as it is read (SourceReader.h).
// The file is opened read-only and never written. Throws KkmError "Cannot
// open file "<path>". <reason>" when it cannot be opened (the full path with
// the system's separators, backslashes on Windows; the system's reason
// without trailing blanks, line breaks and full stops), "Failed to Load
// Stream" when a read fails, and the decoder's error, with the file (with
// the system's separators) and the line, for bytes its encoding cannot read.
TextLines LoadTextFile(const QString& path);

}  // namespace kkm
