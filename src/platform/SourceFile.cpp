/*
 * Reads a named file or standard input piece by piece and, for a regular file, confirms at the end
 * that the bytes came from one unchanged file. The state taken when reading starts is kept beside
 * a running count of bytes, and the read that returns nothing compares both with the state at that
 * moment. The Windows and POSIX halves define the same helpers, so the classes below them need no
 * platform branches. Failures leave as KkmError, and a named file's descriptor is closed on the
 * way out.
 */
#include "SourceFile.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>

#include "Error.h"
#include "FileError.h"
#include "StandardStreams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kkm {
namespace {

#ifdef _WIN32

// Binary mode matters to the final check: in text mode CR LF would arrive as one byte and the
// count would fall short of the file's size.
int OpenFile(const std::filesystem::path& path, bool) {
    return _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool StateOf(int fd, FileState& state) {
    struct _stat64 info {};
    if (_fstat64(fd, &info) != 0) return false;
    state.Regular = (info.st_mode & _S_IFMT) == _S_IFREG;
    state.Device = static_cast<std::uint64_t>(info.st_dev);
    state.Inode = static_cast<std::uint64_t>(info.st_ino);
    state.Size = info.st_size;
    state.Modified = info.st_mtime;
    state.Changed = info.st_ctime;
    return true;
}

// Windows' reads take an int's worth at a time.
long long ReadSome(int fd, char* buffer, std::size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

void CloseFile(int fd) { _close(fd); }

// The name is opened so that its state is filled in by the same call as the open file's and the
// two can be compared.
bool StateOfPath(const std::filesystem::path& path, FileState& state) {
    const int fd = OpenFile(path, false);
    if (fd < 0) return false;
    const bool known = StateOf(fd, state);
    CloseFile(fd);
    return known;
}

std::int64_t PositionOf(int fd) { return _lseeki64(fd, 0, SEEK_CUR); }

void WaitOnReads(int) {}

#else

// Without O_NONBLOCK, opening a FIFO waits for a writer; with it, the open
// returns at once and the FIFO is refused by what fstat says of it.
int OpenFile(const std::filesystem::path& path, bool withoutWaiting) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (withoutWaiting ? O_NONBLOCK : 0));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileState StateFrom(const struct stat& info) {
    FileState state;
    state.Regular = S_ISREG(info.st_mode);
    state.Device = static_cast<std::uint64_t>(info.st_dev);
    state.Inode = static_cast<std::uint64_t>(info.st_ino);
    state.Size = static_cast<std::int64_t>(info.st_size);
    state.Modified = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    state.ModifiedNanos = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    state.Changed = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    state.ChangedNanos = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return state;
}

bool StateOf(int fd, FileState& state) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    state = StateFrom(info);
    return true;
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    ssize_t got;
    do {
        // A read stopped by a signal before it got anything is repeated, not reported as an error.
        got = ::read(fd, buffer, std::min<std::size_t>(size, SSIZE_MAX));
    } while (got < 0 && errno == EINTR);
    return got;
}

void CloseFile(int fd) { ::close(fd); }

bool StateOfPath(const std::filesystem::path& path, FileState& state) {
    struct stat info {};
    // stat follows links as open does, so a path that is a symbolic link is compared by the file
    // it points to.
    if (::stat(path.c_str(), &info) != 0) return false;
    state = StateFrom(info);
    return true;
}

std::int64_t PositionOf(int fd) { return static_cast<std::int64_t>(::lseek(fd, 0, SEEK_CUR)); }

// A regular file opened without waiting reads as any other: the flag is
// only there for the open.
void WaitOnReads(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

#endif

// Whether a regular file read to its end is still the file it was when
// opened, with as many bytes as were read.
bool Unchanged(int fd, const FileState& opened, std::int64_t read) {
    // A pipe or device has no fixed size to hold the count against, so it always passes. A regular
    // file of 1000 bytes of which 990 were read fails, even with its state unchanged.
    if (!opened.Regular) return true;
    FileState now;
    return StateOf(fd, now) && now == opened && read == opened.Size;
}

}  // namespace

QString FileChangedText() {
    return QCoreApplication::translate("SourceFile", "The file changed while it was read");
}

QString NotRegularFileText() { return QCoreApplication::translate("SourceFile", "Not a regular file"); }

void CheckSourceFile(const std::filesystem::path& path, const QString& shownPath) {
    RefuseFolder(path, shownPath);
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    // An existing device or FIFO is accepted without opening it, as the open could wait for a
    // writer. A missing name goes on to Open, which throws the system's reason.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return;
    SourceFile file(path, shownPath);
    file.Open();
}

SourceFile::SourceFile(std::filesystem::path path, QString shownPath, Failures failures, Takes takes)
    : path_(std::move(path)), shownPath_(std::move(shownPath)), failures_(failures), takes_(takes) {}

SourceFile::~SourceFile() { Close(); }

void SourceFile::Close() noexcept {
    if (fd_ >= 0) CloseFile(fd_);
    fd_ = -1;
}

// Starts from the beginning each time: an earlier descriptor is closed and the count and end mark
// are reset.
void SourceFile::Open() {
    Close();
    RefuseFolder(path_, shownPath_);
    errno = 0;
    const bool regularOnly = takes_ == Takes::RegularOnly;
    const int fd = OpenFile(path_, regularOnly);
    if (fd < 0) {
        // errno was cleared before the open, so a zero here means that no reason was given, and
        // ENOENT stands in for it.
        throw KkmError(FileErrorMessage(FileAction::Open, shownPath_, OpenFailureReason(errno != 0 ? errno : ENOENT)));
    }
    fd_ = fd;
    ended_ = false;
    read_ = 0;
    if (!StateOf(fd_, opened_)) {
        // Saved first, because closing the descriptor may overwrite errno.
        const int error = errno;
        Close();
        throw KkmError(FileErrorMessage(FileAction::Open, shownPath_, ErrorNumberText(error)));
    }
    if (regularOnly) {
        if (!opened_.Regular) {
            Close();
            throw KkmError(FileErrorMessage(FileAction::Open, shownPath_, NotRegularFileText()));
        }
        WaitOnReads(fd_);
    }
}

// Always throws, and Read relies on it: after a failed read nothing else stops it from going on to
// the end-of-file check.
void SourceFile::FailRead(const QString& reason) const {
    if (failures_ == Failures::Stream) throw KkmError("Failed to Load Stream");
    throw KkmError(FileErrorMessage(FileAction::Read, shownPath_, reason));
}

// The size must be above zero, since a read of no bytes is taken for the end of the file.
std::size_t SourceFile::Read(char* buffer, std::size_t size) {
    // The descriptor is closed at the end, so without this test a further call would open the file
    // again and return its bytes a second time.
    if (ended_) return 0;
    if (fd_ < 0) Open();
    errno = 0;
    const long long got = ReadSome(fd_, buffer, size);
    if (got < 0) {
        const int error = errno != 0 ? errno : EIO;
        Close();
        FailRead(ErrorNumberText(error));
    }
    if (got > 0) {
        read_ += got;
        return static_cast<std::size_t>(got);
    }
    // The name still stands for the file read: one put in its place (an
    // editor's save) is another file, with another device or inode.
    FileState named;
    // Both checks come before Close, as the first needs the descriptor. A name that can no longer
    // be looked up counts as changed.
    const bool unchanged = Unchanged(fd_, opened_, read_) &&
                           (!opened_.Regular || (StateOfPath(path_, named) && named == opened_));
    Close();
    // Set before the failure is thrown, so a call after it returns 0 and does not read the file
    // again.
    ended_ = true;
    if (!unchanged) FailRead(FileChangedText());
    return 0;
}

StandardInputBytes::StandardInputBytes(QString shownName) : shownName_(std::move(shownName)) {}

std::size_t StandardInputBytes::Read(char* buffer, std::size_t size) {
    constexpr int input = 0;
    const auto fail = [this](const QString& reason) {
        throw KkmError(FileErrorMessage(FileAction::Read, shownName_, reason));
    };
    if (ended_) return 0;
    if (!started_) {
        if (StandardDescriptorWasClosed(input)) fail(ErrorNumberText(EBADF));
        started_ = true;
        if (!StateOf(input, opened_)) opened_ = FileState{};
        // A file redirected to standard input is read from where it stands.
        if (opened_.Regular) start_ = std::max<std::int64_t>(PositionOf(input), 0);
    }
    errno = 0;
    const long long got = ReadSome(input, buffer, size);
    if (got < 0) fail(ErrorNumberText(errno != 0 ? errno : EIO));
    if (got > 0) {
        read_ += got;
        return static_cast<std::size_t>(got);
    }
    ended_ = true;
    if (opened_.Regular) {
        FileState now;
        // The count begins at the starting position: with 100 of 1000 bytes already consumed, 900
        // are read here and 100 + 900 matches the size. Descriptor 0 is left open, as it was not
        // opened here.
        if (!StateOf(input, now) || now != opened_ || start_ + read_ != opened_.Size) fail(FileChangedText());
    }
    return 0;
}

}  // namespace kkm
