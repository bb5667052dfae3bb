#include "SourceText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Check.h"
#include "Cp1251.h"
#include "Error.h"
#include "LineSplitter.h"
#include "TextBytes.h"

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

// Whether a UTF-16 mark of either byte order starts at `at`.
bool Utf16MarkAt(std::string_view text, std::size_t at) noexcept {
    return at + 1 < text.size() &&
           ((Byte(text, at) == 0xFF && Byte(text, at + 1) == 0xFE) ||
            (Byte(text, at) == 0xFE && Byte(text, at + 1) == 0xFF));
}

bool IsHighSurrogate(char16_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }

// The UTF-16 code unit of the two bytes at `at`.
char16_t Unit(std::string_view text, std::size_t at, bool little) noexcept {
    const unsigned first = Byte(text, at);
    const unsigned second = Byte(text, at + 1);
    return static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
}

// What the bytes after the two of a UTF-16 mark say of it.
enum class MarkEvidence { Text, NoText, More };

// Whether UTF-16 text in the byte order `little` follows a mark whose two
// bytes end at `at`: the code units of the line after it (at most
// SourceDecoder::MarkLookAheadUnits of them, up to a unit that is CR or LF)
// are well-formed, no surrogate without its other half, and one at least is
// a printable ASCII character or a Cyrillic one (U+0020-U+007E,
// U+0400-U+04FF). Every real UTF-16 text has such units; the bytes "яю" or
// "юя" of a Windows-1251 text followed by more of it never give one (they
// would need a byte 0x00 or 0x04 beside each character), nor does UTF-8.
//
// A line end right after the mark is an empty line of the text: the look
// goes on to the line after it. A mark followed by nothing but line ends to
// the end of the source is a mark only at the source's very start
// (`sourceStart`), where an editor writes it for an empty report; inside a
// source, two such bytes are taken for the text they are in.
//
// More when the bytes that tell have not all arrived and the source goes on;
// at its end the units that are there decide (an odd last byte is no unit).
MarkEvidence Utf16TextFollows(std::string_view in, std::size_t at, bool little, bool atEnd, bool sourceStart) noexcept {
    const std::size_t n = in.size();
    bool text = false;
    bool lineBegun = false;  // a unit other than a line end looked at
    std::size_t p = at;
    for (std::size_t units = 0; units < SourceDecoder::MarkLookAheadUnits; ++units, p += 2) {
        if (n - p < 2) {
            if (!atEnd) return MarkEvidence::More;
            break;
        }
        const char16_t u = Unit(in, p, little);
        if (IsLineEndChar(u)) {
            if (lineBegun) break;
            continue;
        }
        lineBegun = true;
        if (IsHighSurrogate(u)) {
            // Its other half may lie just beyond the units looked at.
            if (n - p < 4) {
                if (!atEnd) return MarkEvidence::More;
                return MarkEvidence::NoText;
            }
            if (!IsLowSurrogate(Unit(in, p + 2, little))) return MarkEvidence::NoText;
            p += 2;
            ++units;
            continue;
        }
        if (IsLowSurrogate(u)) return MarkEvidence::NoText;
        if ((u >= 0x20 && u <= 0x7E) || (u >= 0x400 && u <= 0x4FF)) text = true;
    }
    return text || (sourceStart && !lineBegun) ? MarkEvidence::Text : MarkEvidence::NoText;
}

// Where the byte `c` stands next in [from, to), or `to`.
std::size_t Find(std::string_view text, std::size_t from, std::size_t to, unsigned char c) noexcept {
    if (from >= to) return to;
    const void* hit = std::memchr(text.data() + from, c, to - from);
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : to;
}

}  // namespace

std::size_t CountLineEnds(std::string_view text, bool afterCr) noexcept {
    // An LF ends a line unless a CR just before it did; a CR always does.
    // Eight bytes at a time: a mask with 0x80 in each byte that is a CR (or
    // an LF); an LF whose byte before is a CR is left out. The marks are
    // counted by a multiplication that adds up the bytes (at most 16, so no
    // byte overflows) into the top one: std::popcount is a library call on
    // processors the build does not assume to have the instruction.
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    const auto equal = [](std::uint64_t w, unsigned char c) noexcept { return detail::EqualBytes(w, Ones * c); };
    std::size_t ends = 0;
    std::uint64_t crBefore = afterCr ? 0x80u : 0;  // a CR in the byte before the group
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (; n - i >= 8; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, text.data() + i, 8);
        const std::uint64_t cr = equal(w, '\r');
        const std::uint64_t lf = equal(w, '\n');
        const std::uint64_t marks = (cr >> 7) + ((lf & ~((cr << 8) | crBefore)) >> 7);
        ends += static_cast<std::size_t>((marks * Ones) >> 56);
        crBefore = cr >> 56;
    }
    bool cr = crBefore != 0;
    for (; i < n; ++i) {
        const char c = text[i];
        ends += static_cast<std::size_t>(EndsLine(c, cr));
        cr = c == '\r';
    }
    return ends;
}

SourceDecoder::SourceDecoder(InputEncoding encoding) : encoding_(encoding) {
    if (encoding_ == InputEncoding::Cp1251) form_ = Form::Cp1251;
}

std::string_view SourceDecoder::Decode(std::string_view block, std::size_t linesBefore) {
    lineEnds_ = linesBefore;
    std::string_view text;
    if (form_ == Form::Undecided) {
        // The start of the source: the block itself while nothing is held
        // (a whole file decides without a copy), else what is held and it.
        const bool held = !evidence_.empty();
        if (held) evidence_.append(block);
        const std::string_view start = held ? std::string_view(evidence_) : block;
        std::size_t from = 0;
        if (!Decide(start, false, from)) {
            if (!held) evidence_.assign(block);
            return {};
        }
        if (held) {
            joined_.swap(evidence_);
            evidence_.clear();
            evidence_.shrink_to_fit();
            text = Convert(std::string_view(joined_).substr(from), false);
        } else {
            text = Convert(block.substr(from), false);
        }
    } else if (pending_.empty()) {
        text = Convert(block, false);
    } else {
        text = ConvertAfterHeld(block);
    }
    return NoteLastChar(text);
}

std::string_view SourceDecoder::ConvertAfterHeld(std::string_view block) {
    // The bytes held back are joined to the first bytes of the block only,
    // as many as a character or a mark needs to be told (the block cut
    // there), not to all of it: the rest is read where it stands.
    const std::size_t head = std::min(block.size(), MostHeldBack);
    joined_.assign(pending_).append(block.substr(0, head));
    pending_.clear();
    const std::string_view first = Convert(joined_, false);
    if (head == block.size()) return first;
    // What is held back again lies in the block (no more than MostHeldBack
    // is ever held, and the head is that long): read it there anew.
    KKM_CHECK(pending_.size() <= head, "SourceDecoder: more held back than a block's head");
    const std::size_t from = head - pending_.size();
    pending_.clear();
    if (first.data() != out_.data()) out_.assign(first);  // a view into joined_: out_ was empty
    return ConvertOn(block.substr(from), false);
}

std::string_view SourceDecoder::Finish(std::size_t linesBefore) {
    lineEnds_ = linesBefore;
    std::string_view text;
    if (form_ == Form::Undecided) {
        std::size_t start = 0;
        Decide(evidence_, true, start);
        joined_.swap(evidence_);
        evidence_.clear();
        text = Convert(std::string_view(joined_).substr(start), true);
    } else {
        joined_.assign(pending_);
        pending_.clear();
        text = Convert(joined_, true);
    }
    return NoteLastChar(text);
}

std::string_view SourceDecoder::NoteLastChar(std::string_view text) noexcept {
    if (!text.empty()) lastChar_ = text.back();
    return text;
}

bool SourceDecoder::Decide(std::string_view in, bool atEnd, std::size_t& start) {
    if (scanned_ == 0) {
        const Verdict verdict = DecideByStart(in, atEnd, start);
        if (verdict != Verdict::Open) return verdict == Verdict::Decided;
    }
    return DecideByEvidence(in, atEnd);
}

SourceDecoder::Verdict SourceDecoder::DecideByStart(std::string_view in, bool atEnd, std::size_t& start) {
    const bool marksToo = encoding_ == InputEncoding::Auto;
    if (!atEnd && MayBecomeMark(in, marksToo)) return Verdict::More;
    if (in.starts_with(Utf8Mark)) {
        form_ = Form::Utf8;
        why_ = encoding_ == InputEncoding::Utf8 ? Reading::Utf8AsAsked : Reading::Utf8AfterMark;
        start = Utf8Mark.size();
        return Verdict::Decided;
    }
    if (marksToo && (in.starts_with(Utf16LEMark) || in.starts_with(Utf16BEMark))) {
        const bool little = in.starts_with(Utf16LEMark);
        switch (Utf16TextFollows(in, Utf16LEMark.size(), little, atEnd, true)) {
            case MarkEvidence::More:
                return Verdict::More;
            case MarkEvidence::Text:
                form_ = little ? Form::Utf16LE : Form::Utf16BE;
                start = Utf16LEMark.size();
                return Verdict::Decided;
            case MarkEvidence::NoText:
                break;  // two letters of the text: decided as any other start
        }
    }
    if (encoding_ == InputEncoding::Utf8) {
        form_ = Form::Utf8;
        why_ = Reading::Utf8AsAsked;
        return Verdict::Decided;
    }
    return Verdict::Open;
}

bool SourceDecoder::DecideByEvidence(std::string_view in, bool atEnd) {
    // The evidence: the first EvidenceSize bytes, or fewer when the source
    // is shorter or a mark of a file joined to it comes first.
    const std::size_t limit = std::min(in.size(), EvidenceSize);
    const bool whole = limit == EvidenceSize || atEnd;  // all of the evidence is here
    std::size_t q = scanned_;
    for (;;) {
        q = SkipAscii(in, q, limit);
        if (q == limit && !whole) break;
        const Evidence evidence = q == limit ? Evidence::End : EvidenceAt(in, q, limit, atEnd);
        if (evidence == Evidence::Utf8Char) continue;
        if (evidence == Evidence::More) break;
        if (evidence == Evidence::End && multiByte_) {
            form_ = Form::Utf8;
            why_ = Reading::Utf8AsItsStart;
        } else {
            form_ = Form::Cp1251;
            guessedCp1251Until_ = std::string_view::npos;
        }
        return true;
    }
    // The decision waits for more bytes; those looked at are not looked at
    // again.
    scanned_ = q;
    return false;
}

SourceDecoder::Evidence SourceDecoder::EvidenceAt(std::string_view in, std::size_t& q, std::size_t limit,
                                                  bool atEnd) {
    const unsigned b = Byte(in, q);
    if (q > 0 && in.substr(q).starts_with(Utf8Mark)) return Evidence::End;
    // A mark at a line start (the one at the very start is judged by
    // DecideByStart): the units after it may lie beyond the 64 KiB.
    if ((b == 0xFF || b == 0xFE) && q > 0 && IsLineEndChar(in[q - 1])) {
        if (q + 1 == in.size() && !atEnd) return Evidence::More;  // the mark's second byte may follow
        if (Utf16MarkAt(in, q)) {
            const MarkEvidence evidence = Utf16TextFollows(in, q + 2, b == 0xFF, atEnd, false);
            if (evidence == MarkEvidence::Text) return Evidence::End;
            if (evidence == MarkEvidence::More) return Evidence::More;
        }
    }
    std::size_t length = 0;
    char32_t code = 0;
    const Utf8Sequence sequence = Utf8Char(in.substr(0, limit), q, length, code);
    if (sequence == Utf8Sequence::Whole) {
        multiByte_ = true;
        q += length;
        return Evidence::Utf8Char;
    }
    // Cut by the end of the evidence, a sequence counts when it starts a
    // valid one; cut by the end of the source, it is none.
    if (sequence == Utf8Sequence::Partial && limit == EvidenceSize) {
        multiByte_ = true;
        return Evidence::End;
    }
    if (sequence == Utf8Sequence::Partial && !atEnd) return Evidence::More;
    return Evidence::Cp1251;
}

std::string_view SourceDecoder::Convert(std::string_view in, bool atEnd) {
    out_.clear();
    return ConvertOn(in, atEnd);
}

std::string_view SourceDecoder::ConvertOn(std::string_view in, bool atEnd) {
    std::size_t at = 0;
    while (at < in.size()) {
        switch (form_) {
            case Form::Cp1251: {
                bool whole = false;
                const std::size_t stop = ConvertCp1251Run(in, at, atEnd, whole);
                if (whole) return in.substr(0, stop);
                at = stop;
                break;
            }
            case Form::Utf8:
                at = ConvertUtf8Run(in, at, atEnd);
                break;
            case Form::Utf16LE:
            case Form::Utf16BE:
                at = ConvertUtf16Run(in, at, atEnd);
                break;
            case Form::Undecided:
                // A source is decided before its text is converted.
                FailCheck(__FILE__, __LINE__, "SourceDecoder: text converted before its source was decided");
        }
    }
    return out_;
}

bool SourceDecoder::AtLineStart() const noexcept { return IsLineEndChar(out_.empty() ? lastChar_ : out_.back()); }

std::size_t SourceDecoder::LineNow() const noexcept {
    return lineEnds_ + CountLineEnds(out_, lastChar_ == '\r') + 1;
}

void SourceDecoder::MarkStartsText(Form form, Reading why) {
    if (!AtLineStart()) out_.push_back('\n');
    if (form_ == Form::Cp1251 && guessedCp1251Until_ == std::string_view::npos) guessedCp1251Until_ = LineNow();
    form_ = form;
    if (form == Form::Utf8) why_ = why;
}

std::size_t SourceDecoder::ConvertCp1251Run(std::string_view in, std::size_t at, bool atEnd, bool& whole) {
    const std::size_t n = in.size();
    std::size_t hold = 0;
    if (encoding_ == InputEncoding::Auto) {
        const auto lineStartAt = [&](std::size_t i) { return i == at ? AtLineStart() : IsLineEndChar(in[i - 1]); };
        // A UTF-8 mark, found by its middle byte ("»", which a report hardly
        // holds), and a UTF-16 mark at a line start, found by its "ю".
        std::size_t mark = n;
        Form next = Form::Utf8;
        for (std::size_t h = Find(in, at + 1, n, 0xBB); h + 1 < n; h = Find(in, h + 1, n, 0xBB)) {
            if (Byte(in, h - 1) == 0xEF && Byte(in, h + 1) == 0xBF) {
                mark = h - 1;
                break;
            }
        }
        // "яю" and "юя" at a line start are a mark only when UTF-16 text
        // follows; the units that tell may not all have arrived yet.
        for (std::size_t h = Find(in, at, mark, 0xFE); h < mark; h = Find(in, h + 1, mark, 0xFE)) {
            std::size_t candidate = n;
            if (h + 1 < n && Byte(in, h + 1) == 0xFF && lineStartAt(h)) {
                candidate = h;
            } else if (h > at && Byte(in, h - 1) == 0xFF && lineStartAt(h - 1)) {
                candidate = h - 1;
            }
            if (candidate == n) continue;
            const bool little = Byte(in, candidate) == 0xFF;
            const MarkEvidence evidence = Utf16TextFollows(in, candidate + 2, little, atEnd, false);
            if (evidence == MarkEvidence::Text) {
                mark = candidate;
                next = little ? Form::Utf16LE : Form::Utf16BE;
                break;
            }
            if (evidence == MarkEvidence::More) {
                hold = n - candidate;
                break;
            }
        }
        if (hold == 0 && mark < n) {
            out_.append(in.substr(at, mark - at));
            MarkStartsText(next, Reading::Utf8AfterMark);
            return mark + (next == Form::Utf8 ? Utf8Mark.size() : Utf16LEMark.size());
        }
        // The start of a mark at the end waits for the next block.
        if (hold == 0 && !atEnd) {
            if (n - at >= 1 && Byte(in, n - 1) == 0xEF) {
                hold = 1;
            } else if (n - at >= 2 && Byte(in, n - 2) == 0xEF && Byte(in, n - 1) == 0xBB) {
                hold = 2;
            } else if (n - at >= 1 && (Byte(in, n - 1) == 0xFF || Byte(in, n - 1) == 0xFE) && lineStartAt(n - 1)) {
                hold = 1;
            }
        }
    }
    if (hold != 0) pending_.assign(in.substr(n - hold));
    if (at == 0 && out_.empty()) {
        whole = true;
        return n - hold;
    }
    out_.append(in.substr(at, n - hold - at));
    return n;
}

std::size_t SourceDecoder::ConvertUtf8Run(std::string_view in, std::size_t at, bool atEnd) {
    // One pass: every character is written as its Windows-1251 byte as it
    // is read. The text is never longer than its UTF-8 bytes: it is written
    // straight into room made first, and the room left over is cut at the
    // end.
    const std::size_t n = in.size();
    const std::size_t base = out_.size();
    out_.resize(base + (n - at));
    char* const first = out_.data();
    char* w = first + base;
    std::size_t p = at;
    while (p < n) {
        // A report's text is mostly ASCII and А..я, mixed: taken in groups
        // of sixteen bytes where the processor can, in runs of each
        // otherwise; each other character by the rule below.
        p = TakeCyrillicText(in, p, n, &w);
        if (p == n) break;
        std::size_t length = 0;
        char32_t code = 0;
        const Utf8Sequence sequence = Utf8Char(in, p, length, code);
        if (sequence == Utf8Sequence::Whole && !(code == 0xFEFF && encoding_ == InputEncoding::Auto)) {
            *w++ = Cp1251ByteFor(code);
            p += length;
            continue;
        }
        out_.resize(static_cast<std::size_t>(w - first));
        return ConvertAtUtf8RunEnd(in, p, atEnd, sequence, length);
    }
    out_.resize(static_cast<std::size_t>(w - first));
    return n;
}

std::size_t SourceDecoder::ConvertAtUtf8RunEnd(std::string_view in, std::size_t p, bool atEnd,
                                                Utf8Sequence sequence, std::size_t length) {
    switch (sequence) {
        case Utf8Sequence::Whole:  // a UTF-8 mark: a UTF-8 file joined on
            MarkStartsText(Form::Utf8, Reading::Utf8AfterMark);
            return p + length;
        case Utf8Sequence::Partial:
            if (atEnd) Fail();
            pending_.assign(in.substr(p));
            return in.size();
        case Utf8Sequence::Invalid:
            break;
    }
    // A UTF-16 mark, where UTF-16 text follows it; two bytes that are no
    // UTF-8 otherwise.
    const unsigned lead = Byte(in, p);
    if (encoding_ == InputEncoding::Auto && (lead == 0xFF || lead == 0xFE)) {
        const bool little = lead == 0xFF;
        MarkEvidence evidence = MarkEvidence::NoText;
        if (Utf16MarkAt(in, p)) {
            evidence = Utf16TextFollows(in, p + 2, little, atEnd, false);
        } else if (p + 1 == in.size() && !atEnd) {
            evidence = MarkEvidence::More;
        }
        if (evidence == MarkEvidence::Text) {
            MarkStartsText(little ? Form::Utf16LE : Form::Utf16BE, Reading::Utf8);
            return p + 2;
        }
        if (evidence == MarkEvidence::More) {
            pending_.assign(in.substr(p));
            return in.size();
        }
    }
    Fail();
}

std::size_t SourceDecoder::ConvertUtf16Run(std::string_view in, std::size_t at, bool atEnd) {
    out_.reserve(out_.size() + (in.size() - at) / 2);
    const bool little = form_ == Form::Utf16LE;
    const auto unit = [&](std::size_t i) { return Unit(in, i, little); };
    std::size_t p = at;
    const std::size_t n = in.size();
    while (n - p >= 2) {
        if (Byte(in, p) == 0xEF && Byte(in, p + 1) == 0xBB && AtLineStart()) {
            // A UTF-8 mark at a line start: a UTF-8 file joined on.
            if (n - p < 3 && !atEnd) break;
            if (n - p >= 3 && Byte(in, p + 2) == 0xBF) {
                MarkStartsText(Form::Utf8, Reading::Utf8AfterMark);
                return p + 3;
            }
        }
        const char16_t u = unit(p);
        if (u == 0xFEFF) {  // the mark of a file of the same byte order joined on
            MarkStartsText(form_, Reading::Utf8);
            p += 2;
            continue;
        }
        if (u == 0xFFFE) {
            // The mark of the other byte order, where text in that order
            // follows; a character of no text ("?") otherwise.
            const MarkEvidence evidence = Utf16TextFollows(in, p + 2, !little, atEnd, false);
            if (evidence == MarkEvidence::More) break;
            if (evidence == MarkEvidence::Text) {
                MarkStartsText(little ? Form::Utf16BE : Form::Utf16LE, Reading::Utf8);
                return p + 2;
            }
        }
        if (IsHighSurrogate(u)) {
            if (n - p < 4 && !atEnd) break;  // its pair may follow in the next block
            // A pair is one character beyond Windows-1251; a half alone is
            // no character.
            p += (n - p >= 4 && IsLowSurrogate(unit(p + 2))) ? 4 : 2;
            out_.push_back('?');
            continue;
        }
        out_.push_back(IsLowSurrogate(u) ? '?' : Cp1251ByteFor(u));
        p += 2;
    }
    if (p < n) {
        if (atEnd) Fail();
        pending_.assign(in.substr(p));
    }
    return n;
}

void SourceDecoder::Fail() {
    const bool utf16 = form_ == Form::Utf16LE || form_ == Form::Utf16BE;
    throw SourceTextError(utf16 ? Reading::Utf16 : why_, LineNow());
}

}  // namespace kkm
