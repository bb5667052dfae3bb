// The one reader of a source report into its lines for both front ends (the
// window a file it opens, kkm-report its files and standard input): the
// core's reader (SourceLineReader.h), with the decoder's errors worded in
// the user's language.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <utility>

#include "Error.h"
#include "SourceLineReader.h"
#include "SourceText.h"

namespace kkm {

// The deciding size of a source's start (SourceDecoder::EvidenceSize) as
// messages and the help name it, in the user's language: "64 KiB".
QString EvidenceSizeText();

// What bytes of no character of a source's encoding are, in the user's
// language, Windows-1251: "Bytes that are not UTF-8 text in a source read as
// UTF-8 ..." with why it was read so.
std::string SourceTextMessage(const SourceTextError& error);

// A line limit in whole MiB as messages name it, in the user's language:
// "256 MiB".
QString LineLimitText(std::size_t bytes);

// "The line is longer than 256 MiB", in the user's language, Windows-1251:
// a line beyond the reader's limit of `limit` bytes.
std::string LineTooLongMessage(std::size_t limit);

// "Not enough memory", in the user's language, Windows-1251: what a failed
// allocation says where it has no line to name.
std::string OutOfMemoryMessage();

// The reading of a source could not go on: a line longer than the reader
// takes, or memory run out at a line. Not a fault of the text, no finding
// of a check: the check itself could not be made.
class SourceLimitError : public KkmError {
public:
    enum class Cause { LineTooLong, OutOfMemory };
    SourceLimitError(Cause cause, std::string message) : KkmError(std::move(message)), cause_(cause) {
        ReadingStopped();
    }
    Cause Why() const noexcept { return cause_; }

private:
    Cause cause_;
};

class SourceReader : public SourceLineReader {
public:
    // The longest line a report is read with: far beyond any register's,
    // short enough that a source without line ends (/dev/zero, a sparse
    // file) stops at its first line instead of running out of memory.
    static constexpr std::size_t LineLimit = std::size_t{256} * 1024 * 1024;

    // `utf8Advice` is added to the message of a source taken for UTF-8 that
    // holds bytes of no UTF-8 character: how to have it read otherwise.
    explicit SourceReader(InputEncoding encoding = InputEncoding::Auto, std::string utf8Advice = {})
        : SourceLineReader(encoding), utf8Advice_(std::move(utf8Advice)) {
        LimitLines(LineLimit);
    }

    // As SourceLineReader::Read, the decoder's error thrown as a KkmError
    // with its message (and the advice), its line and the source's `name`;
    // a line too long and memory run out as a SourceLimitError naming both.
    template <class OnLine>
    void Read(ByteSource& bytes, const std::string& name, OnLine&& onLine) {
        try {
            SourceLineReader::Read(bytes, name, std::forward<OnLine>(onLine));
        } catch (const SourceTextError& error) {
            Fail(error);
        } catch (const LineTooLongError& error) {
            Fail(error);
        } catch (const OutOfMemoryError& error) {
            Fail(error);
        }
    }

private:
    [[noreturn]] void Fail(const SourceTextError& error) const;
    [[noreturn]] static void Fail(const LineTooLongError& error);
    [[noreturn]] static void Fail(const OutOfMemoryError& error);

    std::string utf8Advice_;
};

}  // namespace kkm
