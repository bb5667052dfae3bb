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

class SourceReader : public SourceLineReader {
public:
    // `utf8Advice` is added to the message of a source taken for UTF-8 that
    // holds bytes of no UTF-8 character: how to have it read otherwise.
    explicit SourceReader(InputEncoding encoding = InputEncoding::Auto, std::string utf8Advice = {})
        : SourceLineReader(encoding), utf8Advice_(std::move(utf8Advice)) {}

    // As SourceLineReader::Read, the decoder's error thrown as a KkmError
    // with its message (and the advice), its line and the source's `name`.
    template <class OnLine>
    void Read(ByteSource& bytes, const std::string& name, OnLine&& onLine) {
        try {
            SourceLineReader::Read(bytes, name, std::forward<OnLine>(onLine));
        } catch (const SourceTextError& error) {
            Fail(error);
        }
    }

private:
    [[noreturn]] void Fail(const SourceTextError& error) const;

    std::string utf8Advice_;
};

}  // namespace kkm
