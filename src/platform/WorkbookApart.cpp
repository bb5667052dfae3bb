#include "WorkbookApart.h"

#include <QCoreApplication>
#include <QDir>
#include <new>

#include "Cp1251Codec.h"
#include "Error.h"
#include "FileError.h"
#include "Workbook.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ArgumentText.h"
#include "RemovedOnSignal.h"
#endif

namespace kkm {

// Here, not in Workbook.cpp: kkm-report asks for them without making a
// workbook, and Workbook.cpp brings the spreadsheet library with it, which
// kkm-report loads as a module only to make one (the workbook module takes
// them from the program).
QString WorkbookTemporaryBase() {
#ifdef _WIN32
    return QDir::tempPath();
#else
    const QString given = qEnvironmentVariable("TMPDIR");
    return given.isEmpty() ? QStringLiteral("/tmp") : given;
#endif
}

std::string WorkbookFolderMessage(const QString& base, const QString& why) {
    return ToCp1251(
        QCoreApplication::translate("Workbook", "Cannot make a temporary folder for the workbook in \"%1\": %2")
            .arg(QDir::toNativeSeparators(base), why));
}

std::string WorkbookMemoryMessage(std::size_t records) {
    return ToCp1251(QCoreApplication::translate("Workbook", "not enough memory to make the workbook (%n records)",
                                                nullptr, static_cast<int>(records)));
}

#ifdef _WIN32

std::string WorkbookMadeApart(const std::function<std::string()>& make, std::size_t records) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        throw KkmError(WorkbookMemoryMessage(records));
    }
}

#else

namespace {

// How the child ended, as its status says.
enum ChildStatus : int { Made = 0, Failed = 3, OutOfMemory = 4 };

[[noreturn]] void CannotMake(int error) {
    throw KkmError(ToCp1251(QCoreApplication::translate("Workbook", "Cannot make the workbook: %1")
                                .arg(ErrorNumberText(error))));
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Reads `fd` to its end into `text`.
bool ReadAll(int fd, std::string& text) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The child: the workbook's bytes into `data`, or its error's message,
// file and line into `error`; never back into the caller's code.
[[noreturn]] void MakeInChild(const std::function<std::string()>& make, const std::string& folder, int data,
                              int error) {
    // The library's temporary files go into the caller's folder, which the
    // caller removes whatever happens here.
    ::setenv("TMPDIR", folder.c_str(), 1);
    // The library's own notes of its failures are no message of the
    // program's: the caller says what became of the workbook.
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, 2);
    try {
        const std::string bytes = make();
        ::_exit(WriteAll(data, bytes.data(), bytes.size()) ? Made : Failed);
    } catch (const KkmError& failure) {
        const std::string told =
            failure.Message() + '\0' + failure.File() + '\0' + std::to_string(failure.Line());
        WriteAll(error, told.data(), told.size());
        ::_exit(Failed);
    } catch (const std::bad_alloc&) {
        ::_exit(OutOfMemory);
    } catch (...) {
        ::_exit(OutOfMemory);
    }
}

// The child's error as it threw it.
KkmError ErrorFrom(const std::string& told) {
    const std::size_t fileAt = told.find('\0');
    if (fileAt == std::string::npos) return KkmError(told);
    const std::size_t lineAt = told.find('\0', fileAt + 1);
    KkmError error(told.substr(0, fileAt));
    if (lineAt == std::string::npos) return error;
    const std::string file = told.substr(fileAt + 1, lineAt - fileAt - 1);
    const std::size_t line = std::strtoull(told.c_str() + lineAt + 1, nullptr, 10);
    if (line != 0) error.AtLine(line);
    if (!file.empty()) error.InFile(file);
    return error;
}

// A private folder for the child's temporary files, made where the
// workbook's are (WorkbookTemporaryBase), removed with whatever is in it
// when this ends.
class ChildFolder {
public:
    ChildFolder() {
        const QString base = WorkbookTemporaryBase();
        std::string pattern = PathOfArgument(base).string() + "/kkm-workbook-XXXXXX";
        // Made and registered as one step.
        const SignalsHeld held;
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw KkmError(WorkbookFolderMessage(base, ErrorNumberText(errno)));
        }
        path_ = pattern;
        removed_.emplace(path_, RemovedOnSignal::Kind::Folder);
    }
    ~ChildFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ChildFolder(const ChildFolder&) = delete;
    ChildFolder& operator=(const ChildFolder&) = delete;
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
    std::optional<RemovedOnSignal> removed_;
};

// Both ends of a pipe, closed as they go out of use.
struct Pipe {
    int Read = -1;
    int Write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) CannotMake(errno);
        Read = ends[0];
        Write = ends[1];
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead() noexcept {
        if (Read >= 0) ::close(Read);
        Read = -1;
    }
    void CloseWrite() noexcept {
        if (Write >= 0) ::close(Write);
        Write = -1;
    }
};

// Waits for the child; one still running when the caller gives up (its
// bytes could not be held) is ended first.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

}  // namespace

std::string WorkbookMadeApart(const std::function<std::string()>& make, std::size_t records) {
    const ChildFolder folder;
    Pipe data;
    Pipe error;
    const pid_t pid = ::fork();
    if (pid < 0) {
        if (errno == ENOMEM || errno == EAGAIN) throw KkmError(WorkbookMemoryMessage(records));
        CannotMake(errno);
    }
    if (pid == 0) MakeInChild(make, folder.Path(), data.Write, error.Write);
    Child child(pid);
    const ChildEndedOnSignal endedOnSignal(pid);
    data.CloseWrite();
    error.CloseWrite();
    std::string bytes;
    std::string told;
    const bool read = ReadAll(data.Read, bytes) && ReadAll(error.Read, told);
    const int readError = errno;
    const int status = child.Wait();
    if (WIFEXITED(status) && WEXITSTATUS(status) == Made && read) return bytes;
    if (WIFEXITED(status) && WEXITSTATUS(status) == Failed && !told.empty()) throw ErrorFrom(told);
    if (!read) CannotMake(readError);
    throw KkmError(WorkbookMemoryMessage(records));
}

#endif

}  // namespace kkm
