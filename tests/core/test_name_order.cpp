// The order of file names: runs of digits by their value, letter case and
// "ё" aside, then the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NameOrder.h"

namespace kkm {
namespace {

TEST(NameOrder, ComparesRunsOfDigitsAsNumbersAndLettersWithoutCase) {
    struct Case {
        const char* first;  // UTF-8, the name that comes first
        const char* second;
    };
    const Case cases[] = {
        {"2", "10"},
        {"отчет 2.txt", "отчет 10.txt"},
        {"отчет 01.2023.txt", "отчет 02.2023.txt"},
        {"отчет 9.2023.txt", "отчет 12.2023.txt"},
        {"отчет 1.2024.txt", "отчет 12.2023.txt"},  // the first number decides, not the year
        {"a1b2", "a1b10"},
        {"a7", "a007x"},                            // equal numbers: the rest decides
        {"x99999999999999999999999", "x100000000000000000000000"},  // beyond 64 bits
        {"abc", "ABD"},
        {"Апрель", "май"},
        {"ежи", "Ёлка"},                            // ё as е: "ежи" < "елка"
        {"ёлка", "ель"},
        {"report", "report 1"},                     // a start of the other comes first
        {"report.txt", "report1.txt"},              // "." before a digit, by code point
        {"z", "а"},                                 // Latin before Cyrillic
        // Equal but for case, zeros or ё: capitals first, a leading zero first.
        {"File.txt", "file.txt"},
        {"Отчет", "отчет"},
        {"02", "2"},
        {"a02b", "a2b"},
        {"еж", "ёж"},
        // Bytes of no character: each a character of its own value.
        {"a\x80", "a\xff"},
        {"\xd0", "\xd0\x90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        EXPECT_LT(CompareNames(c.first, c.second), 0);
        EXPECT_GT(CompareNames(c.second, c.first), 0);
        EXPECT_TRUE(NameBefore(c.first, c.second));
        EXPECT_FALSE(NameBefore(c.second, c.first));
        EXPECT_EQ(CompareNames(c.first, c.first), 0);
    }
    EXPECT_EQ(CompareNames("", ""), 0);
    EXPECT_LT(CompareNames("", "a"), 0);
}

TEST(NameOrder, SortsAYearOfMonthlyFiles) {
    std::vector<std::string> names = {
        "отчет 10.2023.txt", "Отчет 2.2023.TXT", "отчет 1.2023.txt", "отчет 12.2023.txt",
        "отчет 11.2023.txt", "отчет 3.2023.txt", "отчет 9.2023.txt",
    };
    std::sort(names.begin(), names.end(), NameBefore);
    const std::vector<std::string> wanted = {
        "отчет 1.2023.txt",  "Отчет 2.2023.TXT",  "отчет 3.2023.txt", "отчет 9.2023.txt",
        "отчет 10.2023.txt", "отчет 11.2023.txt", "отчет 12.2023.txt",
    };
    EXPECT_EQ(names, wanted);
}

}  // namespace
}  // namespace kkm
