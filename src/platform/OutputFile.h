// Writing a program's result to a file the user names, so that nothing the
// user keeps is lost: the command line's -o FILE and the window's workbook.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <vector>

namespace kkm {

enum class OutputBytes {
    Text,  // goes anywhere
    File,  // a file's bytes (a workbook): never to a terminal
};

// Which file a name or an open file is, so that an output is never written
// over a file being read: the device and the inode (on Windows the volume's
// serial number and the file's index). Known for regular files only: a
// device or a FIFO can be read and written at once without loss.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file a name leads to, its links followed as the system follows them;
// none for a name of no regular file, or one that cannot be reached.
std::optional<FileIdentity> IdentityOfFileNamed(const QString& name);
// The file a stream reads; none for anything but a regular file.
std::optional<FileIdentity> IdentityOfOpenFile(std::FILE* file);

// The error of a workbook sent to a terminal, in the user's language.
QString NoWorkbookOnTerminal();

// Writes the pieces, one after another (held in strings, or anywhere), to
// the file `name` names (a name as ArgumentText.h keeps it, every byte of
// it; shown in messages as it is given):
// - a regular file, or a name not yet taken, is replaced only by a complete
//   copy: the pieces go to a temporary file beside it, every write checked,
//   the copy flushed to the disk, given the old file's owner (where the
//   process may), extended attributes (its ACL among them; one the process
//   may not set is left out) and permission bits (a new file: those the
//   process's umask allows) and then renamed into place, and the folder
//   synced. Any failure before the rename leaves the old file exactly as it
//   was and removes the temporary file; so does a signal that stops the
//   program (RemovedOnSignal). A file the process may not open for writing
//   is not replaced either ("Permission denied"; on Windows a read-only
//   file, "Access is denied."). The system resolves the name, links and
//   all, as it would to open it, and refuses what it would refuse (a link
//   loop, a planted link in a shared folder); a symbolic link stays a link
//   and the file it points to is replaced, in that file's folder, which is
//   held open meanwhile: a folder moved away while the copy is written is
//   an error, and the copy is removed wherever the folder went. A link to
//   no file is no name to create ("No such file or directory"). A file with
//   several hard links is replaced under this name only, as a new file, and
//   the other names keep the old one.
// - anything else (a device, a FIFO, a terminal, a socket, /dev/stdout,
//   /dev/fd/N) is written into as it is and never replaced; standard output
//   and the other open descriptors named so are written through the
//   program's own descriptor, so that a log opened for appending is
//   appended to.
// Throws KkmError "Cannot write file "<name>". <the system's reason>" (on
// Windows, for a file another program holds open, the system's reason that
// it is in use by another process), NoWorkbookOnTerminal, or, when the file
// is in place but its folder cannot be synced, "Cannot sync the folder of
// file "<name>". <reason>".
void WriteOutputFile(const QString& name, std::span<const std::string_view> pieces,
                     OutputBytes kind = OutputBytes::Text);
void WriteOutputFile(const QString& name, const std::vector<std::string>& pieces,
                     OutputBytes kind = OutputBytes::Text);

}  // namespace kkm
