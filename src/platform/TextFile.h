// Reading a source report file.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "SourceReader.h"
#include "TextLines.h"

namespace kkm {

// The file's lines, as Windows-1251 text in which CR LF, LF and CR end a
// line: a file in UTF-8 or UTF-16 is converted as it is read (SourceReader.h).
// The file is opened read-only and never written. Throws KkmError "Cannot
// open file "<path>". <reason>" when it cannot be opened (the full path with
// the system's separators, backslashes on Windows; the system's reason
// without trailing blanks, line breaks and full stops), "Failed to Load
// Stream" when a read fails, and the decoder's error, with the file (with
// the system's separators) and the line, for bytes its encoding cannot read.
// A FIFO or a device is refused when opened ("... Not a regular file"); a
// file that changes while it is read, and a line longer than `lineLimit`
// bytes, fail with "Failed to Load Stream" (the rest of the file unread);
// memory run out names the file and the line.
TextLines LoadTextFile(const QString& path, std::size_t lineLimit = SourceReader::LineLimit);

}  // namespace kkm
