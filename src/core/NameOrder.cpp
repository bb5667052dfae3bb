#include "NameOrder.h"

#include <cstddef>
#include <cstdint>

namespace kkm {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The code point of the UTF-8 character at `at`, which moves past it. A
// byte that starts no well-formed character is taken alone, as itself.
char32_t TakeCharacter(std::string_view text, std::size_t& at) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    std::size_t length = 1;
    char32_t code = first;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        code = first & 0x1Fu;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        code = first & 0x0Fu;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        code = first & 0x07u;
    }
    if (length == 1 || at + length > text.size()) {
        ++at;
        return first;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0u) != 0x80u) {
            ++at;
            return first;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    at += length;
    return code;
}

// The character as the order sees it: small letters for capitals, "е"
// for "ё".
char32_t SortKey(char32_t c) noexcept {
    if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
    if (c >= U'А' && c <= U'Я') return c + (U'а' - U'А');
    if (c == U'Ё' || c == U'ё') return U'е';
    if (c >= U'Ѐ' && c <= U'Џ') return c + (U'ѐ' - U'Ѐ');
    return c;
}

// Compares the runs of digits that start at `i` in `a` and `j` in `b` by
// their values, and moves both past their runs.
int CompareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) noexcept {
    const auto run = [](std::string_view text, std::size_t& at) {
        while (at < text.size() && text[at] == '0') ++at;  // leading zeros add nothing
        const std::size_t start = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return text.substr(start, at - start);
    };
    const std::string_view x = run(a, i);
    const std::string_view y = run(b, j);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;  // more digits, a larger number
    const int digits = x.compare(y);
    return digits < 0 ? -1 : digits > 0 ? 1 : 0;
}

int Sign(int value) noexcept { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

int CompareNames(std::string_view a, std::string_view b) noexcept {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int numbers = CompareNumbers(a, i, b, j); numbers != 0) return numbers;
            continue;
        }
        const char32_t x = SortKey(TakeCharacter(a, i));
        const char32_t y = SortKey(TakeCharacter(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return Sign(a.compare(b));
}

}  // namespace kkm
