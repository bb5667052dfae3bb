// A source report's bytes as the Windows-1251 text the core reads, whatever
// encoding the file was saved in.
//
// A register writes Windows-1251; an editor that saved the report again may
// have written UTF-8 (with or without a byte-order mark) or UTF-16 (with a
// mark, either byte order). The encoding is decided from the start of the
// source, so that a source arriving through a pipe is converted block by
// block and never held whole:
// - a UTF-8 byte-order mark: UTF-8; a UTF-16 one: UTF-16 in its byte order,
//   when UTF-16 text follows it (below);
// - otherwise the first 64 KiB (EvidenceSize; the whole source when it is
//   shorter): UTF-8 when every byte sequence above 127 in them is valid
//   UTF-8 and at least one of them is a character of several bytes (one cut
//   by the end of the 64 KiB counts when it starts a valid one), Windows-1251
//   otherwise. A source is held back until that much of it has arrived, or
//   less when an invalid sequence already decides it. A register's report,
//   whose markers are never valid UTF-8, stays Windows-1251 whatever its
//   first letters happen to spell;
// - a source that never holds a byte above 127 reads the same either way.
// Files joined into one source (`cat a b | kkm-report -`) keep their text
// when the later ones begin with a mark: a UTF-8 mark anywhere in a
// Windows-1251 or UTF-8 text, and a UTF-16 mark at the start of a line of a
// Windows-1251 text or anywhere in a UTF-8 text, start text in that
// encoding (in a UTF-16 text, a mark of the other byte order, or a UTF-8
// mark at a line start, does the same). A mark that stands inside a line
// ends that line, as the end of a file would. This holds when the encoding
// is decided from the source; one that is asked for reads every byte in it.
// A UTF-16 mark, at the start or further on, is one only when the code units
// after it, to the end of their line (at most MarkLookAheadUnits), are
// well-formed and one at least is printable ASCII or Cyrillic: its bytes
// are the Windows-1251 letters "яю" or "юя", which a line of stray bytes in
// a register's file may begin with, and whose following bytes never give
// such units. Otherwise they are read as what they are in the text around
// them (in UTF-8 text, bytes of no character). Line ends right after a mark
// are empty lines of its text, and the units looked at are those of the
// line after them; a mark followed by nothing but line ends is one at the
// source's start only.
// A character that Windows-1251 has no byte for becomes "?". A source taken
// as UTF-8 or UTF-16 that later holds bytes of no character of it stops with
// an error at that line (SourceTextError), which tells why the source was
// taken as UTF-8; the edge words it (SourceReader.h in src/platform).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Error.h"
#include "TextBytes.h"

namespace kkm {

enum class InputEncoding {
    Auto,    // decided from the start of each source, as above
    Cp1251,  // every byte is a Windows-1251 character
    Utf8,    // UTF-8, a byte-order mark at the start dropped
};

// Bytes of no character of the encoding a source is read in, at their line:
// what was read and why, as data. Its message is empty: the front ends word
// it in the user's language (SourceTextMessage, in src/platform).
class SourceTextError : public KkmError {
public:
    enum class Reading {
        Utf16,           // UTF-16, after its mark
        Utf8,            // UTF-8, no reason recorded (every way into UTF-8 records one)
        Utf8AfterMark,   // UTF-8, after a UTF-8 byte-order mark
        Utf8AsItsStart,  // UTF-8, as the first EvidenceSize bytes of the source are
        Utf8AsAsked,     // UTF-8, the encoding asked for
    };

    SourceTextError(Reading reading, std::size_t line) : KkmError(std::string()), reading_(reading) { AtLine(line); }

    Reading Read() const noexcept { return reading_; }
    bool Utf8() const noexcept { return reading_ != Reading::Utf16; }

private:
    Reading reading_;
};

class SourceDecoder {
public:
    enum class Form { Undecided, Cp1251, Utf8, Utf16LE, Utf16BE };

    // How much of the start of a source decides its encoding.
    static constexpr std::size_t EvidenceSize = 64 * 1024;
    static_assert(EvidenceSize % 1024 == 0, "messages name the deciding size in whole KiB");
    // How many code units after a UTF-16 mark tell whether it is one.
    static constexpr std::size_t MarkLookAheadUnits = 64;
    // The most bytes held back once the source is decided: a mark and the
    // units after it (a surrogate pair's second half among them), while
    // they have not all arrived.
    static constexpr std::size_t MostHeldBack = 2 + 2 * (MarkLookAheadUnits + 1);

    explicit SourceDecoder(InputEncoding encoding = InputEncoding::Auto);

    // The Windows-1251 text of the next block of the source. The view points
    // into the block itself while the source is Windows-1251 (or, still
    // undecided, ASCII), into the decoder's own buffer otherwise; it is valid
    // until the next call. Throws SourceTextError with the line (counted
    // from 1) where bytes of no character stand.
    //
    // `linesBefore` is the number of line ends in all the text passed on
    // before this call (CountLineEnds of it, the lines a splitter has split
    // off it): whoever reads the text counts its lines anyway, so the
    // decoder does not look at every byte a second time. It counts only the
    // text of the call itself, and only for an error or a mark.
    std::string_view Decode(std::string_view block, std::size_t linesBefore);

    // The end of the source: the text of bytes still held back (an
    // undecided start, or a character or mark not yet whole). Throws when a
    // UTF-8 or UTF-16 source ends in the middle of a character.
    std::string_view Finish(std::size_t linesBefore);

    // What the source has been taken for so far (the text being read now,
    // after a mark that changed it).
    Form CurrentForm() const noexcept { return form_; }

    // The lines read as Windows-1251 because the start of the source decided
    // so (the encoding not asked for, no mark first): those before the
    // line given here, counted from 1. None (0) when the start decided
    // otherwise; npos while the text is still read so; the line where the
    // text of a mark further on begins once one has changed the encoding
    // (it never changes back).
    std::size_t GuessedCp1251Until() const noexcept { return guessedCp1251Until_; }

    // The bytes held back at the moment: while undecided, never more than
    // the deciding block; once decided, the few bytes of a character not
    // yet whole, or a mark and what has arrived of the units after it
    // (MostHeldBack at most).
    std::size_t HeldBack() const noexcept { return evidence_.size() + pending_.size(); }

private:
    // What the text is read as, and why it is taken for UTF-8 (why_): the
    // error of bytes of no character says it.
    using Reading = SourceTextError::Reading;

    // The text a call gives back, its last character noted: a CR there and
    // an LF at the start of the next call's text are one line end.
    std::string_view NoteLastChar(std::string_view text) noexcept;
    // Tries to decide the encoding from the start of the source `in` (all
    // of it that has arrived); false while more of it is needed. `start`
    // gets where the text begins (after a mark at the start).
    bool Decide(std::string_view in, bool atEnd, std::size_t& start);
    // What the start of a source decides: a mark, or the encoding asked
    // for; Open when the evidence must.
    enum class Verdict { Decided, More, Open };
    Verdict DecideByStart(std::string_view in, bool atEnd, std::size_t& start);
    // The evidence of the first EvidenceSize bytes, from scanned_ on.
    bool DecideByEvidence(std::string_view in, bool atEnd);
    // What the bytes above 127 at `q` in the evidence are: a UTF-8
    // character (`q` moved past it); the end of the evidence (a mark of a
    // file joined on, or a character cut by the end of the evidence); more
    // bytes needed to tell; a sequence that is no UTF-8, so Windows-1251.
    enum class Evidence { Utf8Char, End, More, Cp1251 };
    Evidence EvidenceAt(std::string_view in, std::size_t& q, std::size_t limit, bool atEnd);
    // The text of the bytes `in`; `atEnd` when no byte follows them.
    std::string_view Convert(std::string_view in, bool atEnd);
    // The same appended to out_, the text converted so far in this call
    // (the view into `in` itself while out_ is empty and `in` passes as it
    // is).
    std::string_view ConvertOn(std::string_view in, bool atEnd);
    // The text of a block that follows bytes held back.
    std::string_view ConvertAfterHeld(std::string_view block);
    // Each appends the text of `in` from `at` to out_ until the text ends,
    // bytes are held back for the next block, or a mark changes the form;
    // gives where it stopped.
    std::size_t ConvertCp1251Run(std::string_view in, std::size_t at, bool atEnd, bool& whole);
    std::size_t ConvertUtf8Run(std::string_view in, std::size_t at, bool atEnd);
    // Where ConvertUtf8Run meets what is not a character of the text (a
    // mark, a character not yet whole or bytes of none: the `sequence` at
    // `at`, of `length` bytes when whole): what happens next, and where it
    // goes on.
    std::size_t ConvertAtUtf8RunEnd(std::string_view in, std::size_t at, bool atEnd, Utf8Sequence sequence,
                                    std::size_t length);
    std::size_t ConvertUtf16Run(std::string_view in, std::size_t at, bool atEnd);
    // A mark inside a line ends the line, as the end of a file would.
    void MarkStartsText(Form form, Reading why);
    bool AtLineStart() const noexcept;
    // The line (counted from 1) of the text's next character, out_ included.
    std::size_t LineNow() const noexcept;
    [[noreturn]] void Fail();

    InputEncoding encoding_;
    Form form_ = Form::Undecided;
    Reading why_ = Reading::Utf8;
    std::string evidence_;    // the start of a source not yet decided
    std::size_t scanned_ = 0; // how much of evidence_ has been looked at
    bool multiByte_ = false;  // a UTF-8 character of several bytes seen in it
    std::string pending_;     // bytes held back: a mark or a character not yet whole
    std::string joined_;      // pending_ followed by the block
    std::string out_;         // the converted text of the last block
    std::size_t lineEnds_ = 0;       // in the text passed on before this call (as told)
    char lastChar_ = '\n';           // the last character passed on ('\n': none yet)
    std::size_t guessedCp1251Until_ = 0;
};

// The line ends in a text (CR LF, a lone LF and a lone CR): `afterCr` when
// the text before it ended in a CR, whose LF this one may begin with.
std::size_t CountLineEnds(std::string_view text, bool afterCr) noexcept;

}  // namespace kkm
