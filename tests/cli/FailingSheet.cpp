// For the tests only: preloaded into kkm-report, it makes libxlsxwriter
// refuse to add the sheet named by KKM_FAIL_SHEET (UTF-8), as the library
// does when it cannot make one; every other sheet is added as usual.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

// The library's types stay opaque here: only the pointers pass through.
extern "C" void* workbook_add_worksheet(void* book, const char* name) {
    using Add = void* (*)(void*, const char*);
    static const Add realAdd = reinterpret_cast<Add>(dlsym(RTLD_NEXT, "workbook_add_worksheet"));
    const char* refused = std::getenv("KKM_FAIL_SHEET");
    if (refused != nullptr && name != nullptr && std::strcmp(name, refused) == 0) return nullptr;
    return realAdd(book, name);
}
