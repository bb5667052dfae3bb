// Sets the process-wide decimal mark for one test and puts the previous one
// back afterwards, so tests do not depend on each other's order.
#pragma once

#include "NumberText.h"

namespace kkm::test {

class DecimalMarkGuard {
public:
    explicit DecimalMarkGuard(char mark) : saved_(LocaleDecimalMark()) { SetLocaleDecimalMark(mark); }
    ~DecimalMarkGuard() { SetLocaleDecimalMark(saved_); }
    DecimalMarkGuard(const DecimalMarkGuard&) = delete;
    DecimalMarkGuard& operator=(const DecimalMarkGuard&) = delete;

private:
    char saved_;
};

}  // namespace kkm::test
