#include "Cp1251Codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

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

    Cp1251Tables() : fromUnicode(0x10000, static_cast<unsigned char>('?')) {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
        QStringDecoder decoder("windows-1251");
        if (!decoder.isValid()) throw std::runtime_error("the windows-1251 codec is not available");
        const QString decoded = decoder.decode(all);
        if (decoded.size() != 256) throw std::runtime_error("the windows-1251 codec is not one byte per character");
        for (int i = 0; i < 256; ++i) {
            const char16_t u = decoded[i].unicode();
            const auto b = static_cast<std::size_t>(i);
            toUnicode[b] = u;
            fromUnicode[u] = static_cast<unsigned char>(i);
            const std::string encoded = QString(QChar(u)).toStdString();
            if (encoded.size() > 3) throw std::runtime_error("a windows-1251 character outside the BMP");
            utf8Length[b] = static_cast<std::uint8_t>(encoded.size());
            std::copy(encoded.begin(), encoded.end(), utf8[b].begin());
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

std::size_t Utf8Length(const Cp1251Tables& tables, std::string_view bytes) noexcept {
    std::size_t length = 0;
    for (const char c : bytes) length += tables.utf8Length[static_cast<unsigned char>(c)];
    return length;
}

// Every character is copied as four bytes and the end moves on by its
// length, with no branch: the buffer needs Utf8Slack bytes beyond the text.
constexpr std::size_t Utf8Slack = 3;

char* WriteUtf8(const Cp1251Tables& tables, std::string_view bytes, char* p) noexcept {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        std::memcpy(p, tables.utf8[b].data(), 4);
        p += tables.utf8Length[b];
    }
    return p;
}

}  // namespace

// Both conversions take the exact length first, so that the text is written
// once, into a buffer of its final size, with no growing.
std::string Cp1251ToUtf8(std::string_view bytes) {
    const Cp1251Tables& tables = Tables();
    const std::size_t length = Utf8Length(tables, bytes);
    std::string out(length + Utf8Slack, '\0');
    WriteUtf8(tables, bytes, out.data());
    out.resize(length);
    return out;
}

std::string Cp1251LinesToUtf8(const std::vector<std::string>& lines) {
    std::string out;
    AppendCp1251LinesToUtf8(lines, out);
    return out;
}

void AppendCp1251LinesToUtf8(const std::vector<std::string>& lines, std::string& out) {
    const Cp1251Tables& tables = Tables();
    std::size_t length = lines.size();  // the line breaks
    for (const std::string& line : lines) length += Utf8Length(tables, line);
    const std::size_t start = out.size();
    out.resize(start + length + Utf8Slack);
    char* p = out.data() + start;
    for (const std::string& line : lines) {
        p = WriteUtf8(tables, line, p);
        *p++ = '\n';
    }
    out.resize(start + length);
}

}  // namespace kkm
