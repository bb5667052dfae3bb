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
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int value = -1) noexcept : value_(value) {}
    ~Descriptor() {
        if (value_ >= 0) ::close(value_);
    }
    Descriptor(Descriptor&& other) noexcept : value_(std::exchange(other.value_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }
    int Get() const noexcept { return value_; }
    int Release() noexcept { return std::exchange(value_, -1); }
    explicit operator bool() const noexcept { return value_ >= 0; }

private:
    int value_;
};

struct stat StatusOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) throw Failure{Reason(errno)};
    return status;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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

// Whether the name spells one of the process's own descriptors, through
// links such as /dev/stdout: such a name is written through the descriptor,
// so that a log opened for appending is appended to. Only the spelling is
// read here; the file itself is the one the system opens by the name.
std::optional<int> DescriptorNamedBy(std::filesystem::path path) {
    for (int links = 0; links < 40; ++links) {
        const std::filesystem::path name = path.filename();
        if (name.empty() || name == "." || name == "..") break;
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        char* real = ::realpath(folder.c_str(), nullptr);
        if (real == nullptr) break;
        path = std::filesystem::path(real) / name;
        std::free(real);
        if (const std::optional<int> descriptor = OwnDescriptor(path)) return descriptor;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) break;
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / target;  // an absolute target replaces the folder
    }
    return std::nullopt;
}

void RefuseTerminal(int descriptor, OutputBytes kind) {
    if (kind == OutputBytes::File && ::isatty(descriptor)) throw KkmError(ToCp1251(NoWorkbookOnTerminal()));
}

// A device, a FIFO or one of the process's descriptors: written as it is.
void WriteInto(int descriptor, std::span<const std::string_view> pieces, OutputBytes kind) {
    RefuseTerminal(descriptor, kind);
    WriteAll(descriptor, pieces);
}

void WriteInto(const std::filesystem::path& path, std::span<const std::string_view> pieces, OutputBytes kind) {
    Descriptor file{::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)};
    if (!file) throw Failure{Reason(errno)};
    WriteInto(file.Get(), pieces, kind);
    if (::close(file.Release()) != 0 && errno != EINTR) throw Failure{Reason(errno)};
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The folder a file is replaced in, held open: the copy is made, renamed
// and removed through it. `Path` is the name it was opened by, which must
// still lead to it when the copy is renamed.
struct Folder {
    Descriptor Open;
    std::filesystem::path Path;
};

// Opens a folder by a path that holds no symbolic link: the folder a file's
// descriptor stands in, as the system names it. (openat2 has no wrapper in
// every C library; a system without it has the path opened plainly, and
// the name checked in it all the same.)
Descriptor OpenFolderWithoutLinks(const std::filesystem::path& path) {
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    long opened = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (opened < 0 && errno == ENOSYS) opened = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) throw Failure{Reason(errno)};
    return Descriptor{static_cast<int>(opened)};
}

// The path the system keeps for an open descriptor; none without /proc
// (a chroot that has not mounted it).
std::optional<std::filesystem::path> PathOfDescriptor(int descriptor) {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length < 0 && errno == ENOENT && ::access("/proc/self", F_OK) != 0) return std::nullopt;
    if (length < 0) throw Failure{Reason(errno)};
    if (static_cast<std::size_t>(length) >= path.size()) throw Failure{Reason(ENAMETOOLONG)};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// The folder and the name in it of the regular file `file` (opened by the
// system's own resolution of the user's name `given`, O_PATH): taken from
// the descriptor, and the name in that folder checked to be the same file,
// so that no link in the user's name is read by the program itself.
// Without /proc the folder is the name's own, as the system resolves it,
// and a name that is itself a link fails the check.
std::pair<Folder, std::string> FolderOfFile(const std::filesystem::path& given, int file, const struct stat& status) {
    const std::optional<std::filesystem::path> kept = PathOfDescriptor(file);
    Folder folder;
    std::string name;
    if (kept) {
        folder = Folder{OpenFolderWithoutLinks(kept->parent_path()), kept->parent_path()};
        name = kept->filename().string();
    } else {
        const std::filesystem::path path = given.has_parent_path() ? given.parent_path() : ".";
        folder = Folder{Descriptor{::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}, path};
        if (!folder.Open) throw Failure{Reason(errno)};
        name = given.filename().string();
    }
    struct stat there {};
    if (::fstatat(folder.Open.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) throw Failure{Reason(errno)};
    // Moved or replaced between the two looks: nothing is written.
    if (!SameFile(there, status)) throw Failure{Reason(EAGAIN)};
    return {std::move(folder), std::move(name)};
}

// The folder of a name not yet taken, as the system resolves it; the name
// must still be free there. A link to no file is no name to create: the
// file it points to is never made through it.
std::pair<Folder, std::string> FolderOfNewName(const std::filesystem::path& path) {
    const std::filesystem::path given = path.has_parent_path() ? path.parent_path() : ".";
    Descriptor opened{::open(given.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!opened) throw Failure{Reason(errno)};
    std::string name = path.filename().string();
    struct stat there {};
    if (::fstatat(opened.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        throw Failure{Reason(S_ISLNK(there.st_mode) ? ENOENT : EAGAIN)};
    }
    if (errno != ENOENT) throw Failure{Reason(errno)};
    return {Folder{std::move(opened), given}, std::move(name)};
}

// A name for the copy that no file has: hidden, named after the target,
// short enough for any file system.
std::string CopyName(const std::string& target) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)) ^
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&random));
        for (unsigned i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string name = "." + target.substr(0, 200) + ".";
    for (const unsigned char byte : random) name.push_back(Letters[byte % (sizeof Letters - 1)]);
    return name;
}

// The temporary copy beside the target, in its folder, removed unless it
// is renamed into place, and on a signal that stops the program.
class TemporaryCopy {
public:
    TemporaryCopy(const Folder& folder, const std::string& target) : folder_(folder) {
        for (int attempt = 0;; ++attempt) {
            name_ = CopyName(target);
            const SignalsHeld held;
            descriptor_ = ::openat(folder_.Open.Get(), name_.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
            if (descriptor_ >= 0) {
                removed_.emplace(folder_.Open.Get(), name_);
                return;
            }
            if (errno != EEXIST || attempt >= 100) throw Failure{Reason(errno)};
        }
    }
    ~TemporaryCopy() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (removed_) ::unlinkat(folder_.Open.Get(), name_.c_str(), 0);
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

    // Renames the copy to the target's name, in the folder its path still
    // leads to: a folder moved away meanwhile is no longer where the user's
    // name points, and the copy is removed from wherever it went.
    void RenameTo(const std::string& target) {
        struct stat now {};
        if (::stat(folder_.Path.c_str(), &now) != 0) throw Failure{Reason(errno)};
        if (!SameFile(now, StatusOf(folder_.Open.Get()))) throw Failure{Reason(ENOENT)};
        const SignalsHeld held;
        if (::renameat(folder_.Open.Get(), name_.c_str(), folder_.Open.Get(), target.c_str()) != 0) {
            throw Failure{Reason(errno)};
        }
        removed_.reset();
    }

private:
    const Folder& folder_;
    std::string name_;
    int descriptor_ = -1;
    std::optional<RemovedOnSignal> removed_;
};

// An attribute the process may not set on its own file (a security label
// as a user) or that the file system does not take is left out; a failure
// to store one (a full disk) fails the copy.
bool CannotBeCopied(int error) {
    return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL;
}

// The owning group's own rights in an access ACL as the system stores it
// (a version word, then entries of a tag, the rights and an id); none when
// the ACL cannot be read.
std::optional<mode_t> OwningGroupRights(std::string_view acl) {
    constexpr std::uint16_t GroupObject = 0x04;
    for (std::size_t at = 4; at + 8 <= acl.size(); at += 8) {
        std::uint16_t tag = 0;
        std::uint16_t rights = 0;
        std::memcpy(&tag, acl.data() + at, 2);
        std::memcpy(&rights, acl.data() + at + 2, 2);
        if (tag == GroupObject) return static_cast<mode_t>(rights & 07);
    }
    return std::nullopt;
}

// Gives the copy the old file's extended attributes, the access ACL among
// them (system.posix_acl_access), read through the old file's descriptor,
// and returns the permission bits to give it: the old file's, but where
// its ACL could not be copied, the group bits (which then stand for the
// ACL's mask) no more than the owning group's own rights.
mode_t CopyAttributes(int old, int copy, mode_t mode) {
    const std::string path = "/proc/self/fd/" + std::to_string(old);
    std::string names;
    for (;;) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size <= 0) return mode;  // none, or none that can be read
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return mode;
    }
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.c_str() + at;
        at += std::strlen(name) + 1;
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) continue;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (got < 0) continue;
        value.resize(static_cast<std::size_t>(got));
        if (::fsetxattr(copy, name, value.data(), value.size(), 0) == 0) continue;
        if (!CannotBeCopied(errno)) throw Failure{Reason(errno)};
        if (std::strcmp(name, "system.posix_acl_access") == 0) {
            mode &= ~static_cast<mode_t>(S_IRWXG) | (OwningGroupRights(value).value_or(0) << 3);
        }
    }
    return mode;
}

// Makes the rename last: the folder's entry is on the disk too. A file
// system that cannot sync a folder says EINVAL, and has nothing to sync.
std::optional<QString> SyncFolder(const Folder& folder) {
    if (::fsync(folder.Open.Get()) != 0 && errno != EINVAL) return Reason(errno);
    return std::nullopt;
}

// Writes the copy of a regular file (`old`, its O_PATH descriptor and
// status) or of a new name, and renames it into place.
void Replace(const Folder& folder, const std::string& name, const int old, const struct stat* status,
             std::span<const std::string_view> pieces) {
    // As the system would let the process open the file for writing: a
    // rename would otherwise replace a file the process may not write
    // (mode 0444, another user's), root as the kernel has it.
    if (status != nullptr && ::faccessat(folder.Open.Get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
        throw Failure{Reason(errno)};
    }
    TemporaryCopy copy(folder, name);
    if (status != nullptr) {
        // The owner first, where the process may give it (as root): a file
        // replaced by an administrator stays its user's, and a change of
        // owner would take back the bits and attributes given before it.
        if (status->st_uid != ::geteuid() || status->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(copy.Descriptor(), status->st_uid, status->st_gid);
        }
    }
    const mode_t mode =
        status != nullptr ? CopyAttributes(old, copy.Descriptor(), status->st_mode & 07777) : NewFileMode();
    if (::fchmod(copy.Descriptor(), mode) != 0) throw Failure{Reason(errno)};
    WriteAll(copy.Descriptor(), pieces);
    copy.Close();
    copy.RenameTo(name);
}

}  // namespace

void WriteOutputFile(const QString& name, std::span<const std::string_view> pieces, OutputBytes kind) {
    const std::filesystem::path path = PathOfArgument(name);
    std::optional<Folder> replaced;
    try {
        // The system resolves the name, with the protections it gives any
        // open (a link loop, a link planted in a shared folder refused).
        Descriptor file{::open(path.c_str(), O_PATH | O_CLOEXEC)};
        if (!file) {
            if (errno != ENOENT) throw Failure{Reason(errno)};
            auto [folder, entry] = FolderOfNewName(path);
            Replace(folder, entry, -1, nullptr, pieces);
            replaced = std::move(folder);
        } else {
            const struct stat status = StatusOf(file.Get());
            const std::optional<int> own = DescriptorNamedBy(path);
            struct stat ownStatus {};
            if (own && ::fstat(*own, &ownStatus) == 0 && SameFile(ownStatus, status)) {
                WriteInto(*own, pieces, kind);
            } else if (S_ISDIR(status.st_mode)) {
                throw Failure{Reason(EISDIR)};
            } else if (S_ISREG(status.st_mode)) {
                auto [folder, entry] = FolderOfFile(path, file.Get(), status);
                Replace(folder, entry, file.Get(), &status, pieces);
                replaced = std::move(folder);
            } else {
                WriteInto(path, pieces, kind);
            }
        }
    } catch (const Failure& failure) {
        throw KkmError(FileErrorMessage(FileAction::Write, ShownName(name), failure.Reason));
    }
    if (!replaced) return;
    if (const std::optional<QString> failure = SyncFolder(*replaced)) {
        throw KkmError(FileErrorMessage(FileAction::SyncFolder, ShownName(name), *failure));
    }
}

std::optional<FileIdentity> IdentityOfFileNamed(const QString& name) {
    struct stat status {};
    if (::stat(PathOfArgument(name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<FileIdentity> IdentityOfOpenFile(std::FILE* file) {
    struct stat status {};
    if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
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
    if (GetFileInformationByHandle(probe.Value, &information)) {
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw Failure{ErrorNumberText(EISDIR)};
        // A read-only file is one the user may not write: a rename would
        // replace it all the same.
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) throw Failure{Reason(ERROR_ACCESS_DENIED)};
    }
    std::wstring final(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(probe.Value, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (length > 0 && length < final.size()) path = final.substr(0, length);
    return Target::File;
}

// The identity of an open disk file that is no folder.
std::optional<FileIdentity> IdentityOfHandle(HANDLE file) {
    if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOfFileNamed(const QString& name) {
    const std::wstring path = PathOfArgument(name).wstring();
    Handle file{CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    return IdentityOfHandle(file.Value);
}

std::optional<FileIdentity> IdentityOfOpenFile(std::FILE* file) {
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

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
