#include "OutputFile.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

#include "ArgumentText.h"
#include "Cp1251Codec.h"
#include "Error.h"
#include "FileError.h"
#include "RemovedOnSignal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#endif

namespace kkm {
namespace {

// One write call takes at most this much: some systems refuse larger ones.
constexpr std::size_t LargestWrite = std::size_t{1} << 30;

// The failure of one step, with the system's reason.
struct Failure {
    QString Reason;
};

QString ShownName(const QString& name) { return DisplayedArgument(name); }

}  // namespace

#ifndef _WIN32

namespace {

QString Reason(int error) { return ErrorNumberText(error); }

void WriteAll(int descriptor, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        const char* at = piece.data();
        std::size_t left = piece.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor, at, std::min(left, LargestWrite));
            if (written < 0) {
                if (errno == EINTR) continue;
                throw Failure{Reason(errno)};
            }
            if (written == 0) throw Failure{Reason(EIO)};
            at += written;
            left -= static_cast<std::size_t>(written);
        }
    }
}

// The descriptor a resolved path names when it is one of this process's
// own open descriptors, as /dev/stdout, /dev/fd/N and /proc/self/fd/N lead
// to: /proc/<this process>/fd/N or /proc/<this process>/task/<thread>/fd/N.
std::optional<int> OwnDescriptor(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    if (folder.filename() != "fd") return std::nullopt;
    std::filesystem::path process = folder.parent_path();
    if (process.parent_path().filename() == "task") process = process.parent_path().parent_path();
    if (process.parent_path() != "/proc" || process.filename() != std::to_string(::getpid())) return std::nullopt;
    const std::string number = path.filename().string();
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(number);
}

// What a name leads to: the path of the file itself, its folder and its
// links followed (so that a link's file is replaced and the link stays), or
// one of the process's own descriptors.
struct Target {
    std::filesystem::path Path;
    std::optional<int> Descriptor;
};

Target Resolve(std::filesystem::path path) {
    // As many links as the system itself follows in one name.
    for (int links = 0; links < 40; ++links) {
        const std::filesystem::path name = path.filename();
        if (name.empty() || name == "." || name == "..") break;
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        char* real = ::realpath(folder.c_str(), nullptr);
        if (real == nullptr) break;  // the write names the reason
        path = std::filesystem::path(real) / name;
        std::free(real);
        if (const std::optional<int> descriptor = OwnDescriptor(path)) return {path, descriptor};
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) break;
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / target;  // an absolute target replaces the folder
    }
    return {path, std::nullopt};
}

void RefuseTerminal(int descriptor, OutputBytes kind) {
    if (kind == OutputBytes::File && ::isatty(descriptor)) throw KkmError(ToCp1251(NoWorkbookOnTerminal()));
}

// A device, a FIFO or one of the process's descriptors: written as it is.
void WriteInto(const Target& target, std::span<const std::string_view> pieces, OutputBytes kind) {
    if (target.Descriptor) {
        RefuseTerminal(*target.Descriptor, kind);
        WriteAll(*target.Descriptor, pieces);
        return;
    }
    const int descriptor = ::open(target.Path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) throw Failure{Reason(errno)};
    try {
        RefuseTerminal(descriptor, kind);
        WriteAll(descriptor, pieces);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    if (::close(descriptor) != 0 && errno != EINTR) throw Failure{Reason(errno)};
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary copy beside the target, removed unless it is renamed into
// place, and on a signal that stops the program.
class TemporaryCopy {
public:
    explicit TemporaryCopy(const std::filesystem::path& target) {
        // Hidden, named after the target; short enough for any file system.
        std::string name = "." + target.filename().string().substr(0, 200) + ".XXXXXX";
        path_ = (target.parent_path() / name).string();
        const SignalsHeld held;
        descriptor_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (descriptor_ < 0) throw Failure{Reason(errno)};
        removed_.emplace(path_, RemovedOnSignal::Kind::File);
    }
    ~TemporaryCopy() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (removed_) ::unlink(path_.c_str());
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    int Descriptor() const noexcept { return descriptor_; }

    // Flushes the copy to the disk and closes it.
    void Close() {
        if (::fsync(descriptor_) != 0) throw Failure{Reason(errno)};
        const int descriptor = std::exchange(descriptor_, -1);
        if (::close(descriptor) != 0 && errno != EINTR) throw Failure{Reason(errno)};
    }

    void RenameTo(const std::filesystem::path& target) {
        const SignalsHeld held;
        if (::rename(path_.c_str(), target.c_str()) != 0) throw Failure{Reason(errno)};
        removed_.reset();
    }

private:
    std::string path_;
    int descriptor_ = -1;
    std::optional<RemovedOnSignal> removed_;
};

// Makes the rename last: the folder's entry is on the disk too. A file
// system that cannot sync a folder says EINVAL, and has nothing to sync.
std::optional<QString> SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return Reason(errno);
    std::optional<QString> failure;
    if (::fsync(descriptor) != 0 && errno != EINVAL) failure = Reason(errno);
    ::close(descriptor);
    return failure;
}

void Replace(const Target& target, const struct stat* old, std::span<const std::string_view> pieces) {
    TemporaryCopy copy(target.Path);
    if (::fchmod(copy.Descriptor(), old != nullptr ? old->st_mode & 07777 : NewFileMode()) != 0) {
        throw Failure{Reason(errno)};
    }
    // The owner too, where the process may give it (as root): a file
    // replaced by an administrator stays its user's.
    if (old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        [[maybe_unused]] const int ignored = ::fchown(copy.Descriptor(), old->st_uid, old->st_gid);
    }
    WriteAll(copy.Descriptor(), pieces);
    copy.Close();
    copy.RenameTo(target.Path);
}

}  // namespace

void WriteOutputFile(const QString& name, std::span<const std::string_view> pieces, OutputBytes kind) {
    const Target target = Resolve(PathOfArgument(name));
    try {
        struct stat status {};
        if (target.Descriptor) {
            WriteInto(target, pieces, kind);
        } else if (::stat(target.Path.c_str(), &status) != 0) {
            if (errno != ENOENT) throw Failure{Reason(errno)};
            Replace(target, nullptr, pieces);
        } else if (S_ISDIR(status.st_mode)) {
            throw Failure{Reason(EISDIR)};
        } else if (S_ISREG(status.st_mode)) {
            Replace(target, &status, pieces);
        } else {
            WriteInto(target, pieces, kind);
        }
    } catch (const Failure& failure) {
        throw KkmError(FileErrorMessage(FileAction::Write, ShownName(name), failure.Reason));
    }
    if (target.Descriptor) return;
    if (const std::optional<QString> failure = SyncFolder(target.Path.parent_path())) {
        throw KkmError(FileErrorMessage(FileAction::SyncFolder, ShownName(name), *failure));
    }
}

#else  // Windows

namespace {

QString Reason(DWORD error) { return qt_error_string(static_cast<int>(error)); }

[[noreturn]] void FailWithLastError() { throw Failure{Reason(GetLastError())}; }

void WriteAll(HANDLE file, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        const char* at = piece.data();
        std::size_t left = piece.size();
        while (left > 0) {
            DWORD written = 0;
            if (!WriteFile(file, at, static_cast<DWORD>(std::min(left, LargestWrite)), &written, nullptr)) {
                FailWithLastError();
            }
            if (written == 0) throw Failure{Reason(ERROR_WRITE_FAULT)};
            at += written;
            left -= written;
        }
    }
}

struct Handle {
    HANDLE Value = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (Value != INVALID_HANDLE_VALUE) CloseHandle(Value);
    }
};

// A device (NUL, CON, a named pipe): written as it is.
void WriteInto(const std::wstring& path, std::span<const std::string_view> pieces, OutputBytes kind) {
    Handle file{CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.Value == INVALID_HANDLE_VALUE) FailWithLastError();
    DWORD mode = 0;
    if (kind == OutputBytes::File && GetConsoleMode(file.Value, &mode)) {
        throw KkmError(ToCp1251(NoWorkbookOnTerminal()));
    }
    WriteAll(file.Value, pieces);
}

// Whether another program holds the file open without letting it be
// replaced (a spreadsheet showing the workbook).
bool HeldByAnotherProgram(const std::wstring& path) {
    Handle file{CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    return file.Value == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The temporary copy beside the target, removed unless it is renamed.
class TemporaryCopy {
public:
    explicit TemporaryCopy(const std::filesystem::path& target) {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : L".";
        for (unsigned attempt = 0;; ++attempt) {
            const std::wstring name = L"~" + target.filename().wstring().substr(0, 200) + L"." +
                                      std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring(GetTickCount() + attempt) + L".tmp";
            path_ = (folder / name).wstring();
            file_.Value = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
            if (file_.Value != INVALID_HANDLE_VALUE) return;
            if (GetLastError() != ERROR_FILE_EXISTS || attempt >= 100) FailWithLastError();
        }
    }
    ~TemporaryCopy() {
        if (!renamed_) {
            if (file_.Value != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(file_.Value, INVALID_HANDLE_VALUE));
            DeleteFileW(path_.c_str());
        }
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    HANDLE File() const noexcept { return file_.Value; }

    void Close() {
        if (!FlushFileBuffers(file_.Value)) FailWithLastError();
        if (!CloseHandle(std::exchange(file_.Value, INVALID_HANDLE_VALUE))) FailWithLastError();
    }

    void RenameTo(const std::wstring& target) {
        if (MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            renamed_ = true;
            return;
        }
        DWORD error = GetLastError();
        if ((error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) &&
            HeldByAnotherProgram(target)) {
            error = ERROR_SHARING_VIOLATION;
        }
        throw Failure{Reason(error)};
    }

private:
    std::wstring path_;
    Handle file_;
    bool renamed_ = false;
};

// What a name is on Windows: a device, or a disk file (or a new name) to be
// replaced, given by its final path (the file behind a link). Asked with no
// access at all, which any sharing allows; the handle is closed at once,
// since an open handle keeps the file from being replaced.
enum class Target { Device, File };

Target Probe(std::wstring& path) {
    Handle probe{CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (probe.Value == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) throw Failure{Reason(error)};
        return Target::File;
    }
    if (GetFileType(probe.Value) != FILE_TYPE_DISK) return Target::Device;
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(probe.Value, &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw Failure{ErrorNumberText(EISDIR)};
    }
    std::wstring final(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(probe.Value, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (length > 0 && length < final.size()) path = final.substr(0, length);
    return Target::File;
}

}  // namespace

void WriteOutputFile(const QString& name, std::span<const std::string_view> pieces, OutputBytes kind) {
    std::wstring path = PathOfArgument(name).wstring();
    try {
        if (Probe(path) == Target::Device) {
            WriteInto(path, pieces, kind);
            return;
        }
        TemporaryCopy copy{std::filesystem::path(path)};
        WriteAll(copy.File(), pieces);
        copy.Close();
        copy.RenameTo(path);
    } catch (const Failure& failure) {
        throw KkmError(FileErrorMessage(FileAction::Write, ShownName(name), failure.Reason));
    }
}

#endif

QString NoWorkbookOnTerminal() {
    return QCoreApplication::translate(
        "OutputFile", "The workbook is not written to a terminal: give -o FILE or redirect the output.");
}

void WriteOutputFile(const QString& name, const std::vector<std::string>& pieces, OutputBytes kind) {
    WriteOutputFile(name, std::vector<std::string_view>(pieces.begin(), pieces.end()), kind);
}

}  // namespace kkm
