// Compile-time Windows-1251 texts.
//
// The core keeps every text as Windows-1251 bytes: one byte is one character.
// Russian texts are written readably in the source (UTF-8) and turned into
// Windows-1251 bytes by the compiler:
//
//     inline constexpr kkm::Cp1251Literal MarkDate{"Дата:"};
//     std::string_view v = MarkDate.View();   // 5 bytes
//
// Only ASCII and the Cyrillic letters U+0410..U+044F, Ё and ё are accepted;
// anything else in the literal is a compile error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kkm {

template <std::size_t N>
struct Cp1251Literal {
    // N is the size of the UTF-8 literal (with its NUL); the Windows-1251
    // text is never longer than that.
    char bytes[N]{};
    std::size_t length = 0;

    consteval Cp1251Literal(const char (&utf8)[N]) {
        std::size_t i = 0;
        while (i + 1 < N) {
            const auto b0 = static_cast<unsigned char>(utf8[i]);
            if (b0 < 0x80) {
                bytes[length++] = static_cast<char>(b0);
                i += 1;
                continue;
            }
            if ((b0 & 0xE0) != 0xC0 || i + 2 >= N) {
                throw "Cp1251Literal: only ASCII and Cyrillic letters are allowed";
            }
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            if ((b1 & 0xC0) != 0x80) {
                throw "Cp1251Literal: broken UTF-8";
            }
            const unsigned code = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
            unsigned char out = 0;
            if (code >= 0x0410 && code <= 0x044F) {
                out = static_cast<unsigned char>(0xC0 + (code - 0x0410));
            } else if (code == 0x0401) {  // Ё
                out = 0xA8;
            } else if (code == 0x0451) {  // ё
                out = 0xB8;
            } else {
                throw "Cp1251Literal: only ASCII and Cyrillic letters are allowed";
            }
            bytes[length++] = static_cast<char>(out);
            i += 2;
        }
    }

    constexpr std::string_view View() const noexcept { return {bytes, length}; }
    constexpr operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }
    constexpr std::size_t Size() const noexcept { return length; }
};

}  // namespace kkm
