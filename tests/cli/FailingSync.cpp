// For the tests only: preloaded into kkm-report, it makes every fsync of a
// folder fail (EIO), as a failing disk would once a file is renamed into
// place. Files themselves sync as usual.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>

extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const Fsync realFsync = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = EIO;
        return -1;
    }
    return realFsync(descriptor);
}
