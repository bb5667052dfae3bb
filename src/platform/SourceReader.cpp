/*
 * Turns the core reader's exceptions into errors worded in the user's language. SourceReader::Read
 * passes a caught exception to the Fail overload for its type, which builds the message, copies
 * over the line and file, and throws a KkmError or the SourceLimitError derived from it. Texts
 * stay QString while they are translated and filled in, and become Windows-1251 bytes in the last
 * step.
 */
#include "SourceReader.h"

#include <QCoreApplication>

#include "Cp1251Codec.h"

namespace kkm {

QString EvidenceSizeText() {
    constexpr int kib = static_cast<int>(SourceDecoder::EvidenceSize / 1024);
    return QCoreApplication::translate("SourceText", "%n KiB", nullptr, kib);
}

std::string SourceTextMessage(const SourceTextError& error) {
    QString message;
    // There is no default, so a new Reading without a case here would give an empty message.
    switch (error.Read()) {
        case SourceTextError::Reading::Utf16:
            message =
                QCoreApplication::translate("SourceText", "Bytes that are not UTF-16 text in a source read as UTF-16");
            break;
        case SourceTextError::Reading::Utf8AsItsStart:
            message = QCoreApplication::translate(
                          "SourceText", "Bytes that are not UTF-8 text in a source read as UTF-8, as its first %1 are")
                          .arg(EvidenceSizeText());
            break;
        case SourceTextError::Reading::Utf8AfterMark:
            message = QCoreApplication::translate(
                "SourceText", "Bytes that are not UTF-8 text in a source read as UTF-8 after a UTF-8 byte-order mark");
            break;
        case SourceTextError::Reading::Utf8AsAsked:
            message = QCoreApplication::translate("SourceText",
                                                  "Bytes that are not UTF-8 text in a source read as UTF-8 as asked");
            break;
        case SourceTextError::Reading::Utf8:
            message =
                QCoreApplication::translate("SourceText", "Bytes that are not UTF-8 text in a source read as UTF-8");
            break;
    }
    return ToCp1251(message);
}

std::string OutOfMemoryMessage() {
    return ToCp1251(QCoreApplication::translate("SourceText", "Not enough memory"));
}

// A line limit as the messages name it, in whole MiB: "256 MiB".
QString LineLimitText(std::size_t bytes) {
    // Rounds up, so that a small limit does not read as 0: 1 byte gives 1 MiB, 268435456 bytes
    // give exactly 256.
    const int mib = static_cast<int>((bytes + 1024 * 1024 - 1) / (1024 * 1024));
    return QCoreApplication::translate("SourceText", "%n MiB", nullptr, mib);
}

std::string LineTooLongMessage(std::size_t limit) {
    return ToCp1251(QCoreApplication::translate("SourceText", "The line is longer than %1").arg(LineLimitText(limit)));
}

void SourceReader::Fail(const LineTooLongError& error) {
    SourceLimitError failure(SourceLimitError::Cause::LineTooLong, LineTooLongMessage(error.Limit()));
    failure.AtLine(error.Line()).InFile(error.File());
    // Throwing the variable itself keeps the type SourceLimitError, by which LoadTextFile tells a
    // long line from memory run out.
    throw failure;
}

void SourceReader::Fail(const OutOfMemoryError& error) {
    SourceLimitError failure(SourceLimitError::Cause::OutOfMemory, OutOfMemoryMessage());
    failure.AtLine(error.Line()).InFile(error.File());
    throw failure;
}

void SourceReader::Fail(const SourceTextError& error) const {
    std::string message = SourceTextMessage(error);
    // The advice is appended after the conversion, so it must already be Windows-1251 when the
    // reader is constructed.
    if (error.Utf8() && !utf8Advice_.empty()) message += " " + utf8Advice_;
    KkmError failure(std::move(message));
    failure.AtLine(error.Line()).InFile(error.File());
    throw failure;
}

}  // namespace kkm
