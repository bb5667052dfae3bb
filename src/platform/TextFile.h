// Reading a source report file.
#pragma once

#include <QFile>
#include <QString>
#include <string>
#include <string_view>

#include "TextLines.h"

namespace kkm {

// Opens the file read-only, reads it whole and closes it. Throws KkmError
// "Cannot open file "<path>". <reason>" when it cannot be opened (the
// system's reason without trailing blanks, line breaks and full stops) and
// "Failed to Load Stream" when the read fails. The file is never written.
std::string ReadWholeFile(const QString& path);

// A file's bytes, read once from start to end: mapped read-only where the
// system allows it (no copy and no fresh memory to fill), read whole
// otherwise (an empty or special file, a system without mapping). Throws
// as ReadWholeFile does. The bytes stay valid while the object lives; a
// mapped file must not shrink meanwhile.
class FileBytes {
public:
    explicit FileBytes(const QString& path);
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view View() const noexcept { return view_; }

private:
    QFile file_;
    std::string read_;  // the bytes when they are not mapped
    std::string_view view_;
};

// The file's lines: Windows-1251 text in which CR LF, LF and CR end a line.
TextLines LoadTextFile(const QString& path);

}  // namespace kkm
