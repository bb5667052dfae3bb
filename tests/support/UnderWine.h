// Leaving a test out where it runs under Wine, with the reason beside it.
//
// scripts/wine.sh, through which the Windows tests run, sets KKM_UNDER_WINE;
// Wine hands the variable on to the Windows program. A few tests need what
// Wine does not give a program: a locale set for one process through
// LC_ALL, or the faces and metrics of a real Windows desktop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#define KKM_SKIP_UNDER_WINE(reason)                                           \
    do {                                                                      \
        if (std::getenv("KKM_UNDER_WINE") != nullptr) GTEST_SKIP() << reason; \
    } while (false)
