#include "SourceFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <thread>

#include "ArgumentText.h"
#include "Cp1251Codec.h"
#include "ThrownError.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t FileSize = 1 << 20;
constexpr std::size_t FirstRead = 4096;

class SourceFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const std::string& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Reads what is left of the file, block by block, to its end.
    static std::size_t ReadToEnd(kkm::SourceFile& file) {
        std::string block(64 * 1024, '\0');
        std::size_t total = 0;
        for (std::size_t got; (got = file.Read(block.data(), block.size())) != 0;) total += got;
        return total;
    }

    QTemporaryDir dir_;
};

// A regular file changed between its first read and its end: whatever the
// change, the reading fails at the end with the front end's message
// (kkm-report names the file; the window says "Failed to Load Stream"); an
// untouched file, or one only read, reads whole.
TEST_F(SourceFileTest, AFileChangedWhileReadFailsAtItsEnd) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> change;  // nothing: left as it is
    };
    const Case cases[] = {
        {"unchanged", {}},
        {"truncated", [](const QString& path) { QFile(path).resize(FileSize / 2); }},
        {"truncated-to-what-was-read", [](const QString& path) { QFile(path).resize(FirstRead); }},
        {"grown",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("Итог продаж: 1\n");
         }},
        {"rewritten-in-place-same-size",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.seek(FileSize - 1);
             file.write("y");
             file.close();
             // A time of its own, where the clock's steps are coarse.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
         }},
#ifndef _WIN32
        // An editor's save: another file put in its place under the name.
        {"replaced",
         [](const QString& path) {
             const QString other = path + QStringLiteral(".new");
             QFile::copy(path, other);
             ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
         }},
#endif
    };
    for (const Case& c : cases) {
        for (const auto failures : {kkm::SourceFile::Failures::Named, kkm::SourceFile::Failures::Stream}) {
            const QString path = Write(QStringLiteral("source.txt"), std::string(FileSize, 'x'));
            const QString shown = QDir::toNativeSeparators(path);
            kkm::SourceFile file(kkm::PathOfArgument(path), shown, failures);
            std::string block(FirstRead, '\0');
            ASSERT_EQ(file.Read(block.data(), block.size()), FirstRead) << c.name;
            if (!c.change) {
                EXPECT_EQ(ReadToEnd(file), FileSize - FirstRead) << c.name;
                EXPECT_EQ(file.Read(block.data(), block.size()), 0u) << c.name;
                continue;
            }
            c.change(path);
            const std::string expected = failures == kkm::SourceFile::Failures::Stream
                                             ? "Failed to Load Stream"
                                             : "Cannot read file \"" + kkm::ToCp1251(shown) +
                                                   "\". The file changed while it was read";
            EXPECT_EQ(kkm::test::ErrorMessageOf([&] { ReadToEnd(file); }), expected) << c.name;
            ASSERT_TRUE(QFile::remove(path)) << c.name;
        }
    }
}

#ifndef _WIN32
// The window takes regular files alone, and refuses a FIFO or a device when
// it opens it, at once: no open waits for a FIFO's writer, nothing is read
// from /dev/zero. kkm-report reads them as they come.
TEST_F(SourceFileTest, FifosAndDevicesAreRefusedWhereOnlyRegularFilesAreTaken) {
    const QString fifo = dir_.filePath(QStringLiteral("x.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        kkm::SourceFile file(kkm::PathOfArgument(path), path, kkm::SourceFile::Failures::Stream,
                             kkm::SourceFile::Takes::RegularOnly);
        EXPECT_EQ(kkm::test::ErrorMessageOf([&] { file.Open(); }),
                  "Cannot open file \"" + path.toStdString() + "\". Not a regular file")
            << path.toStdString();
    }

    std::thread writer([&] {
        QFile end(fifo);
        if (end.open(QIODevice::WriteOnly)) end.write("abc\n");
    });
    kkm::SourceFile file(kkm::PathOfArgument(fifo), fifo);
    EXPECT_EQ(ReadToEnd(file), 4u);
    writer.join();
}
#endif

}  // namespace
