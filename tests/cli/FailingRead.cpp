// For the tests only: preloaded into kkm-report, it makes every read of a
// ".txt" file fail (EIO) once KKM_FAIL_READ_AFTER bytes of such files have
// been read, as a failing disk or network file would; or, with
// KKM_TRUNCATE_AFTER, cuts the file to that many bytes once they have been
// read, as another program would while it is read. Reads of other files
// (the program's own start-up) go through untouched.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

namespace {

std::size_t bytesRead = 0;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The path of a ".txt" file open as `fd`; "" for any other.
std::string ReportFile(int fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length < 4) return {};
    target[length] = '\0';
    return std::strcmp(target + length - 4, ".txt") == 0 ? std::string(target) : std::string();
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t size) {
    using Read = ssize_t (*)(int, void*, std::size_t);
    static const Read realRead = Next<Read>("read");
    const std::string path = ReportFile(fd);
    if (path.empty()) return realRead(fd, buffer, size);
    if (const char* cut = std::getenv("KKM_TRUNCATE_AFTER")) {
        const std::size_t at = std::strtoul(cut, nullptr, 10);
        const ssize_t got = realRead(fd, buffer, std::min(size, at > bytesRead ? at - bytesRead : size));
        if (got > 0) bytesRead += static_cast<std::size_t>(got);
        if (bytesRead >= at && truncate(path.c_str(), static_cast<off_t>(at)) != 0) return -1;
        return got;
    }
    const char* after = std::getenv("KKM_FAIL_READ_AFTER");
    if (after != nullptr && bytesRead >= std::strtoul(after, nullptr, 10)) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = realRead(fd, buffer, size);
    if (got > 0) bytesRead += static_cast<std::size_t>(got);
    return got;
}
