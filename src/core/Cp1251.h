// Windows-1251, the one statement of it: the character of each byte, and
// compile-time Windows-1251 texts.
//
// The core keeps every text as Windows-1251 bytes: one byte is one character.
// Russian texts are written readably in the source (UTF-8) and turned into
// Windows-1251 bytes by the compiler:
//
//     inline constexpr kkm::Cp1251Literal MarkDate{"Дата:"};
//     std::string_view v = MarkDate.View();   // 5 bytes
//
// A character Windows-1251 does not have, in such a literal, is a compile
// error. The tests convert their fixture files with the same function at
// run time, and the codec at the edges (Cp1251Codec.h) is built from the same
// table.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "TextBytes.h"

namespace kkm {

// The characters of bytes 0x80 to 0xFF; bytes below 0x80 are ASCII. 0x98
// holds no character: it stands for itself, U+0098, as in the system's and
// ICU's tables.
inline constexpr std::array<char16_t, 128> Cp1251High = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 0x80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',  // 0x88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 0x90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',  // 0x98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',  // 0xA0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',  // 0xA8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',  // 0xB0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',  // 0xB8
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',  // 0xC0: А
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',  // 0xE0: а
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',
};

// The character of a byte.
constexpr char16_t Cp1251Char(char byte) noexcept {
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x80 ? static_cast<char16_t>(b) : Cp1251High[b - 0x80];
}

// The byte of a character, or -1 when Windows-1251 has none for it.
constexpr int Cp1251ByteOf(char32_t c) noexcept {
    if (c < 0x80) return static_cast<int>(c);
    if (c >= 0x0410 && c <= 0x044F) return static_cast<int>(0xC0 + (c - 0x0410));  // А..я, the common case
    for (std::size_t i = 0; i < Cp1251High.size(); ++i) {
        if (Cp1251High[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

namespace detail {
// The byte of every character below U+0800, "?" where there is none.
inline constexpr std::array<char, 0x800> Cp1251BelowU800 = [] {
    std::array<char, 0x800> bytes{};
    for (std::size_t c = 0; c < bytes.size(); ++c) bytes[c] = c < 0x80 ? static_cast<char>(c) : '?';
    for (std::size_t i = 0; i < Cp1251High.size(); ++i) {
        if (Cp1251High[i] < bytes.size()) bytes[Cp1251High[i]] = static_cast<char>(0x80 + i);
    }
    return bytes;
}();
}  // namespace detail

// The byte of a character, "?" for a character that Windows-1251 has none
// for: one look-up below U+0800 (ASCII and every Cyrillic letter), a scan of
// the table's few punctuation marks above it.
constexpr char Cp1251ByteFor(char32_t c) noexcept {
    if (c < detail::Cp1251BelowU800.size()) return detail::Cp1251BelowU800[c];
    const int byte = Cp1251ByteOf(c);
    return byte < 0 ? '?' : static_cast<char>(byte);
}

// Converts UTF-8 into Windows-1251 bytes at `out` (room for utf8.size()
// bytes). Gives the count written, or -1 for broken UTF-8 or a character
// Windows-1251 does not have.
constexpr std::ptrdiff_t Cp1251FromUtf8(std::string_view utf8, char* out) noexcept {
    std::ptrdiff_t length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t step = 0;
        char32_t c = 0;
        if (Utf8Char(utf8, i, step, c) != Utf8Sequence::Whole) return -1;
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
        if (written < 0) throw "Cp1251Literal: only characters of Windows-1251 are allowed";
        length = static_cast<std::size_t>(written);
    }

    constexpr std::string_view View() const noexcept { return {bytes, length}; }
    constexpr operator std::string_view() const noexcept { return View(); }
    std::string Str() const { return std::string(View()); }
    constexpr std::size_t Size() const noexcept { return length; }
};

}  // namespace kkm
