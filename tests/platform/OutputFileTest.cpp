// The writer of output files through its interface, on every system: a file
// is replaced whole, a failure keeps the old one, and on Windows a file that
// another program holds open is named as such. (The faults that need a
// second process, a device or a full disk: tests/cli/OutputFaultsTest.cpp.)
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "Cp1251Codec.h"
#include "Error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RemovedOnSignal.h"
#endif

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    static std::string Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return "(none)";
        return file.readAll().toStdString();
    }
    static void Write(const QString& path, const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QStringList Names() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // The message of the error that writing gives, UTF-8; empty when none.
    static QString WritingError(const QString& name, const std::vector<std::string>& pieces) {
        try {
            kkm::WriteOutputFile(name, pieces);
        } catch (const kkm::KkmError& error) {
            return kkm::FromCp1251(error.Message());
        }
        return {};
    }

    QTemporaryDir dir_;
};

TEST_F(OutputFileTest, ReplacesAFileWithThePiecesWhole) {
    const QString target = Path(QStringLiteral("Итоги 2008.csv"));
    EXPECT_EQ(WritingError(target, {"year,", "", "sales\n", std::string(100000, 'x')}), QString());
    EXPECT_EQ(Read(target), "year,sales\n" + std::string(100000, 'x'));
    EXPECT_EQ(WritingError(target, {"again\n"}), QString());
    EXPECT_EQ(Read(target), "again\n");
    EXPECT_EQ(Names(), QStringList{QStringLiteral("Итоги 2008.csv")});
}

TEST_F(OutputFileTest, AFailureKeepsWhatWasThereAndNamesTheReason) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    const QString folder = Path(QStringLiteral("folder"));
    const QString missing = Path(QStringLiteral("no folder/out.csv"));
    for (const QString& target : {folder, missing}) {
        const QString error = WritingError(target, {"text\n"});
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file \"%1\". ").arg(target))) << error.toStdString();
        // The system's reason follows, never an empty or unknown one.
        EXPECT_GT(error.size(), QStringLiteral("Cannot write file \"%1\". ").arg(target).size() + 3);
        EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << error.toStdString();
    }
    EXPECT_EQ(Names(), QStringList{QStringLiteral("folder")});
}

#ifndef _WIN32
// A signal that stops the program removes what is registered: a file, a
// folder with whatever files stand in it, and a file within an open folder
// wherever that folder has been moved, then ends the program by the signal
// itself; whatever signal ends a program by default.
TEST_F(OutputFileTest, ASignalRemovesTheRegisteredFilesAndFolders) {
    const QString folder = Path(QStringLiteral("library"));
    const QString copy = Path(QStringLiteral(".book.xlsx.AbC123"));
    const QString target = Path(QStringLiteral("target"));
    const QString moved = Path(QStringLiteral("moved"));
    const auto prepare = [&] {
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("library")));
        Write(folder + QStringLiteral("/its own temporary file"), "x");
        Write(folder + QStringLiteral("/workbook.xlsx"), "PK");
        Write(copy, "half a workbook");
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("target")));
        Write(target + QStringLiteral("/sums.csv"), "the sums she keeps");
        Write(target + QStringLiteral("/.sums.csv.XyZ789"), "half the sums");
    };
    Write(Path(QStringLiteral("book.xlsx")), "the workbook she keeps");
    for (const int sent : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM,
                           SIGPROF, SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(sent);
        prepare();
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const int within = open(target.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
            const kkm::RemovedOnSignal removedFolder(folder.toStdString(), kkm::RemovedOnSignal::Kind::Folder);
            const kkm::RemovedOnSignal removedCopy(copy.toStdString(), kkm::RemovedOnSignal::Kind::File);
            const kkm::RemovedOnSignal removedWithin(within, ".sums.csv.XyZ789");
            if (rename(target.toLocal8Bit().constData(), moved.toLocal8Bit().constData()) != 0) _exit(1);
            raise(sent);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sent) << status;
        EXPECT_EQ(Names(), (QStringList{QStringLiteral("book.xlsx"), QStringLiteral("moved")}));
        EXPECT_EQ(QDir(moved).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("sums.csv")});
        ASSERT_TRUE(QDir(moved).removeRecursively());
    }
    EXPECT_EQ(Read(Path(QStringLiteral("book.xlsx"))), "the workbook she keeps");
}
#endif

#ifdef _WIN32
// A spreadsheet holds the workbook it shows open without letting it be
// replaced: the message says the file is in use, and the file stays.
TEST_F(OutputFileTest, AFileHeldByAnotherProgramIsNamedInUseAndKept) {
    const QString target = Path(QStringLiteral("book.xlsx"));
    Write(target, "the workbook on show");
    const std::wstring wide = QDir::toNativeSeparators(target).toStdWString();
    const HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const QString error = WritingError(target, {"a new workbook"});
    CloseHandle(held);
    QString inUse = qt_error_string(ERROR_SHARING_VIOLATION);
    while (inUse.endsWith(u'.') || inUse.endsWith(u' ') || inUse.endsWith(u'\n') || inUse.endsWith(u'\r')) inUse.chop(1);
    EXPECT_EQ(error, QStringLiteral("Cannot write file \"%1\". %2").arg(target, inUse));
    EXPECT_EQ(Read(target), "the workbook on show");
    EXPECT_EQ(Names(), QStringList{QStringLiteral("book.xlsx")});
}

// NUL takes every byte and is no file to replace.
TEST_F(OutputFileTest, ADeviceIsWrittenInto) { EXPECT_EQ(WritingError(QStringLiteral("NUL"), {"text\n"}), QString()); }
#endif

}  // namespace
