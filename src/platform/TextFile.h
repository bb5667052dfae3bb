// Reading a source report file.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "TextLines.h"

namespace kkm {

// "Cannot <action> file "<path>". <reason>": the message of a file that
// cannot be opened or read, the system's reason without its trailing
// blanks, line breaks and full stops. Windows-1251.
std::string FileErrorMessage(std::string_view action, const QString& path, const QString& reason);

// Opens the file read-only, reads it whole and closes it. Throws KkmError
// "Cannot open file "<path>". <reason>" when it cannot be opened (the full
// path with the system's separators, backslashes on Windows; the system's
// reason without trailing blanks, line breaks and full stops) and
// "Failed to Load Stream" when the read fails. The file is never written.
std::string ReadWholeFile(const QString& path);

// The file's lines, as Windows-1251 text in which CR LF, LF and CR end a
// line: a file in UTF-8 or UTF-16 is converted first (SourceText.h). Bytes
// that its encoding cannot read throw KkmError with the file (with the
// system's separators) and the line.
TextLines LoadTextFile(const QString& path);

}  // namespace kkm
