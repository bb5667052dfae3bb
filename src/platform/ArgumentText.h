// Command-line arguments as texts that keep every byte.
//
// An argument is a byte string: a file name unpacked from an archive made on
// Windows may be Windows-1251, not UTF-8. The parser works on QStrings, so
// each argument is decoded as UTF-8 with every byte that is not part of a
// valid UTF-8 sequence kept as a lone surrogate (U+DC80 + the byte), which no
// valid text contains. Encoding the argument back gives its bytes exactly.
#pragma once

#include <QString>
#include <QStringView>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kkm {

// The argument's bytes as a text, undecodable bytes kept.
QString ArgumentFromBytes(std::string_view bytes);

// The argument's bytes again.
std::string BytesOfArgument(QStringView argument);

// The file an argument names, as the system spells names: its bytes on
// POSIX systems, its UTF-16 text on Windows, whose arguments come as text.
std::filesystem::path PathOfArgument(QStringView argument);
QString ArgumentFromPath(const std::filesystem::path& path);

// The argument for a message, the workbook and the check: a name (the text
// between two separators) that is not valid UTF-8 is shown decoded as
// Windows-1251, as the files from a Windows share or an archive made there
// are named; the others as they are. The bytes stay the name opened.
QString DisplayedArgument(QStringView argument);

// The program's arguments, its name first, as the bytes that
// ArgumentFromBytes takes, from `argv` as main() was given it (copied
// before Qt sees it): on POSIX systems those bytes themselves; on Windows,
// which gives the command line as UTF-16 text (the narrow argv has lost what
// the ANSI code page cannot spell), the UTF-8 of that text, taken from the
// QCoreApplication that must exist by then.
std::vector<std::string> ProgramArguments(std::vector<std::string> argv);

}  // namespace kkm
