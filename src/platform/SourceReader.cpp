#include "SourceReader.h"

namespace kkm {

void SourceReader::FailDecoding(const SourceDecoder& decoder, const KkmError& error, const std::string& name) const {
    KkmError failure = error;
    if (decoder.Taken() == SourceDecoder::Form::Utf8 && !utf8Advice_.empty()) {
        failure = KkmError(error.Message() + " " + utf8Advice_);
        failure.AtLine(error.Line()).InFile(error.File());
    }
    failure.InFile(name);
    throw failure;
}

}  // namespace kkm
