/*
 * Checks which paths count as file patterns and which files a pattern finds. The search test fills
 * a temporary folder with empty files and one subfolder, runs each pattern there, and compares the
 * names found, in order, with the expected list.
 */
#include "FilePattern.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Keeps the order of the paths, so comparing the names checks the sorting too.
std::vector<std::string> Names(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> names;
    for (const std::filesystem::path& path : paths) names.push_back(path.filename().string());
    return names;
}

TEST(FilePattern, OnlyTheLastPartCanBeAPattern) {
    EXPECT_TRUE(kkm::IsFilePattern("reports/*.txt"));
    EXPECT_TRUE(kkm::IsFilePattern("kkm-?.txt"));
    EXPECT_FALSE(kkm::IsFilePattern("reports/march.txt"));
    EXPECT_FALSE(kkm::IsFilePattern("re*ports/march.txt"));
    EXPECT_FALSE(kkm::IsFilePattern("-"));
}

TEST(FilePattern, MatchesFilesByNameInOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"b-march.txt", "a-february.TXT", "c.txt.bak", ".hidden.txt", "kkm-1.txt", "kkm-12.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    const std::filesystem::path root = dir.path().toStdString();

    struct Case {
        const char* pattern;
        bool ignoreCase;
        std::vector<std::string> names;
    };
    // A pattern has to cover the whole name, so *.txt leaves out c.txt.bak. In the expected order
    // kkm-1.txt precedes kkm-12.txt, as the point (46) is below the digit 2 (50).
    const Case cases[] = {
        {"*.txt", false, {"b-march.txt", "kkm-1.txt", "kkm-12.txt"}},  // no folder, no hidden file
        {"*.txt", true, {"a-february.TXT", "b-march.txt", "kkm-1.txt", "kkm-12.txt"}},
        {"kkm-?.txt", false, {"kkm-1.txt"}},
        {"kkm-*.txt", false, {"kkm-1.txt", "kkm-12.txt"}},
        {"*a*c*", false, {"b-march.txt"}},
        {"*", false, {"a-february.TXT", "b-march.txt", "c.txt.bak", "kkm-1.txt", "kkm-12.txt"}},
        {".*", false, {".hidden.txt"}},
        {"*.csv", false, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::filesystem::path> found = kkm::FilesMatching(root / c.pattern, c.ignoreCase);
        EXPECT_EQ(Names(found), c.names) << c.pattern;
        // Names drops the folder, so it is checked here.
        for (const std::filesystem::path& path : found) EXPECT_EQ(path.parent_path(), root) << c.pattern;
    }
    // A folder that does not exist gives an empty list, as a pattern without a match does.
    EXPECT_TRUE(kkm::FilesMatching(root / "missing" / "*.txt", false).empty());
}

}  // namespace
