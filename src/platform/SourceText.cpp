#include "SourceText.h"

#include <cstdint>
#include <cstring>

#include "Cp1251Codec.h"
#include "Error.h"

namespace kkm {
namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";

unsigned char Byte(std::string_view text, std::size_t i) noexcept { return static_cast<unsigned char>(text[i]); }

// Whether the text is the start of a mark, too short yet to tell.
bool MayBecomeMark(std::string_view text, bool utf16Too) noexcept {
    if (text.size() < Utf8Mark.size() && Utf8Mark.starts_with(text)) return true;
    return utf16Too && text.size() < 2 && (text == "\xFF" || text == "\xFE");
}

enum class Sequence { Whole, Partial, Invalid };

// The UTF-8 character that begins at `at`: its length and code point when
// it is whole and valid (no overlong form, no surrogate, nothing beyond
// U+10FFFF).
Sequence Utf8Char(std::string_view text, std::size_t at, std::size_t& length, char32_t& code) noexcept {
    const unsigned lead = Byte(text, at);
    unsigned low = 0x80;  // the range of the second byte
    unsigned high = 0xBF;
    if (lead < 0x80) {
        length = 1;
        code = lead;
        return Sequence::Whole;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return Sequence::Invalid;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return Sequence::Partial;
        const unsigned b = Byte(text, at + k);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return Sequence::Invalid;
        code = (code << 6) | (b & 0x3Fu);
    }
    return Sequence::Whole;
}

// The line ends in a text: CR LF, a lone LF and a lone CR each end a line,
// as the lines are split. `afterCr` carries a CR at the end of one text to
// the next.
std::size_t CountLineEnds(std::string_view text, bool& afterCr) noexcept {
    std::size_t ends = 0;
    for (const char c : text) {
        if (c == '\n') {
            if (!afterCr) ++ends;
            afterCr = false;
        } else if (c == '\r') {
            ++ends;
            afterCr = true;
        } else {
            afterCr = false;
        }
    }
    return ends;
}

// ASCII comes eight bytes at a time where it can.
constexpr std::uint64_t HighBits = 0x8080808080808080u;

}  // namespace

SourceDecoder::SourceDecoder(InputEncoding encoding) : encoding_(encoding) {
    if (encoding_ == InputEncoding::Cp1251) form_ = Form::Cp1251;
}

std::string_view SourceDecoder::Decode(std::string_view block) {
    // A Windows-1251 source passes as it is.
    if (form_ == Form::Cp1251 && pending_.empty()) return block;
    if (pending_.empty()) return Convert(block, false);
    joined_.assign(pending_).append(block);
    pending_.clear();
    return Convert(joined_, false);
}

std::string_view SourceDecoder::Finish() {
    joined_.assign(pending_);
    pending_.clear();
    return Convert(joined_, true);
}

std::string_view SourceDecoder::Convert(std::string_view in, bool atEnd) {
    switch (form_) {
        case Form::Cp1251:
            return in;
        case Form::Undecided:
            return DecodeUndecided(in, atEnd);
        case Form::Utf8:
            out_.clear();
            DecodeUtf8(in, atEnd);
            break;
        case Form::Utf16LE:
        case Form::Utf16BE:
            out_.clear();
            DecodeUtf16(in, atEnd);
            break;
    }
    CountLines(out_);
    return out_;
}

std::string_view SourceDecoder::DecodeUndecided(std::string_view in, bool atEnd) {
    if (atStart_) {
        const bool utf16Too = encoding_ == InputEncoding::Auto;
        if (!atEnd && MayBecomeMark(in, utf16Too)) {
            pending_.assign(in);
            return {};
        }
        atStart_ = false;
        if (in.starts_with(Utf8Mark)) {
            form_ = Form::Utf8;
            in.remove_prefix(Utf8Mark.size());
        } else if (utf16Too && (in.starts_with(Utf16LEMark) || in.starts_with(Utf16BEMark))) {
            form_ = in.starts_with(Utf16LEMark) ? Form::Utf16LE : Form::Utf16BE;
            in.remove_prefix(Utf16LEMark.size());
            out_.clear();
            DecodeUtf16(in, atEnd);
            CountLines(out_);
            return out_;
        } else if (encoding_ == InputEncoding::Utf8) {
            form_ = Form::Utf8;
        }
        if (form_ == Form::Utf8) {
            out_.clear();
            DecodeUtf8(in, atEnd);
            CountLines(out_);
            return out_;
        }
    }

    // No mark: the first byte above 127 decides. The ASCII before it reads
    // the same either way and passes at once.
    std::size_t at = 0;
    while (at < in.size() && Byte(in, at) < 0x80) ++at;
    if (at == in.size()) {
        CountLines(in);
        return in;
    }
    std::size_t length = 0;
    char32_t code = 0;
    switch (Utf8Char(in, at, length, code)) {
        case Sequence::Partial:
            if (!atEnd) {
                pending_.assign(in.substr(at));
                in = in.substr(0, at);
                CountLines(in);
                return in;
            }
            break;  // a source that ends in it is no UTF-8
        case Sequence::Whole:
            form_ = Form::Utf8;
            out_.assign(in.substr(0, at));
            DecodeUtf8(in.substr(at), atEnd);
            CountLines(out_);
            return out_;
        case Sequence::Invalid:
            break;
    }
    form_ = Form::Cp1251;
    return in;
}

void SourceDecoder::DecodeUtf8(std::string_view in, bool atEnd) {
    out_.reserve(out_.size() + in.size());
    std::size_t p = 0;
    const std::size_t n = in.size();
    while (p < n) {
        while (n - p >= 8) {
            std::uint64_t group = 0;
            std::memcpy(&group, in.data() + p, 8);
            if ((group & HighBits) != 0) break;
            out_.append(in.data() + p, 8);
            p += 8;
        }
        if (p == n) break;
        if (Byte(in, p) < 0x80) {
            out_.push_back(in[p++]);
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        switch (Utf8Char(in, p, length, code)) {
            case Sequence::Whole:
                out_.push_back(UnicodeToCp1251(code));
                p += length;
                break;
            case Sequence::Partial:
                if (atEnd) Fail(out_);
                pending_.assign(in.substr(p));
                return;
            case Sequence::Invalid:
                Fail(out_);
        }
    }
}

void SourceDecoder::DecodeUtf16(std::string_view in, bool atEnd) {
    out_.reserve(out_.size() + in.size() / 2);
    const bool little = form_ == Form::Utf16LE;
    const auto unit = [&](std::size_t at) -> char16_t {
        const unsigned first = Byte(in, at);
        const unsigned second = Byte(in, at + 1);
        return static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    const auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::size_t p = 0;
    const std::size_t n = in.size();
    while (n - p >= 2) {
        const char16_t u = unit(p);
        if (isHigh(u)) {
            if (n - p < 4 && !atEnd) break;  // its pair may follow in the next block
            // A pair is one character beyond Windows-1251; a half alone is
            // no character.
            p += (n - p >= 4 && isLow(unit(p + 2))) ? 4 : 2;
            out_.push_back('?');
            continue;
        }
        out_.push_back(isLow(u) ? '?' : UnicodeToCp1251(u));
        p += 2;
    }
    if (p < n) {
        if (atEnd) Fail(out_);
        pending_.assign(in.substr(p));
    }
}

void SourceDecoder::CountLines(std::string_view text) noexcept { lineEnds_ += CountLineEnds(text, afterCr_); }

void SourceDecoder::Fail(std::string_view written) {
    bool afterCr = afterCr_;
    const std::size_t line = lineEnds_ + CountLineEnds(written, afterCr) + 1;
    const bool utf16 = form_ == Form::Utf16LE || form_ == Form::Utf16BE;
    KkmError error(utf16 ? "Bytes that are not UTF-16 text in a source read as UTF-16"
                         : "Bytes that are not UTF-8 text in a source read as UTF-8");
    error.AtLine(line);
    throw error;
}

std::string DecodeSourceText(std::string bytes, InputEncoding encoding) {
    SourceDecoder decoder(encoding);
    const std::string_view decoded = decoder.Decode(bytes);
    // A source that passes as it is (Windows-1251, or ASCII) is not copied.
    std::string text = decoded.data() == bytes.data() && decoded.size() == bytes.size() ? std::move(bytes)
                                                                                         : std::string(decoded);
    text.append(decoder.Finish());
    return text;
}

}  // namespace kkm
