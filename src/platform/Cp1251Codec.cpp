#include "Cp1251Codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Cp1251.h"
#include "TextBytes.h"

namespace kkm {
namespace {

struct Cp1251Tables {
    std::array<char16_t, 256> toUnicode{};
    std::vector<unsigned char> fromUnicode;  // indexed by UTF-16 code unit
    // The UTF-8 form of each byte: its length and up to three bytes (every
    // Windows-1251 character lies in the Basic Multilingual Plane), padded
    // to four so that a character is always copied as four bytes.
    std::array<std::uint8_t, 256> utf8Length{};
    std::array<std::array<char, 4>, 256> utf8{};

    // Built from the one table of the core (Cp1251.h).
    Cp1251Tables() : fromUnicode(0x10000, static_cast<unsigned char>('?')) {
        for (std::size_t b = 0; b < 256; ++b) {
            const char16_t u = Cp1251Char(static_cast<char>(b));
            toUnicode[b] = u;
            fromUnicode[u] = static_cast<unsigned char>(b);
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
    const auto& table = Tables().fromUnicode;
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
        *out++ = static_cast<char>(table[u]);
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

namespace {

// Most of a report's bytes are ASCII, which UTF-8 keeps as they are: the
// text is taken eight bytes at a time, and a group without a byte from 0x80
// up is counted or copied whole.
constexpr std::size_t Group = AsciiGroup;

std::size_t Utf8Length(const Cp1251Tables& tables, std::string_view bytes) noexcept {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    std::size_t length = 0;
    for (; end - p >= static_cast<std::ptrdiff_t>(Group); p += Group) {
        if (IsAsciiGroup(p)) {
            length += Group;
            continue;
        }
        for (std::size_t k = 0; k < Group; ++k) length += tables.utf8Length[static_cast<unsigned char>(p[k])];
    }
    for (; p < end; ++p) length += tables.utf8Length[static_cast<unsigned char>(*p)];
    return length;
}

// Every character is copied as four bytes and the end moves on by its
// length, with no branch: the buffer needs Utf8Slack bytes beyond the text.
constexpr std::size_t Utf8Slack = 3;

char* WriteUtf8Char(const Cp1251Tables& tables, char c, char* p) noexcept {
    const auto b = static_cast<unsigned char>(c);
    std::memcpy(p, tables.utf8[b].data(), 4);
    return p + tables.utf8Length[b];
}

char* WriteUtf8(const Cp1251Tables& tables, std::string_view bytes, char* p) noexcept {
    const char* in = bytes.data();
    const char* const end = in + bytes.size();
    for (; end - in >= static_cast<std::ptrdiff_t>(Group); in += Group) {
        if (IsAsciiGroup(in)) {
            std::memcpy(p, in, Group);
            p += Group;
            continue;
        }
        for (std::size_t k = 0; k < Group; ++k) p = WriteUtf8Char(tables, in[k], p);
    }
    for (; in < end; ++in) p = WriteUtf8Char(tables, *in, p);
    return p;
}

}  // namespace

// The exact length first, so that the text is written once, into a buffer
// of its final size, with no growing.
std::string Cp1251ToUtf8(std::string_view bytes) {
    const Cp1251Tables& tables = Tables();
    const std::size_t length = Utf8Length(tables, bytes);
    std::string out(length + Utf8Slack, '\0');
    WriteUtf8(tables, bytes, out.data());
    out.resize(length);
    return out;
}

}  // namespace kkm
