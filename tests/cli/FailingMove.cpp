// For the tests only: preloaded into kkm-report, it moves the folder that
// KKM_MOVED_FOLDER names to the same name with ".moved" added the first time
// a regular file is synced: the target's folder taken away while the copy
// beside the target is being written.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const Fsync realFsync = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    static bool moved = false;
    struct stat status {};
    const char* folder = std::getenv("KKM_MOVED_FOLDER");
    if (!moved && folder != nullptr && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        moved = true;
        std::rename(folder, (std::string(folder) + ".moved").c_str());
    }
    return realFsync(descriptor);
}
