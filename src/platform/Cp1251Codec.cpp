#include "Cp1251Codec.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "Cp1251.h"
#include "TextBytes.h"

namespace kkm {
namespace {

struct Cp1251Tables {
    std::array<char16_t, 256> toUnicode{};
    // The UTF-8 form of each byte: its length and up to three bytes (every
    // Windows-1251 character lies in the Basic Multilingual Plane), padded
    // to four so that a character is always copied as four bytes.
    std::array<std::uint8_t, 256> utf8Length{};
    std::array<std::array<char, 4>, 256> utf8{};

    // Built from the one table of the core (Cp1251.h).
    Cp1251Tables() {
        for (std::size_t b = 0; b < 256; ++b) {
            const char16_t u = Cp1251Char(static_cast<char>(b));
            toUnicode[b] = u;
            utf8Length[b] = static_cast<std::uint8_t>(Utf8Encode(u, utf8[b].data()));
        }
    }
};

const Cp1251Tables& Tables() {
    static const Cp1251Tables tables;
    return tables;
}

}  // namespace

QString FromCp1251(std::string_view bytes) {
    const auto& table = Tables().toUnicode;
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) *out++ = QChar(table[static_cast<unsigned char>(c)]);
    return text;
}

std::string ToCp1251(QStringView text) {
    const auto* in = reinterpret_cast<const char16_t*>(text.data());
    const auto n = static_cast<std::size_t>(text.size());
    // One byte per UTF-16 code unit, fewer only for surrogate pairs.
    std::string bytes(n, '\0');
    char* out = bytes.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            *out++ = '?';  // a character outside the BMP is one character
            ++i;
            continue;
        }
        *out++ = Cp1251ByteFor(u);  // a lone surrogate has no byte: "?"
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

namespace {

char* WriteUtf8Char(const Cp1251Tables& tables, char c, char* p) noexcept {
    const auto b = static_cast<unsigned char>(c);
    std::memcpy(p, tables.utf8[b].data(), 4);
    return p + tables.utf8Length[b];
}

}  // namespace

// Every character is copied as four bytes and the end moves on by its
// length, with no branch (hence the byte of room beyond the text). Most of
// a report's bytes are ASCII, which UTF-8 keeps as they are: eight bytes
// without one from 0x80 up are copied whole.
char* Cp1251ToUtf8(std::string_view bytes, char* out, bool asciiGroups) noexcept {
    const Cp1251Tables& tables = Tables();
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    if (asciiGroups) {
        for (; end - in >= static_cast<std::ptrdiff_t>(AsciiGroup); in += AsciiGroup) {
            if (IsAsciiGroup(in)) {
                std::memcpy(out, in, AsciiGroup);
                out += AsciiGroup;
                continue;
            }
            for (std::size_t k = 0; k < AsciiGroup; ++k) out = WriteUtf8Char(tables, in[k], out);
        }
    }
    for (; in < end; ++in) out = WriteUtf8Char(tables, *in, out);
    return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out(Utf8Room(bytes.size()), '\0');
    out.resize(static_cast<std::size_t>(Cp1251ToUtf8(bytes, out.data()) - out.data()));
    return out;
}

}  // namespace kkm
