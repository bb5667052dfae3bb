#include "ArgumentText.h"

#include <QChar>
#include <QCoreApplication>
#include <QStringList>

#include "Cp1251Codec.h"
#include "TextBytes.h"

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

// The length of the valid UTF-8 character at `at`, or 0 when none starts
// there (a character cut short by the end included).
std::size_t ValidSequenceLength(std::string_view bytes, std::size_t at) noexcept {
    std::size_t length = 0;
    char32_t code = 0;
    return Utf8Char(bytes, at, length, code) == Utf8Sequence::Whole ? length : 0;
}

}  // namespace

QString ArgumentFromBytes(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = ValidSequenceLength(bytes, i);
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
    // Name by name between the separators: a folder in UTF-8 stays as it
    // is beside a file name from a Windows share.
    QString shown;
    shown.reserve(argument.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= argument.size(); ++i) {
        if (i < argument.size() && argument[i] != u'/' && argument[i] != u'\\') continue;
        const QStringView name = argument.mid(start, i - start);
        bool escaped = false;
        for (qsizetype k = 0; k < name.size() && !escaped; ++k) escaped = IsEscapedByteAt(name, k);
        if (escaped) {
            shown.append(FromCp1251(BytesOfArgument(name)));
        } else {
            shown.append(name);
        }
        if (i < argument.size()) shown.append(argument[i]);
        start = i + 1;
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
