// Writing a program's result to a file the user names, so that nothing the
// user keeps is lost: the command line's -o FILE and the window's workbook.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <span>
#include <vector>

namespace kkm {

enum class OutputBytes {
    Text,  // goes anywhere
    File,  // a file's bytes (a workbook): never to a terminal
};

// The error of a workbook sent to a terminal, in the user's language.
QString NoWorkbookOnTerminal();

// Writes the pieces, one after another (held in strings, or anywhere), to
// the file `name` names (a name as ArgumentText.h keeps it, every byte of
// it; shown in messages as it is given):
// - a regular file, or a name not yet taken, is replaced only by a complete
//   copy: the pieces go to a temporary file beside it, every write checked,
//   the copy flushed to the disk, given the old file's permission bits (a
//   new file: those the process's umask allows) and then renamed into
//   place, and the folder synced. Any failure before the rename leaves the
//   old file exactly as it was and removes the temporary file; so does a
//   signal that stops the program (RemovedOnSignal). A symbolic link stays
//   a link and the file it points to is replaced; a file with several hard
//   links is replaced under this name only, as a new file, and the other
//   names keep the old one.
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
