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
// anything else in the literal is a compile error. The tests convert their
// fixture files with the same function at run time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kkm {

// The Windows-1251 byte of one character, or -1 when the character is
// neither ASCII nor a Cyrillic letter of the alphabet (А..я, Ё, ё).
constexpr int Cp1251ByteOf(char32_t c) noexcept {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(0xC0 + (c - 0x0410));
    if (c == 0x0401) return 0xA8;  // Ё
    if (c == 0x0451) return 0xB8;  // ё
    return -1;
}

// Converts UTF-8 made of ASCII and Cyrillic letters into Windows-1251 bytes
// at `out` (room for utf8.size() bytes). Gives the count written, or -1 for
// broken UTF-8 or any other character.
constexpr std::ptrdiff_t Cp1251FromUtf8(std::string_view utf8, char* out) noexcept {
    std::ptrdiff_t length = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        char32_t c = b0;
        std::size_t step = 1;
        if (b0 >= 0x80) {
            // Every character taken here has a two-byte form.
            if ((b0 & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return -1;
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            if ((b1 & 0xC0) != 0x80) return -1;
            c = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
            step = 2;
        }
        const int byte = Cp1251ByteOf(c);
        if (byte < 0) return -1;
        out[length++] = static_cast<char>(byte);
        i += step;
    }
    return length;
}

template <std::size_t N>
struct Cp1251Literal {
    // N is the size of the UTF-8 literal (with its NUL); the Windows-1251
    // text is never longer than that.
    char bytes[N]{};
    std::size_t length = 0;

    consteval Cp1251Literal(const char (&utf8)[N]) {
        const std::ptrdiff_t written = Cp1251FromUtf8(std::string_view(utf8, N - 1), bytes);
        if (written < 0) throw "Cp1251Literal: only ASCII and Cyrillic letters are allowed";
        length = static_cast<std::size_t>(written);
    }

    constexpr std::string_view View() const noexcept { return {bytes, length}; }
    constexpr operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }
    constexpr std::size_t Size() const noexcept { return length; }
};

}  // namespace kkm
