// The error an action throws, for tests that check what it says and where it
// stands.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Error.h"

namespace kkm::test {

// The error of type `Error` that `action` throws; a test failure, and none,
// when it throws none:
//
//     if (const auto error = ThrownError([&] { Read(text); })) EXPECT_EQ(error->Line(), 3u);
template <class Error = KkmError, class Action>
std::optional<Error> ThrownError(Action&& action) {
    try {
        action();
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error was thrown";
    return std::nullopt;
}

// The message of the KkmError that `action` throws; "" when it throws none
// (no message a test expects is empty, so the comparison fails then).
template <class Action>
std::string ErrorMessageOf(Action&& action) {
    try {
        action();
    } catch (const KkmError& error) {
        return error.Message();
    }
    return {};
}

}  // namespace kkm::test
