// Checks of what the program's own code must hold, whatever its input: a
// check that fails is a fault of the program, never of what a user gave it.
// Checks are made in every build, Release included (unlike assert), and a
// failed one throws ProgramError naming the source place and what failed.
#pragma once

#include <stdexcept>

namespace kkm {

// A fault of the program found by KKM_CHECK. It is no KkmError: it has no
// place in a user's file, and its message is for the program's developers.
class ProgramError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws ProgramError "program fault at FILE:LINE: WHAT".
[[noreturn]] void FailCheck(const char* file, int line, const char* what);

}  // namespace kkm

// Throws ProgramError with `what` unless `condition` holds.
#define KKM_CHECK(condition, what)                                       \
    do {                                                                 \
        if (!(condition)) [[unlikely]] ::kkm::FailCheck(__FILE__, __LINE__, what); \
    } while (false)
