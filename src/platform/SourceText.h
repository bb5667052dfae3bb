// A source report's bytes as the Windows-1251 text the core reads, whatever
// encoding the file was saved in.
//
// A register writes Windows-1251; an editor that saved the report again may
// have written UTF-8 (with or without a byte-order mark) or UTF-16 (with a
// mark, either byte order). The encoding is decided from the start of the
// source alone, so that a source arriving through a pipe is converted block
// by block and never held whole:
// - a UTF-8 byte-order mark: UTF-8; a UTF-16 one: UTF-16 in its byte order;
// - otherwise the first bytes above 127: a valid UTF-8 sequence of several
//   bytes means UTF-8, anything else Windows-1251. A register's report, whose
//   Cyrillic markers are never valid UTF-8, stays Windows-1251;
// - a source that never holds a byte above 127 reads the same either way.
// A character that Windows-1251 has no byte for becomes "?". A source taken
// as UTF-8 or UTF-16 that later holds bytes of no character of it stops with
// an error at that line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kkm {

enum class InputEncoding {
    Auto,    // decided from the start of each source, as above
    Cp1251,  // every byte is a Windows-1251 character
    Utf8,    // UTF-8, a byte-order mark at the start dropped
};

class SourceDecoder {
public:
    enum class Form { Undecided, Cp1251, Utf8, Utf16LE, Utf16BE };

    explicit SourceDecoder(InputEncoding encoding = InputEncoding::Auto);

    // The Windows-1251 text of the next block of the source. The view points
    // into the block itself while the source is Windows-1251 (or, still
    // undecided, ASCII), into the decoder's own buffer otherwise; it is valid
    // until the next call. Throws KkmError "Bytes that are not ..." with the
    // line (counted from 1) where they stand.
    std::string_view Decode(std::string_view block);

    // The end of the source: the text of bytes still held back (the start of
    // a first character that the source ended in). Throws when a UTF-8 or
    // UTF-16 source ends in the middle of a character.
    std::string_view Finish();

    // What the source has been taken for so far.
    Form Taken() const noexcept { return form_; }

private:
    // The text of the bytes `in`, after those held back; `atEnd` when no
    // byte follows them.
    std::string_view Convert(std::string_view in, bool atEnd);
    std::string_view DecodeUndecided(std::string_view in, bool atEnd);
    void DecodeUtf8(std::string_view in, bool atEnd);
    void DecodeUtf16(std::string_view in, bool atEnd);
    // Counts the line ends of text handed on, for the line of an error.
    void CountLines(std::string_view text) noexcept;
    [[noreturn]] void Fail(std::string_view written);

    InputEncoding encoding_;
    Form form_ = Form::Undecided;
    bool atStart_ = true;     // no byte of the source has been looked at
    std::string pending_;     // bytes held back: a mark or a character not yet whole
    std::string joined_;      // pending_ followed by the block
    std::string out_;         // the converted text of the last block
    std::size_t lineEnds_ = 0;
    bool afterCr_ = false;
};

// The Windows-1251 text of a whole source.
std::string DecodeSourceText(std::string bytes, InputEncoding encoding = InputEncoding::Auto);

}  // namespace kkm
