#include "Check.h"

#include <string>
#include <string_view>

namespace kkm {

void FailCheck(const char* file, int line, const char* what) {
    // The file's name alone: the build's folders say nothing to a reader.
    std::string_view name(file);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string message = "program fault at ";
    message.append(name).append(":").append(std::to_string(line)).append(": ").append(what);
    throw ProgramError(message);
}

}  // namespace kkm
