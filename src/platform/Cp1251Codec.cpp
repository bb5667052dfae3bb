#include "Cp1251Codec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kkm {
namespace {

struct Cp1251Tables {
    std::array<char16_t, 256> toUnicode{};
    std::vector<unsigned char> fromUnicode;  // indexed by UTF-16 code unit
    std::array<std::string, 256> toUtf8;

    Cp1251Tables() : fromUnicode(0x10000, static_cast<unsigned char>('?')) {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
        QStringDecoder decoder("windows-1251");
        if (!decoder.isValid()) throw std::runtime_error("the windows-1251 codec is not available");
        const QString decoded = decoder.decode(all);
        if (decoded.size() != 256) throw std::runtime_error("the windows-1251 codec is not one byte per character");
        for (int i = 0; i < 256; ++i) {
            const char16_t u = decoded[i].unicode();
            toUnicode[static_cast<std::size_t>(i)] = u;
            fromUnicode[u] = static_cast<unsigned char>(i);
            toUtf8[static_cast<std::size_t>(i)] = QString(QChar(u)).toStdString();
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
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes.push_back('?');  // a character outside the BMP is one character
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(table[u]));
    }
    return bytes;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    const auto& table = Tables().toUtf8;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else {
            out.append(table[b]);
        }
    }
    return out;
}

}  // namespace kkm
