// File names with wildcards, as a Windows command line gives them: there
// the shell passes "*.txt" on as it stands and each program expands it.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace kkm {

// Whether the last part of the name holds "*" (any run of characters) or
// "?" (any one character).
bool IsFilePattern(const std::filesystem::path& name);

// The files (not folders) in the pattern's folder whose names match its last
// part, in the order of their names; the folder part is kept as written.
// Letter case counts where `ignoreCase` is false. A name that begins with "."
// matches only a pattern that does. Empty when nothing matches or the folder
// cannot be read.
std::vector<std::filesystem::path> FilesMatching(const std::filesystem::path& pattern, bool ignoreCase);

// The files that a command-line argument (as ArgumentFromBytes gives it)
// stands for. Where the shell leaves patterns such as "shift-*.txt" to the
// program (Windows), a pattern is expanded as Windows programs do: the
// matching files in the order of their names, letter case aside. A pattern
// that matches nothing, the name of a file that exists, and every argument
// where the shell expands patterns itself, stand for themselves.
QStringList FilesNamedBy(const QString& argument);

}  // namespace kkm
