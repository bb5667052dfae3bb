#include "ArgumentText.h"

#include <QChar>
#include <QCoreApplication>
#include <QStringList>

namespace kkm {
namespace {

constexpr char16_t EscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// Whether the unit at i stands for a byte: in U+DC80..U+DCFF and not the
// second half of a surrogate pair (which a valid character above U+FFFF
// may have there).
bool IsEscapedByteAt(QStringView text, qsizetype i) noexcept {
    const char16_t u = text[i].unicode();
    if (u < EscapeBase + 0x80 || u > EscapeBase + 0xFF) return false;
    return i == 0 || !text[i - 1].isHighSurrogate();
}

bool IsContinuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when
// none starts there: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t ValidSequenceLength(std::string_view bytes) noexcept {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t min = 0;
    char32_t c = 0;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        c = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        c = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        c = b0 & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(b)) return 0;
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

QString ArgumentFromBytes(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = ValidSequenceLength(bytes.substr(i));
        if (length == 0) {
            text.append(QChar(static_cast<char16_t>(EscapeBase + static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else {
            text.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(length)));
            i += length;
        }
    }
    return text;
}

std::string BytesOfArgument(QStringView argument) {
    std::string bytes;
    qsizetype start = 0;  // the start of the stretch not yet encoded
    for (qsizetype i = 0; i <= argument.size(); ++i) {
        if (i < argument.size() && !IsEscapedByteAt(argument, i)) continue;
        bytes.append(argument.mid(start, i - start).toUtf8().toStdString());
        if (i < argument.size()) bytes.push_back(static_cast<char>(argument[i].unicode() - EscapeBase));
        start = i + 1;
    }
    return bytes;
}

QString DisplayedArgument(QStringView argument) {
    QString shown = argument.toString();
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (IsEscapedByteAt(argument, i)) shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

std::filesystem::path PathOfArgument(QStringView argument) {
#ifdef _WIN32
    return std::filesystem::path(argument.toString().toStdWString());
#else
    return std::filesystem::path(BytesOfArgument(argument));
#endif
}

QString ArgumentFromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return ArgumentFromBytes(path.native());
#endif
}

std::vector<std::string> ProgramArguments(std::vector<std::string> argv) {
#ifdef _WIN32
    argv.clear();
    for (const QString& argument : QCoreApplication::arguments()) argv.push_back(argument.toStdString());
#endif
    return argv;
}

}  // namespace kkm
