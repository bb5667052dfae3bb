// A text as an editor saves it in UTF-16: the byte-order mark, then every
// code unit in that byte order. For the tests of targets that use Qt.
#pragma once

#include <QByteArray>
#include <QString>

namespace kkm::test {

inline QByteArray Utf16WithMark(const QString& text, bool littleEndian) {
    QByteArray bytes(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : text) {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}

}  // namespace kkm::test
