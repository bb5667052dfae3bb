// The source decoder: any bytes, cut into blocks of any sizes, give the text
// (or the error, with its line) that the whole source gives at once, and the
// decoder never holds back more than the block that decides the encoding.
// The runs of ASCII and А..я that the UTF-8 path takes sixteen bytes at a
// time, from each of the first places of the source, are what reading whole
// characters one by one gives.
//
// Input: byte 0 chooses the encoding asked for (low two bits) and how many
// times the body is repeated (the rest: 1 to 64 times, so that sources
// reach past the 64 KiB that decide); bytes 1 to 8 are four block sizes,
// used in turn; the rest is the body.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Cp1251.h"
#include "SourceText.h"
#include "TextBytes.h"

namespace {

using kkm::InputEncoding;
using kkm::SourceDecoder;
using kkm::fuzz::Escaped;

// The text of a whole source, decoded in one block.
std::string DecodedWhole(const std::string& bytes, InputEncoding encoding = InputEncoding::Auto) {
    SourceDecoder decoder(encoding);
    std::string text(decoder.Decode(bytes, 0));
    text.append(decoder.Finish(kkm::CountLineEnds(text, false)));
    return text;
}

struct Outcome {
    std::string text;
    std::optional<std::string> error;  // what was read, and the line
};

std::string ErrorText(const kkm::SourceTextError& error) {
    return "reading " + std::to_string(static_cast<int>(error.Read())) + " at " + std::to_string(error.Line());
}

// The run of ASCII (when `asciiToo`) and А..я from `at` to `end`, read a
// whole character at a time: the Windows-1251 bytes, and where it stops.
std::size_t RunOneByOne(std::string_view text, std::size_t at, bool asciiToo, std::string& out) {
    for (;;) {
        std::size_t length = 0;
        char32_t code = 0;
        if (at >= text.size() || kkm::Utf8Char(text, at, length, code) != kkm::Utf8Sequence::Whole ||
            !((code >= 0x0410 && code <= 0x044F) || (asciiToo && code < 0x80))) {
            return at;
        }
        out.push_back(static_cast<char>(kkm::Cp1251ByteOf(code)));
        at += length;
    }
}

void CheckRuns(std::string_view text) {
    for (std::size_t at = 0; at < text.size() && at < 20; ++at) {
        for (const bool asciiToo : {false, true}) {
            std::string expected;
            const std::size_t stop = RunOneByOne(text, at, asciiToo, expected);
            std::vector<char> room(text.size() - at);
            char* out = room.data();
            const std::size_t taken = asciiToo ? kkm::TakeCyrillicText(text, at, text.size(), &out)
                                               : kkm::TakeCyrillicLetters(text, at, text.size(), &out);
            FUZZ_CHECK(taken == stop && std::string(room.data(), out) == expected,
                       "run from " + std::to_string(at) + ": " + std::to_string(taken) + " for " + std::to_string(stop));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kkm::fuzz::Input input(data, size);
    const std::uint8_t choice = input.Byte();
    const InputEncoding encoding = (choice & 3) == 1   ? InputEncoding::Cp1251
                                   : (choice & 3) == 2 ? InputEncoding::Utf8
                                                       : InputEncoding::Auto;
    const std::size_t repeats = static_cast<std::size_t>(choice >> 2) + 1;
    std::size_t sizes[4];
    for (std::size_t& s : sizes) s = input.U16() % 70000 + 1;
    std::string bytes;
    for (std::size_t i = 0; i < repeats; ++i) bytes.append(input.Rest());
    CheckRuns(input.Rest());

    Outcome whole;
    try {
        whole.text = DecodedWhole(bytes, encoding);
    } catch (const kkm::SourceTextError& error) {
        whole.error = ErrorText(error);
    }

    Outcome blocks;
    SourceDecoder decoder(encoding);
    try {
        std::size_t k = 0;
        for (std::size_t at = 0; at < bytes.size(); ++k) {
            const std::size_t n = sizes[k % 4] < bytes.size() - at ? sizes[k % 4] : bytes.size() - at;
            // Told the line ends of the text so far, as the source reader does.
            const std::size_t lines = kkm::CountLineEnds(blocks.text, false);
            blocks.text.append(decoder.Decode(std::string_view(bytes).substr(at, n), lines));
            at += n;
            // Undecided, at most the deciding block waits; decided, only a
            // character not yet whole, or a mark and the units that tell
            // whether it is one.
            if (decoder.CurrentForm() == SourceDecoder::Form::Undecided) {
                FUZZ_CHECK(decoder.HeldBack() <= SourceDecoder::EvidenceSize && blocks.text.empty(),
                           std::to_string(decoder.HeldBack()) + " bytes held undecided");
            } else {
                FUZZ_CHECK(decoder.HeldBack() <= SourceDecoder::MostHeldBack,
                           std::to_string(decoder.HeldBack()) + " bytes held");
            }
        }
        blocks.text.append(decoder.Finish(kkm::CountLineEnds(blocks.text, false)));
    } catch (const kkm::SourceTextError& error) {
        blocks.error = ErrorText(error);
    }

    FUZZ_CHECK(whole.error == blocks.error,
               "whole: " + whole.error.value_or("no error") + "; in blocks: " + blocks.error.value_or("no error"));
    if (!whole.error) {
        FUZZ_CHECK(whole.text == blocks.text, "whole: " + Escaped(whole.text) + "\n     in blocks: " + Escaped(blocks.text));
        // A source that is Windows-1251 from its start reads as it stands.
        if (decoder.CurrentForm() == SourceDecoder::Form::Cp1251 && encoding != InputEncoding::Utf8 &&
            bytes.find("\xEF\xBB\xBF") == std::string::npos && bytes.find('\xFE') == std::string::npos) {
            FUZZ_CHECK(whole.text == bytes, "Windows-1251 text changed: " + Escaped(whole.text));
        }
    }
    return 0;
}
