// File names with wildcards, as a Windows command line gives them: there
// the shell passes "*.txt" on as it stands and each program expands it.
#pragma once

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

}  // namespace kkm
