// For the tests only: preloaded into kkm-report, it makes every read with
// fread fail (EIO) once KKM_FAIL_READ_AFTER bytes have been read, as a
// failing disk or network file would.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

std::size_t bytesRead = 0;
bool failing = false;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" std::size_t fread(void* buffer, std::size_t size, std::size_t count, std::FILE* file) {
    using Fread = std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*);
    static const Fread realFread = Next<Fread>("fread");
    const char* after = std::getenv("KKM_FAIL_READ_AFTER");
    if (after != nullptr && bytesRead >= std::strtoul(after, nullptr, 10)) {
        failing = true;
        errno = EIO;
        return 0;
    }
    const std::size_t got = realFread(buffer, size, count, file);
    bytesRead += got * size;
    return got;
}

extern "C" int ferror(std::FILE* file) {
    using Ferror = int (*)(std::FILE*);
    static const Ferror realFerror = Next<Ferror>("ferror");
    return failing ? 1 : realFerror(file);
}
