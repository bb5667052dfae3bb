/*
 * Turns an argument with "*" or "?" in its last part into the files it names. On Windows,
 * FilesNamedBy expands a pattern that is not itself an existing path, through FilesMatching, which
 * tests each folder entry with Matches; on other systems it returns the argument unchanged.
 */
#include "FilePattern.h"

#include <algorithm>
#include <cwctype>
#include <system_error>

#include "ArgumentText.h"

namespace kkm {

namespace {

using Text = std::filesystem::path::string_type;

bool SameCharacter(Text::value_type a, Text::value_type b, bool ignoreCase) {
    if (a == b) return true;
    if (!ignoreCase) return false;
    return std::towlower(static_cast<std::wint_t>(a)) == std::towlower(static_cast<std::wint_t>(b));
}

// Matches with one step back to the last "*": linear in practice, and never
// more than the product of the two lengths.
bool Matches(const Text& pattern, const Text& name, bool ignoreCase) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = Text::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, so a "*" in the name cannot use up the pattern's
        // "*" as a plain character.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || SameCharacter(pattern[p], name[n], ignoreCase))) {
            ++p;
            ++n;
        } else if (star != Text::npos) {
            // The last "*" takes one more character and matching restarts after it. For "*ab" and
            // "aab", "b" fails against the second "a", so resume becomes 1 and "ab" then matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool IsFilePattern(const std::filesystem::path& name) {
    const Text last = name.filename().native();
    return last.find_first_of(Text{'*', '?'}) != Text::npos;
}

std::vector<std::filesystem::path> FilesMatching(const std::filesystem::path& pattern, bool ignoreCase) {
    const Text wanted = pattern.filename().native();
    const std::filesystem::path folder = pattern.parent_path();
    std::vector<std::filesystem::path> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, error);
    if (error) return found;
    for (const std::filesystem::directory_entry& entry : entries) {
        const Text name = entry.path().filename().native();
        // Names starting with a dot match only a pattern that starts with one too.
        if (!name.empty() && name.front() == '.' && (wanted.empty() || wanted.front() != '.')) continue;
        if (!Matches(wanted, name, ignoreCase)) continue;
        std::error_code kind;
        if (!entry.is_regular_file(kind)) continue;
        // Rebuilt from the pattern's folder, so "*.txt" gives "a.txt" and not "./a.txt".
        found.push_back(folder / entry.path().filename());
    }
    // Directory iteration has no specified order.
    std::sort(found.begin(), found.end());
    return found;
}

QStringList FilesNamedBy(const QString& argument) {
#ifdef _WIN32
    const std::filesystem::path path = PathOfArgument(argument);
    std::error_code ignored;
    if (IsFilePattern(path) && !std::filesystem::exists(path, ignored)) {
        QStringList files;
        for (const std::filesystem::path& file : FilesMatching(path, true)) files << ArgumentFromPath(file);
        if (!files.isEmpty()) return files;
    }
#endif
    // A pattern without matches also ends here, so the result is never empty.
    return {argument};
}

}  // namespace kkm
