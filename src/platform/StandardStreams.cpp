/*
 * Prepares the process's standard streams and writes text or bytes to them, with separate bodies
 * for Windows and for other systems. Descriptors found closed are kept in a bit mask that the
 * later queries read, so the claiming has to run before them. Text for a console goes through
 * WriteToConsole; on NotAConsole the caller can encode it and use WriteBytes.
 */
#include "StandardStreams.h"

#include "FileError.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kkm {

namespace {
// Bit k: descriptor k was closed at the start.
unsigned closedAtStart = 0;
}  // namespace

void ClaimClosedStandardDescriptors() {
#ifndef _WIN32
    // Ascending order matters: open gives the lowest free number, so with 0 and 1 closed the first
    // pass fills 0 and the second 1.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor: this one, as the ones below are open.
        const int taken = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (taken != fd && taken >= 0) {
            ::dup2(taken, fd);
            ::close(taken);
        }
        // Recorded even if /dev/null could not be opened; 0 and 2 closed give the mask 1 | 4 = 5.
        closedAtStart |= 1u << fd;
    }
#endif
}

bool StandardDescriptorWasClosed(int fd) { return fd >= 0 && fd <= 2 && (closedAtStart & (1u << fd)) != 0; }

bool WasClosedAtStart(std::FILE* stream) {
    return (stream == stdout && StandardDescriptorWasClosed(1)) || (stream == stderr && StandardDescriptorWasClosed(2));
}

bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

#ifdef _WIN32

void UseBinaryStandardStreams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

namespace {

HANDLE ConsoleOf(std::FILE* stream) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for pipes and files, which is what tells a console apart.
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
    return handle;
}

}  // namespace

bool IsConsole(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

ConsoleWrite WriteToConsole(std::FILE* stream, QStringView text) {
    const HANDLE handle = ConsoleOf(stream);
    if (handle == nullptr) return ConsoleWrite::NotAConsole;
    // Bytes still in the C buffer would otherwise appear after this text, which bypasses it.
    std::fflush(stream);
    // The console takes a limited amount at a time; a piece never ends
    // between the two halves of a surrogate pair.
    constexpr qsizetype Piece = 8192;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype n = std::min(Piece, text.size() - at);
        // Only a full piece is shortened, so 8192 becomes 8191 and never 0; the high half then
        // opens the next piece.
        if (at + n < text.size() && text[at + n - 1].isHighSurrogate()) --n;
        DWORD written = 0;
        // Zero units written counts as a failure, or the loop would never advance.
        if (!WriteConsoleW(handle, text.utf16() + at, static_cast<DWORD>(n), &written, nullptr) || written == 0) {
            return ConsoleWrite::Failed;
        }
        at += static_cast<qsizetype>(written);
    }
    return ConsoleWrite::Written;
}

std::FILE* OpenForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

QString OpenFailureReason(int error) {
    const DWORD code = GetLastError();
    return code != 0 ? qt_error_string(static_cast<int>(code)) : ErrorNumberText(error);
}

#else

void UseBinaryStandardStreams() {}

bool IsConsole(std::FILE*) { return false; }

ConsoleWrite WriteToConsole(std::FILE*, QStringView) { return ConsoleWrite::NotAConsole; }

std::FILE* OpenForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

QString OpenFailureReason(int error) { return ErrorNumberText(error); }

#endif

bool WriteBytes(std::FILE* stream, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        if (std::fwrite(piece.data(), 1, piece.size(), stream) != piece.size()) return false;
    }
    // A full disk may show only here, when the buffered bytes are handed to the system.
    return std::fflush(stream) == 0;
}

}  // namespace kkm
