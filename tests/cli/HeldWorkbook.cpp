// For the tests only: preloaded into kkm-report, it holds the workbook back
// once libxlsxwriter has written it into its temporary folder, before the
// program reads it back, so that a test can send its signal while every
// temporary of the workbook is in place. The process that holds it (the
// workbook's child) writes its id into the file named by
// KKM_WORKBOOK_HELD, whole once it is there; the hold lasts until the file
// named by KKM_WORKBOOK_GO_ON exists, or two minutes have passed, or the
// process that started it has ended: then it writes the file
// KKM_WORKBOOK_HELD.outlived, for the test to tell a child left running.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The library's types stay opaque here: only the pointer passes through,
// and its error code is an int.
extern "C" int workbook_close(void* book) {
    using Close = int (*)(void*);
    static const Close realClose = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "workbook_close"));
    const int result = realClose(book);
    const char* held = std::getenv("KKM_WORKBOOK_HELD");
    const char* goOn = std::getenv("KKM_WORKBOOK_GO_ON");
    if (held == nullptr || goOn == nullptr) return result;
    const std::string part = std::string(held) + ".part";
    if (std::FILE* file = std::fopen(part.c_str(), "w")) {
        std::fprintf(file, "%ld\n", static_cast<long>(::getpid()));
        std::fclose(file);
        std::rename(part.c_str(), held);
    }
    const pid_t parent = ::getppid();
    for (int waited = 0; waited < 120000 && ::access(goOn, F_OK) != 0; ++waited) {
        if (::getppid() != parent) {
            if (std::FILE* file = std::fopen((std::string(held) + ".outlived").c_str(), "w")) std::fclose(file);
            break;
        }
        ::usleep(1000);
    }
    return result;
}
