#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Cp1251Codec.h"
#include "SystemText.h"
#include "ThrownError.h"
#include "Error.h"

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace {

class TextFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
        return path;
    }

    // The message of the KkmError that reading `path` throws.
    static std::string ReadError(const QString& path) {
        return kkm::test::ErrorMessageOf([&] { kkm::LoadTextFile(path); });
    }

    QTemporaryDir dir_;
};

TEST_F(TextFileTest, LineBreaks) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"crlf", "a\r\nb", {"a", "b"}},
        {"crlf-final", "a\r\nb\r\n", {"a", "b"}},
        {"lf", "a\nb", {"a", "b"}},
        {"lf-final", "a\nb\n", {"a", "b"}},
        {"cr", "a\rb", {"a", "b"}},
        {"cr-final", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty-lines-kept", "a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"lf-cr-is-two-breaks", "a\n\rb", {"a", "", "b"}},
        {"only-a-break", "\r\n", {""}},
        {"empty", "", {}},
        {"cp1251-and-nul-kept", std::string("\xC8\xF2\xEE\xE3\0\x98 ", 7) + "\r\n", {std::string("\xC8\xF2\xEE\xE3\0\x98 ", 7)}},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(kkm::LoadTextFile(path).Items(), c.lines) << c.name;
    }
}

// Every byte of a Windows-1251 file reaches the lines unchanged, lines that
// run across the reader's blocks included, and the file is not written.
TEST_F(TextFileTest, ReadsEveryByteUnchanged) {
    std::string bytes;
    std::vector<std::string> lines(1);
    // Longer than two of the reader's blocks. No UTF-8 or UTF-16 mark
    // stands at a line start, so the text is Windows-1251 throughout, and no
    // CR stands before an LF, so each of them ends a line.
    for (int round = 0; round < 2100; ++round) {
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            bytes.push_back(c);
            if (c == '\n' || c == '\r') {
                lines.emplace_back();
            } else {
                lines.back().push_back(c);
            }
        }
    }
    const QString path = Write("all-bytes", bytes);
    EXPECT_EQ(kkm::LoadTextFile(path).Items(), lines);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), bytes);
}

TEST_F(TextFileTest, MissingFileNamesTheFullPathAndTheReason) {
    const QString path = dir_.filePath("no-such-file.txt");
    EXPECT_EQ(ReadError(path), "Cannot open file \"" + QDir::toNativeSeparators(path).toStdString() + "\". " +
                                   kkm::ToCp1251(kkm::test::MissingFileReason()));
}

// Every path a message names is written with the system's separators
// (backslashes on Windows), though Qt hands the reader "/" everywhere.
TEST_F(TextFileTest, MessagesNameTheFileWithTheSystemsSeparators) {
    const QString badUtf8 = Write("bad-utf8.txt", "\xEF\xBB\xBFok\r\n\xC0\xC1\r\n");
    struct Case {
        const char* name;
        QString path;
        bool load;  // the file is the error's place (an error of the text), not in its message
    };
    const Case cases[] = {
        {"missing file", dir_.filePath("sub/missing.txt"), false},
        {"folder", dir_.path(), false},
        {"bytes of no character", badUtf8, true},
    };
    const QString native = QDir::toNativeSeparators(QFileInfo(dir_.path()).absoluteFilePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = kkm::test::ThrownError([&] { kkm::LoadTextFile(c.path); });
        if (!error) continue;
        const std::string shown = c.load ? error->File() : kkm::FromCp1251(error->Message()).toStdString();
        EXPECT_NE(shown.find(native.toStdString()), std::string::npos) << shown;
#ifdef Q_OS_WIN
        EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
        EXPECT_NE(shown.find('\\'), std::string::npos) << shown;
#endif
    }
}

TEST_F(TextFileTest, RelativePathIsShownInFull) {
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const std::string message = ReadError(QStringLiteral("missing.txt"));
    QDir::setCurrent(previous);
    const QString full = QDir::toNativeSeparators(QFileInfo(QDir(dir_.path()).filePath("missing.txt")).absoluteFilePath());
    EXPECT_EQ(message, "Cannot open file \"" + full.toStdString() + "\". " + kkm::ToCp1251(kkm::test::MissingFileReason()));
}

TEST_F(TextFileTest, PathInTheMessageIsWindows1251) {
    const QString path = dir_.filePath(QStringLiteral("отчет.txt"));
    EXPECT_EQ(ReadError(path), "Cannot open file \"" + kkm::ToCp1251(QDir::toNativeSeparators(path)) + "\". " + kkm::ToCp1251(kkm::test::MissingFileReason()));
}

TEST_F(TextFileTest, DirectoryIsRefused) {
    const QString path = dir_.path();
    EXPECT_EQ(ReadError(path), "Cannot open file \"" +
                                   QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString() +
                                   "\". Is a directory");
}

#ifdef Q_OS_LINUX
// A FIFO or a device is refused when it is opened: the open waits for no
// writer, and nothing is read.
TEST_F(TextFileTest, OnlyARegularFileIsRead) {
    const QString fifo = dir_.filePath(QStringLiteral("x.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        EXPECT_EQ(ReadError(path), "Cannot open file \"" + path.toStdString() + "\". Not a regular file");
    }
}

// A line longer than the caller takes stops the reading at it: a line of
// the limit reads, one byte more does not, and a 5 GB file without a line
// end is refused after its first block or so, not read whole.
TEST_F(TextFileTest, ALineOverTheLimitStopsTheReading) {
    constexpr std::size_t limit = 32768;
    const QString fits = Write(QStringLiteral("fits.txt"), std::string(limit, 'a') + "\nb");
    EXPECT_EQ(kkm::LoadTextFile(fits, limit).Items().size(), 2u);
    const QString over = Write(QStringLiteral("over.txt"), "a\n" + std::string(limit + 1, 'a') + "\nb");
    EXPECT_EQ(kkm::test::ErrorMessageOf([&] { kkm::LoadTextFile(over, limit); }), "Failed to Load Stream");
    const QString sparse = Write(QStringLiteral("sparse.txt"), "");
    ASSERT_TRUE(QFile(sparse).resize(qint64{5} << 30));
    EXPECT_EQ(kkm::test::ErrorMessageOf([&] { kkm::LoadTextFile(sparse, limit); }), "Failed to Load Stream");
}

TEST_F(TextFileTest, ReadFailureIsFailedToLoadStream) {
    // /proc/self/mem opens, but reading it from offset 0 fails (nothing is
    // mapped there).
    if (!QFile::exists(QStringLiteral("/proc/self/mem"))) GTEST_SKIP() << "no /proc";
    EXPECT_EQ(ReadError(QStringLiteral("/proc/self/mem")), "Failed to Load Stream");
}
#endif

}  // namespace
