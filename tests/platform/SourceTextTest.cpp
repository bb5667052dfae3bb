// A source in any of its encodings, converted block by block wherever the
// blocks are cut, gives the Windows-1251 text of the register's file.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Cp1251Codec.h"
#include "Error.h"
#include "SourceReader.h"
#include "SourceText.h"
#include "ThrownError.h"
#include "Utf16Text.h"

namespace kkm {
namespace {

// The text of a whole source, decoded in one block.
std::string DecodedWhole(const std::string& bytes, InputEncoding encoding = InputEncoding::Auto) {
    SourceDecoder decoder(encoding);
    std::string text(decoder.Decode(bytes, 0));
    text.append(decoder.Finish(CountLineEnds(text, false)));
    return text;
}

// A decoder fed as the source reader feeds it: told before each call the
// line ends of the text it handed on, as the reader's splitter counts them.
struct CountingDecoder : SourceDecoder {
    using SourceDecoder::SourceDecoder;

    std::string_view Decode(std::string_view block) { return Counted(SourceDecoder::Decode(block, lines)); }
    std::string_view Finish() { return Counted(SourceDecoder::Finish(lines)); }

    std::string_view Counted(std::string_view text) {
        lines += CountLineEnds(text, afterCr);
        if (!text.empty()) afterCr = text.back() == '\r';
        return text;
    }

    std::size_t lines = 0;
    bool afterCr = false;
};

// The text in blocks of `size` bytes, joined again.
std::string Decoded(const std::string& bytes, std::size_t size, InputEncoding encoding = InputEncoding::Auto) {
    CountingDecoder decoder(encoding);
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += size) text.append(decoder.Decode(bytes.substr(at, size)));
    text.append(decoder.Finish());
    return text;
}

std::string Utf16(const QString& text, bool little) { return test::Utf16WithMark(text, little).toStdString(); }

const QString Report = QStringLiteral("Итог продаж: 1500.00\r\nИтог возвратов продаж: 0.00\r\nДата: 30.01.2008\r\n");

TEST(SourceText, EveryEncodingGivesTheWindows1251TextInBlocksOfAnySize) {
    const std::string cp1251 = ToCp1251(Report);
    const std::string utf8 = Report.toStdString();
    const std::string ascii = std::string(40, 'x') + "\n";
    struct Case {
        const char* name;
        std::string bytes;
        SourceDecoder::Form form;
        std::string expected;
    };
    const Case cases[] = {
        {"windows-1251", cp1251, SourceDecoder::Form::Cp1251, cp1251},
        {"utf-8", utf8, SourceDecoder::Form::Utf8, cp1251},
        {"utf-8 with mark", "\xEF\xBB\xBF" + utf8, SourceDecoder::Form::Utf8, cp1251},
        {"utf-16le", Utf16(Report, true), SourceDecoder::Form::Utf16LE, cp1251},
        {"utf-16be", Utf16(Report, false), SourceDecoder::Form::Utf16BE, cp1251},
        // ASCII before the first Cyrillic letter, longer than a block.
        {"utf-8 after ascii", ascii + utf8, SourceDecoder::Form::Utf8, ascii + cp1251},
    };
    for (const Case& c : cases) {
        const std::string& expected = c.expected;
        for (const std::size_t size : {1u, 2u, 3u, 5u, 7u, 4096u}) {
            CountingDecoder decoder;
            std::string text;
            for (std::size_t at = 0; at < c.bytes.size(); at += size) text.append(decoder.Decode(c.bytes.substr(at, size)));
            text.append(decoder.Finish());
            EXPECT_EQ(text, expected) << c.name << ", blocks of " << size;
            EXPECT_EQ(decoder.CurrentForm(), c.form) << c.name << ", blocks of " << size;
        }
    }
}

TEST(SourceText, ACharacterWithoutAWindows1251FormBecomesAQuestionMark) {
    // "€" has a Windows-1251 byte (0x88); "ā" and an emoji outside the BMP do not.
    const QString text = QStringLiteral("Дата: € ā \U0001F600.");
    const std::string expected = "\xC4\xE0\xF2\xE0: \x88 ? ?.";
    EXPECT_EQ(Decoded(text.toStdString(), 3), expected);
    EXPECT_EQ(Decoded(Utf16(text, true), 3), expected);
    EXPECT_EQ(Decoded(Utf16(text, false), 1), expected);
}

TEST(SourceText, TheStartDecidesAndForcedEncodingsOverrideIt) {
    const std::string cp1251 = ToCp1251(Report);
    const std::string utf8 = Report.toStdString();
    // A Windows-1251 report is never taken for UTF-8, though some pairs of
    // its letters would be valid UTF-8 further on.
    EXPECT_EQ(Decoded(cp1251, 1), cp1251);
    EXPECT_EQ(Decoded("\xD0\xB0 then \xC0", 4, InputEncoding::Cp1251), "\xD0\xB0 then \xC0");
    EXPECT_EQ(Decoded("\xEF\xBB\xBF" + utf8, 5, InputEncoding::Utf8), cp1251);
    EXPECT_EQ(Decoded(utf8, 5, InputEncoding::Utf8), cp1251);
    // ASCII alone is the same either way; a lone first byte above 127 that
    // starts no UTF-8 character makes the source Windows-1251.
    EXPECT_EQ(Decoded("plain\r\ntext", 2), "plain\r\ntext");
    EXPECT_EQ(Decoded("a\xC3", 1), "a\xC3");
    EXPECT_EQ(Decoded("", 1), "");
    EXPECT_EQ(Decoded("\xEF\xBB", 1), "\xEF\xBB");  // a mark cut short is text
}

// UTF-8 lines enough to fill the deciding 64 KiB: "Дата: ..." and ASCII.
std::string Utf8Lines(std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) text += "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0: 30.01.2008 line\r\n";
    return text;
}
constexpr std::size_t Utf8LineSize = 27;  // the bytes of one of those lines

TEST(SourceText, BytesOfNoCharacterLaterStopAtTheirLineWithWhyTheSourceWasUtf8) {
    // 2500 lines: past the 64 KiB that decide.
    const std::size_t n = 2500;
    static_assert(2500 * Utf8LineSize > SourceDecoder::EvidenceSize);
    const std::string long8 = Utf8Lines(n);
    struct Case {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        std::size_t line;
        const char* why;
    };
    const Case cases[] = {
        {"utf-8, a Windows-1251 letter after 64 KiB", long8 + "b\r\nc \xC0 d\r\n", InputEncoding::Auto, n + 2,
         ", as its first 64 KiB are"},
        {"utf-8, lone LF and CR line ends", long8 + "a\rb\r\n\nc\xFF", InputEncoding::Auto, n + 4,
         ", as its first 64 KiB are"},
        {"utf-8 ending inside a character", long8 + "\xD0", InputEncoding::Auto, n + 1, ", as its first 64 KiB are"},
        {"utf-8 with a mark, short", "\xEF\xBB\xBF\xD0\x94\n\xD0", InputEncoding::Auto, 2,
         " after a UTF-8 byte-order mark"},
        {"forced utf-8", "ok\n\xC0\xC1", InputEncoding::Utf8, 2, " as asked"},
        {"utf-16 with an odd last byte", std::string("\xFF\xFE" "a\0\n\0b", 7), InputEncoding::Auto, 2, ""},
    };
    for (const Case& c : cases) {
        for (const std::size_t size : {1u, 3u, 4096u, 300000u}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(size));
            if (const auto error =
                    test::ThrownError<SourceTextError>([&] { Decoded(std::string(c.bytes), size, c.encoding); })) {
                EXPECT_EQ(error->Line(), c.line);
                const std::string utf = c.bytes.starts_with("\xFF\xFE") ? "UTF-16" : "UTF-8";
                EXPECT_EQ(SourceTextMessage(*error),
                          "Bytes that are not " + utf + " text in a source read as " + utf + std::string(c.why));
            }
        }
    }
}

TEST(SourceText, TheFirst64KiBDecide) {
    const std::string cp1251 = ToCp1251(Report);
    const std::string long8 = Utf8Lines(2500);
    struct Case {
        const char* name;
        std::string bytes;
        SourceDecoder::Form form;
    };
    const Case cases[] = {
        // A Windows-1251 header whose first letters are valid UTF-8 ("Пё"
        // is "ϸ"): the markers further on are not.
        {"cp1251 header valid as utf-8", ToCp1251(QStringLiteral("Пётр Иванов, кассир\r\n")) + cp1251,
         SourceDecoder::Form::Cp1251},
        // UTF-8 up to the end of the 64 KiB, a Windows-1251 letter after
        // them: still UTF-8, whatever follows.
        {"utf-8 for 64 KiB", long8, SourceDecoder::Form::Utf8},
        // A character cut by the end of the 64 KiB counts when it starts a
        // valid one...
        {"cut by the 64 KiB", std::string(SourceDecoder::EvidenceSize - 1, 'a') + "\xD0\x94" + "\xD0\x94",
         SourceDecoder::Form::Utf8},
        // ... but not when it is cut by the end of the source.
        {"cut by the end", "\xD0\x94 \xD0", SourceDecoder::Form::Cp1251},
        // One invalid byte at the very end of the 64 KiB decides.
        {"invalid at the last byte", std::string(SourceDecoder::EvidenceSize - 3, 'a') + "\xD0\x94\xC0",
         SourceDecoder::Form::Cp1251},
    };
    for (const Case& c : cases) {
        for (const std::size_t size : {1u, 7u, 65536u, 300000u}) {
            CountingDecoder decoder;
            std::size_t held = 0;
            // The text after the 64 KiB need not be UTF-8: only the decision counts.
            try {
                for (std::size_t at = 0; at < c.bytes.size(); at += size) {
                    decoder.Decode(std::string_view(c.bytes).substr(at, size));
                    held = std::max(held, decoder.HeldBack());
                }
                decoder.Finish();
            } catch (const SourceTextError&) {
            }
            EXPECT_EQ(decoder.CurrentForm(), c.form) << c.name << ", blocks of " << size;
            // Never more than the deciding block and the block that completed it.
            EXPECT_LE(held, SourceDecoder::EvidenceSize + size) << c.name << ", blocks of " << size;
        }
    }
    EXPECT_EQ(Decoded(ToCp1251(QStringLiteral("Пётр Иванов, кассир\r\n")) + cp1251, 5),
              ToCp1251(QStringLiteral("Пётр Иванов, кассир\r\n")) + cp1251);
}

TEST(SourceText, RandomWindows1251ReportsAreNeverRefused) {
    // Headers of random Cyrillic words, many of whose letter pairs are valid
    // UTF-8, before a report's records.
    std::mt19937 random(2201);
    std::uniform_int_distribution<int> letter(0xC0, 0xFF);
    std::uniform_int_distribution<int> length(1, 12);
    const std::string records = ToCp1251(Report);
    for (int i = 0; i < 2000; ++i) {
        std::string source;
        const int words = length(random) % 5 + 1;
        for (int w = 0; w < words; ++w) {
            const int size = length(random);
            for (int k = 0; k < size; ++k) source.push_back(static_cast<char>(letter(random)));
            source += (i % 3 == 0 && w == 0) ? "\xB8 \xAB\xB9\x97" : " ";  // "ё", "«", "№", "—"
        }
        // The same header again after the records: "яю" or "юя" at a line
        // start, here or at the very start, is no UTF-16 mark either.
        source += "\r\n" + records;
        source += source;
        CountingDecoder decoder;
        std::string text;
        ASSERT_NO_THROW(text = std::string(decoder.Decode(source)) + std::string(decoder.Finish())) << i;
        EXPECT_EQ(text, source) << i;
        EXPECT_EQ(decoder.CurrentForm(), SourceDecoder::Form::Cp1251) << i;
    }
}

// The line ends counted eight bytes at a time, against one at a time, for
// texts of CR, LF, CR LF and other bytes at every offset.
TEST(SourceText, LineEndsAreCountedAsTheLinesAreSplit) {
    std::mt19937 random(22);
    const char alphabet[] = {'\r', '\n', 'a', '\xC0', '\x8D', '\x8A'};  // and CR, LF with the high bit
    std::uniform_int_distribution<int> pick(0, 5);
    for (int round = 0; round < 3000; ++round) {
        std::string text(static_cast<std::size_t>(round % 40), 'x');
        for (char& c : text) c = alphabet[pick(random)];
        for (const bool afterCr : {false, true}) {
            std::size_t expected = 0;
            bool cr = afterCr;
            for (const char c : text) {
                if (c == '\r' || (c == '\n' && !cr)) ++expected;
                cr = c == '\r';
            }
            EXPECT_EQ(CountLineEnds(text, afterCr), expected) << round;
        }
    }
}

// Files joined with cat give the text of the files read apart, each file's
// last line ending with the file.
TEST(SourceText, FilesJoinedByCatKeepTheirText) {
    const QString first = QStringLiteral("Кассир Пётр\r\nИтог продаж: 100.00\r\nДата: 30.01.2008");
    const QString second = QStringLiteral("Итог продаж: 200.00\r\nИтог возвратов продаж: 5.00\r\nДата: 10.02.2008");
    const QString third = QStringLiteral("Итог продаж: 300.00\nДата: 11.03.2008");
    for (const bool finalBreak : {false, true}) {
        const QString end = finalBreak ? QStringLiteral("\r\n") : QString();
        const std::string a = ToCp1251(first + end);
        const std::string b = "\xEF\xBB\xBF" + (second + end).toStdString();
        const std::string c = Utf16(third + end, true);
        const std::string d = Utf16(third + end, false);
        const auto apart = [](const std::vector<std::string>& files) {
            std::string text;
            for (const std::string& file : files) {
                if (!text.empty() && text.back() != '\n') text += '\n';
                text += DecodedWhole(file);
            }
            return text;
        };
        // A UTF-16 mark starts UTF-16 text in a Windows-1251 one at a line
        // start only.
        std::vector<std::vector<std::string>> joins = {{a, b, c}, {b, c, d}, {a, b, b}, {b, a}};
        if (finalBreak) joins.push_back({a, c});
        for (const auto& files : joins) {
            std::string joined;
            for (const std::string& file : files) joined += file;
            // A Windows-1251 file after a UTF-8 one is no UTF-8: it stops.
            if (files.size() == 2 && files[1] == a) {
                EXPECT_THROW(Decoded(joined, 4096), SourceTextError);
                continue;
            }
            for (const std::size_t size : {1u, 2u, 3u, 5u, 4096u}) {
                EXPECT_EQ(Decoded(joined, size), apart(files))
                    << files.size() << " files, blocks of " << size << (finalBreak ? ", final breaks" : "");
            }
        }
    }
}

// "яю" and "юя" are the bytes of a UTF-16 mark of either byte order: they
// start UTF-16 text only where UTF-16 text follows them, at the source's
// start or at a line start further on, wherever the blocks are cut.
TEST(SourceText, AUtf16MarkIsOneOnlyWhereUtf16TextFollowsIt) {
    const std::string records = ToCp1251(Report);
    const std::string stray = ToCp1251(QStringLiteral("ёж, шкаф; 12 шт.\r\n"));
    const std::string le(Utf16(QStringLiteral("Дата: 01.02.2008\r\n"), true));
    const std::string be(Utf16(QStringLiteral("Дата: 01.02.2008\r\n"), false));
    const std::string date = ToCp1251(QStringLiteral("Дата: 01.02.2008\r\n"));
    const std::string letters(126, '\xE0');  // "а" 126 times: 63 units of no text
    using Form = SourceDecoder::Form;
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
        Form form;
    };
    const Case cases[] = {
        // Stray bytes in a Windows-1251 file keep the records around them.
        {"stray line", records + "\xFF\xFE" + stray + records, records + "\xFF\xFE" + stray + records, Form::Cp1251},
        {"stray line, big-endian order", records + "\xFE\xFF" + stray + records,
         records + "\xFE\xFF" + stray + records, Form::Cp1251},
        {"the two letters alone on a line", records + "\xFF\xFE\r\n" + records,
         records + "\xFF\xFE\r\n" + records, Form::Cp1251},
        {"the two letters at the end", records + "\xFF\xFE", records + "\xFF\xFE", Form::Cp1251},
        {"stray line first", "\xFF\xFE" + stray + records, "\xFF\xFE" + stray + records, Form::Cp1251},
        // A UTF-16 file joined on, or on its own.
        {"utf-16le joined", records + le, records + date, Form::Utf16LE},
        {"utf-16be joined", records + be, records + date, Form::Utf16BE},
        {"utf-16le joined after a stray line and records", records + "\xFF\xFE" + stray + records + records + le,
         records + "\xFF\xFE" + stray + records + records + date, Form::Utf16LE},
        {"utf-16le", le, date, Form::Utf16LE},
        {"utf-16be", be, date, Form::Utf16BE},
        // An empty line after the mark: the text is looked for on the next.
        {"utf-16le beginning with an empty line, joined", records + std::string("\xFF\xFE\r\0\n\0a\0", 8),
         records + "\r\na", Form::Utf16LE},
        // A mark and no text but line ends is a mark at the start only.
        {"a mark alone", "\xFF\xFE", "", Form::Utf16LE},
        {"a mark and an empty line", std::string("\xFE\xFF\0\r\0\n", 6), "\r\n", Form::Utf16BE},
        {"a mark and an empty line, joined", records + std::string("\xFE\xFF\0\r\0\n", 6),
         records + std::string("\xFE\xFF\0\r\0\n", 6), Form::Cp1251},
        // Text only after the units looked at, or a surrogate half alone.
        {"text at the 64th unit", records + "\xFF\xFE" + letters + std::string("a\0", 2),
         records + std::string(63, '?') + "a", Form::Utf16LE},
        {"text at the 65th unit", records + "\xFF\xFE" + letters + std::string("\xE0\xE0" "a\0", 4),
         records + "\xFF\xFE" + letters + std::string("\xE0\xE0" "a\0", 4), Form::Cp1251},
        {"a lone surrogate", records + std::string("\xFF\xFE" "a\0\x00\xDC" "b\0", 8),
         records + std::string("\xFF\xFE" "a\0\x00\xDC" "b\0", 8), Form::Cp1251},
        {"a surrogate pair", records + std::string("\xFF\xFE" "\x3D\xD8\x00\xDE" "b\0", 8), records + "?b",
         Form::Utf16LE},
        // In UTF-16 text, the other order's mark with no text in that order
        // after it is a character of no text.
        {"utf-16le, a stray mark of the other order", le + std::string("\xFE\xFF", 2) + le.substr(2),
         date + "?" + date, Form::Utf16LE},
        {"utf-16le, then utf-16be", le + be, date + date, Form::Utf16BE},
    };
    for (const Case& c : cases) {
        // Every cut of the source into blocks of one size, the whole at once included.
        for (std::size_t size = 1; size <= c.bytes.size(); ++size) {
            CountingDecoder decoder;
            std::string text;
            std::size_t held = 0;
            for (std::size_t at = 0; at < c.bytes.size(); at += size) {
                text.append(decoder.Decode(std::string_view(c.bytes).substr(at, size)));
                if (decoder.CurrentForm() != Form::Undecided) held = std::max(held, decoder.HeldBack());
            }
            text.append(decoder.Finish());
            ASSERT_EQ(text, c.expected) << c.name << ", blocks of " << size;
            EXPECT_EQ(decoder.CurrentForm(), c.form) << c.name << ", blocks of " << size;
            EXPECT_LE(held, SourceDecoder::MostHeldBack) << c.name << ", blocks of " << size;
        }
    }

    // In UTF-8 text the two bytes are no UTF-8 unless UTF-16 text follows.
    const std::string utf8 = "\xEF\xBB\xBF" + Report.toStdString();
    for (const std::size_t size : {1u, 2u, 3u, 5u, 4096u}) {
        EXPECT_EQ(Decoded(utf8 + le, size), records + date);
        if (const auto error =
                test::ThrownError<SourceTextError>([&] { Decoded(utf8 + "\xFF\xFE" + utf8.substr(3), size); })) {
            EXPECT_EQ(SourceTextMessage(*error),
                      "Bytes that are not UTF-8 text in a source read as UTF-8 after a UTF-8 byte-order mark");
            EXPECT_EQ(error->Line(), 4u) << "blocks of " << size;
        }
    }
}

}  // namespace
}  // namespace kkm
