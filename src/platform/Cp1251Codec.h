// Windows-1251 <-> Unicode at the edges of the program: the Qt side of the
// core's one table (Cp1251.h), kept in look-up tables made from it, so a
// conversion is one look-up per character. A character that has no
// Windows-1251 byte becomes "?".
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

namespace kkm {

QString FromCp1251(std::string_view bytes);
std::string ToCp1251(QStringView text);

// Straight from Windows-1251 bytes to UTF-8 bytes, for output streams.
std::string Cp1251ToUtf8(std::string_view bytes);

// The room Cp1251ToUtf8 needs at `out` for `size` bytes: three UTF-8 bytes
// at most for each, and one beyond, since a character is copied as four.
constexpr std::size_t Utf8Room(std::size_t size) noexcept { return 3 * size + 1; }

// Writes the UTF-8 form of Windows-1251 bytes at `out`, which has
// Utf8Room(bytes.size()) bytes of room, in one pass, and gives the end of
// what it wrote. ASCII, most of a report, is copied eight bytes at a time;
// with `asciiGroups` false every byte is taken by itself, the same bytes
// written (the tests hold the two together).
char* Cp1251ToUtf8(std::string_view bytes, char* out, bool asciiGroups = true) noexcept;

}  // namespace kkm
