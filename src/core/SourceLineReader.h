// Reading a source report into its lines: the bytes of a file or a stream,
// block by block, through the decoder of their encoding (SourceText.h) and
// the line splitter (LineSplitter.h). Both front ends read their sources
// through it, with its errors worded (SourceReader.h in src/platform): the
// window a file it opens, kkm-report its files and standard input.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <memory>

#include "Error.h"
#include "LineSplitter.h"
#include "SourceText.h"

namespace kkm {

// Where a source's bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to `size` bytes into `buffer`; 0 at the end. Throws KkmError
    // when the read fails.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A line longer than the reader takes (SourceLineReader::LimitLines): the
// reading stops at it, with the line as its place. Its message is the front
// end's.
class LineTooLongError : public KkmError {
public:
    LineTooLongError(std::size_t limit, std::size_t line) : KkmError(std::string()), limit_(limit) {
        AtLine(line).ReadingStopped();
    }
    std::size_t Limit() const noexcept { return limit_; }

private:
    std::size_t limit_;
};

// Memory ran out while a line was read or taken: the reading stops there,
// with the line as its place. Its message is the front end's.
class OutOfMemoryError : public KkmError {
public:
    explicit OutOfMemoryError(std::size_t line) : KkmError(std::string()) { AtLine(line).ReadingStopped(); }
};

class SourceLineReader {
public:
    // Blocks of this size are read and split at a time: large enough that a
    // read costs nothing per line, small enough to stay in the cache.
    static constexpr std::size_t BlockSize = 256 * 1024;

    // The block is read into before it is looked at: it is not zero-filled
    // first, which would touch every page of it for nothing.
    explicit SourceLineReader(InputEncoding encoding = InputEncoding::Auto)
        : encoding_(encoding), block_(std::make_unique_for_overwrite<char[]>(BlockSize)) {}

    // Reads the whole source, handing each of its lines on, in order, as
    // onLine(line, text): the line counted from 1 and its Windows-1251 text
    // without the line end (a view valid during the call only). The source's
    // last line ends with it, with or without a line end.
    //
    // An error of the text gains its place: one thrown by onLine the line,
    // both it and the decoder's SourceTextError (which knows its line) the
    // source's `name`. A failed read throws as the source throws it, with no
    // place added: its message says what the front end shows ("Cannot read
    // file ..." names the file itself).
    template <class OnLine>
    void Read(ByteSource& bytes, const std::string& name, OnLine&& onLine);

    // During onLine: whether the line was read as Windows-1251 because the
    // start of the source decided so, not because the encoding was asked
    // for or a mark said so (SourceDecoder::GuessedCp1251Until).
    bool GuessedCp1251() const noexcept { return line_ < decoder_.GuessedCp1251Until(); }

    // Lines longer than `bytes` (of Windows-1251 text) stop the reading at
    // them with LineTooLongError, before the rest of such a line is held:
    // a source without line ends (/dev/zero) is no line to gather whole.
    void LimitLines(std::size_t bytes) noexcept { lineLimit_ = bytes; }

private:
    InputEncoding encoding_;
    std::size_t lineLimit_ = std::numeric_limits<std::size_t>::max();
    std::unique_ptr<char[]> block_;
    LineSplitter splitter_;
    SourceDecoder decoder_;  // of the source being read
    std::size_t line_ = 0;   // the line being passed on
};

template <class OnLine>
void SourceLineReader::Read(ByteSource& bytes, const std::string& name, OnLine&& onLine) {
    decoder_ = SourceDecoder(encoding_);
    line_ = 0;
    const auto tooLong = [&](std::size_t line) {
        splitter_ = LineSplitter();  // what it held of the line is given back
        LineTooLongError error(lineLimit_, line);
        error.InFile(name);
        throw error;
    };
    // Memory that runs out is told at the line that took it: the one being
    // passed on, or the one being gathered.
    bool inLine = false;
    const auto take = [&](std::string_view text) {
        ++line_;
        if (text.size() > lineLimit_) [[unlikely]] tooLong(line_);
        inLine = true;
        try {
            onLine(line_, text);
        } catch (KkmError& error) {
            error.AtLine(line_).InFile(name);
            throw;
        }
        inLine = false;
    };
    const auto decoded = [&](auto&& decode) -> std::string_view {
        try {
            return decode();
        } catch (SourceTextError& error) {
            error.InFile(name);
            throw;
        }
    };
    // The lines passed on are the line ends of the text decoded so far: the
    // splitter and CountLineEnds both follow EndsLine (a test holds
    // CountLineEnds to it), so the decoder is given this count to place an
    // error instead of counting the lines again.
    try {
        for (std::size_t got = 0; (got = bytes.Read(block_.get(), BlockSize)) != 0;) {
            splitter_.Feed(decoded([&] { return decoder_.Decode(std::string_view(block_.get(), got), line_); }),
                           take);
            if (splitter_.Pending() > lineLimit_) [[unlikely]] tooLong(line_ + 1);
        }
        splitter_.Feed(decoded([&] { return decoder_.Finish(line_); }), take);
        splitter_.Finish(take);
    } catch (const std::bad_alloc&) {
        splitter_ = LineSplitter();  // what it held is given back first
        OutOfMemoryError error(inLine ? line_ : line_ + 1);
        error.InFile(name);
        throw error;
    }
}

}  // namespace kkm
