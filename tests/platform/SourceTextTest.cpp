// A source in any of its encodings, converted block by block wherever the
// blocks are cut, gives the Windows-1251 text of the register's file.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "Cp1251Codec.h"
#include "Error.h"
#include "SourceText.h"
#include "Utf16Text.h"

namespace kkm {
namespace {

// The text in blocks of `size` bytes, joined again.
std::string Decoded(const std::string& bytes, std::size_t size, InputEncoding encoding = InputEncoding::Auto) {
    SourceDecoder decoder(encoding);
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
            SourceDecoder decoder;
            std::string text;
            for (std::size_t at = 0; at < c.bytes.size(); at += size) text.append(decoder.Decode(c.bytes.substr(at, size)));
            text.append(decoder.Finish());
            EXPECT_EQ(text, expected) << c.name << ", blocks of " << size;
            EXPECT_EQ(decoder.Taken(), c.form) << c.name << ", blocks of " << size;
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

TEST(SourceText, BytesOfNoCharacterLaterStopAtTheirLine) {
    struct Case {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        std::size_t line;
    };
    const Case cases[] = {
        {"utf-8, a Windows-1251 letter on line 3", "\xD0\x94\r\nb\r\nc \xC0 d\r\n", InputEncoding::Auto, 3},
        {"utf-8, lone LF and CR line ends", "\xD0\x94\na\rb\r\n\nc\xFF", InputEncoding::Auto, 5},
        {"utf-8 ending inside a character", "\xD0\x94\n\xD0", InputEncoding::Auto, 2},
        {"forced utf-8", "ok\n\xC0\xC1", InputEncoding::Utf8, 2},
        {"utf-16 with an odd last byte", std::string("\xFF\xFE" "a\0\n\0b", 7), InputEncoding::Auto, 2},
    };
    for (const Case& c : cases) {
        for (const std::size_t size : {1u, 3u, 4096u}) {
            try {
                Decoded(std::string(c.bytes), size, c.encoding);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const KkmError& error) {
                EXPECT_EQ(error.Line(), c.line) << c.name << ", blocks of " << size;
                EXPECT_NE(error.Message().find("Bytes that are not UTF-"), std::string::npos) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace kkm
