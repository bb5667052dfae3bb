// The UTF-8 path of the source decoder takes its ASCII runs eight bytes at a
// time and its Cyrillic letters by one look-up: whatever blocks the text
// arrives in, it gives what reading it one character at a time by the rule
// (each UTF-8 character, the byte Windows-1251 has for it or "?") gives.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "LineSplitter.h"
#include "SourceText.h"
#include "TextBytes.h"

namespace kkm {
namespace {

// The rule, one character at a time.
std::string OneByOne(const std::string& utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 0;
        char32_t code = 0;
        EXPECT_EQ(Utf8Char(utf8, i, length, code), Utf8Sequence::Whole) << i;
        const int byte = Cp1251ByteOf(code);
        text.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        i += length;
    }
    return text;
}

// Random UTF-8 text: ASCII runs of every length around a group's, Cyrillic
// letters, blanks between them, and characters of two, three and four bytes
// that Windows-1251 has or has not.
std::string RandomUtf8(std::mt19937& random, std::size_t characters) {
    static const std::vector<char32_t> others = {0x00A0, 0x00AB, 0x0401, 0x0451, 0x0490, 0x07FF, 0x0100, 0x2013,
                                                 0x201E, 0x2116, 0x20AC, 0x2122, 0x4E00, 0xFFFD, 0x1F600, 0x10FFFF};
    std::string utf8;
    char buffer[4];
    while (characters-- > 0) {
        switch (random() % 6) {
            case 5: {
                // A word of А..я long enough for the groups of eight letters.
                const std::size_t word = 1 + random() % 24;
                for (std::size_t k = 0; k < word; ++k) utf8.append(buffer, Utf8Encode(0x0410 + random() % 0x40, buffer));
                break;
            }
            case 4:
                utf8.push_back(' ');
                break;
            case 0:
            case 1: {
                const std::size_t run = random() % 20;
                for (std::size_t k = 0; k < run; ++k) utf8.push_back(static_cast<char>(random() % 0x80));
                break;
            }
            case 2:
                utf8.append(buffer, Utf8Encode(0x0410 + random() % 0x40, buffer));
                break;
            default:
                utf8.append(buffer, Utf8Encode(others[random() % others.size()], buffer));
                break;
        }
    }
    return utf8;
}

// CountLineEnds counts eight bytes at a time; it counts what the line-end
// rule (EndsLine) gives one character at a time, in texts of CR, LF and
// other bytes of every length around a group's, after a CR or not.
TEST(LineEnds, CountedEightAtATimeAsTheRuleOneAtATime) {
    std::mt19937 random(45);
    const char bytes[] = {'\r', '\n', 'a', '\x8A', '\x8D', '\0'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = bytes[random() % sizeof bytes];
        for (const bool afterCr : {false, true}) {
            std::size_t expected = 0;
            bool cr = afterCr;
            for (const char c : text) {
                expected += EndsLine(c, cr) ? 1 : 0;
                cr = c == '\r';
            }
            ASSERT_EQ(CountLineEnds(text, afterCr), expected) << round << " " << afterCr;
        }
    }
}

TEST(SourceTextUtf8, DecodedInBlocksOfEverySizeAsOneCharacterAtATime) {
    std::mt19937 random(20081);
    for (int round = 0; round < 40; ++round) {
        const std::string utf8 = RandomUtf8(random, 60 + round * 5);
        const std::string expected = OneByOne(utf8);
        for (const InputEncoding encoding : {InputEncoding::Utf8, InputEncoding::Auto}) {
            // Auto: the evidence takes it for UTF-8 (a Cyrillic letter at
            // least is there, nothing else is a mark).
            for (std::size_t size = 1; size <= utf8.size(); size += size < 24 ? 1 : 37) {
                SourceDecoder decoder(encoding);
                std::string text;
                for (std::size_t at = 0; at < utf8.size(); at += size) {
                    text.append(decoder.Decode(std::string_view(utf8).substr(at, size), CountLineEnds(text, false)));
                }
                text.append(decoder.Finish(CountLineEnds(text, false)));
                ASSERT_EQ(text, expected) << "round " << round << ", blocks of " << size;
            }
        }
    }
}

// The ASCII run taken eight bytes at a time ends where the first byte from
// 0x80 up stands, wherever it starts, and its copy is the run.
TEST(SourceTextUtf8, AsciiRunsEndAtTheFirstByteAbove127) {
    std::mt19937 random(1251);
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 40, 'a');
        for (char& c : text) c = static_cast<char>(random() % 5 == 0 ? 0x80 + random() % 0x80 : random() % 0x80);
        for (std::size_t at = 0; at <= text.size(); ++at) {
            std::size_t end = at;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
            EXPECT_EQ(SkipAscii(text, at, text.size()), end) << round << ", from " << at;
            std::string copy(text.size() - at, '\0');
            char* out = copy.data();
            EXPECT_EQ(TakeAscii(text, at, text.size(), &out), end) << round << ", from " << at;
            EXPECT_EQ(std::string(copy.data(), out), text.substr(at, end - at)) << round << ", from " << at;
        }
    }
}

// The run of А..я, eight letters at a time, and the run of ASCII and А..я,
// sixteen bytes at a time, are what taking whole UTF-8 characters one by
// one while each is a letter of U+0410..U+044F (or ASCII) gives:
// from every place, cut at every end, with letters beside it that are
// almost А..я (Ѐ..Џ, ѐ..џ, Ё, ё), lead bytes without a continuation,
// continuations without a lead, and characters of three and four bytes.
TEST(SourceTextUtf8, CyrillicLetterRunsAsOneCharacterAtATime) {
    static const std::vector<std::string> others = {
        "\xD0\x8F", "\xD0\x80", "\xD1\x90", "\xD1\xBF", "\xD0\x81", "\xD1\x91", "\xD0", "\xD1", "\x90",
        "\xD0\xC0", "\xD1\x7F", "\xE2\x84\x96", "\xF0\x9F\x98\x80", "a", " ", "\xC3\xA9", "\xD2\x90"};
    std::mt19937 random(1917);
    char buffer[4];
    for (int round = 0; round < 150; ++round) {
        std::string text;
        while (text.size() < 72) {
            if (random() % 4 == 0) {
                text += others[random() % others.size()];
            } else if (random() % 3 == 0) {
                text.append(random() % 12, static_cast<char>(0x21 + random() % 0x5E));
            } else {
                const std::size_t word = 1 + random() % 20;
                for (std::size_t k = 0; k < word; ++k) text.append(buffer, Utf8Encode(0x0410 + random() % 0x40, buffer));
            }
        }
        for (std::size_t at = 0; at < text.size(); ++at) {
            for (std::size_t end = at; end <= text.size(); ++end) {
                for (const bool asciiToo : {false, true}) {
                    std::string expected;
                    std::size_t stop = at;
                    for (;;) {
                        std::size_t length = 0;
                        char32_t code = 0;
                        if (stop >= end || Utf8Char(std::string_view(text).substr(0, end), stop, length, code) !=
                                               Utf8Sequence::Whole ||
                            !((code >= 0x0410 && code <= 0x044F) || (asciiToo && code < 0x80))) {
                            break;
                        }
                        expected.push_back(static_cast<char>(Cp1251ByteOf(code)));
                        stop += length;
                    }
                    std::vector<char> room(end - at);  // the room the contract asks, no more
                    char* out = room.data();
                    const std::size_t taken = asciiToo ? TakeCyrillicText(text, at, end, &out)
                                                       : TakeCyrillicLetters(text, at, end, &out);
                    ASSERT_EQ(taken, stop) << round << ", " << asciiToo << ", " << at << " to " << end;
                    ASSERT_EQ(std::string(room.data(), out), expected)
                        << round << ", " << asciiToo << ", " << at << " to " << end;
                }
            }
        }
    }
}

// Bytes that are no UTF-8 right after a run of letters, or inside one,
// stop the text with the error at their line, wherever the run starts and
// whatever blocks the text arrives in.
TEST(SourceTextUtf8, BrokenBytesAfterALetterRunFailAtTheirLine) {
    const std::string letters = "\xD0\x90\xD0\xB1\xD0\xB2\xD0\x93\xD0\xB4\xD0\x95\xD1\x8F\xD1\x80";  // АбвГдЕяр
    for (const std::string broken : {"\xD0" "a", "\x80", "\xD0\xC0", "\xE2\x84" "a", "\xC0\x80", "\xFF"}) {
        for (std::size_t ascii = 0; ascii < 16; ++ascii) {
            for (std::size_t word = 0; word <= 20; ++word) {
                std::string utf8 = "a\r\n\xD0\x99\nb\n" + std::string(ascii, 'x');
                for (std::size_t k = 0; k < word; ++k) utf8 += letters.substr(2 * (k % 8), 2);
                utf8 += broken + "\xD0\x90\xD0\x91\nc\n";
                for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{16}, utf8.size()}) {
                    SourceDecoder decoder(InputEncoding::Utf8);
                    std::string text;
                    try {
                        for (std::size_t at = 0; at < utf8.size(); at += size) {
                            text.append(
                                decoder.Decode(std::string_view(utf8).substr(at, size), CountLineEnds(text, false)));
                        }
                        text.append(decoder.Finish(CountLineEnds(text, false)));
                        ADD_FAILURE() << "no error: " << ascii << ", " << word << ", blocks of " << size;
                    } catch (const SourceTextError& error) {
                        EXPECT_EQ(error.Line(), 4u) << ascii << ", " << word << ", blocks of " << size;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace kkm
