// What could not be done with a file, in the one form every front end shows
// it in: the window's reading of a report, kkm-report's sources and the
// output file.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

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

// The system's description of a C library error number (strerror).
QString ErrorNumberText(int error);

// A folder is no report, though a system may open one for reading: throws
// KkmError "Cannot open file "<shownPath>". Is a directory" (the system's
// description of EISDIR) when `path` names one.
void RefuseFolder(const std::filesystem::path& path, const QString& shownPath);

}  // namespace kkm
