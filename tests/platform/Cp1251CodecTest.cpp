#include "Cp1251Codec.h"

#include <gtest/gtest.h>

#include <QByteArrayView>
#include <QStringDecoder>
#include <random>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "QtPrinters.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::string AllBytes() {
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return bytes;
}

// The system's own Windows-1251, byte 0 to byte 255: Windows' code page
// 1251, or Qt's codec (from ICU) elsewhere.
QString SystemCp1251(const std::string& bytes) {
#ifdef _WIN32
    wchar_t decoded[256];
    const int n = MultiByteToWideChar(1251, 0, bytes.data(), static_cast<int>(bytes.size()), decoded, 256);
    return QString::fromWCharArray(decoded, n);
#else
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) return {};
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
#endif
}

// The one table the program has agrees with the system's table, character
// for character, and the compile-time texts read it both ways.
TEST(Cp1251Codec, TheTableIsTheSystemsWindows1251) {
    const std::string bytes = AllBytes();
    const QString system = SystemCp1251(bytes);
    ASSERT_EQ(system.size(), 256) << "no Windows-1251 codec on this system";
    for (int i = 0; i < 256; ++i) {
        const char byte = static_cast<char>(i);
        EXPECT_EQ(static_cast<unsigned>(kkm::Cp1251Char(byte)), static_cast<unsigned>(system[i].unicode()))
            << "byte " << i;
        EXPECT_EQ(kkm::Cp1251ByteOf(kkm::Cp1251Char(byte)), i) << "byte " << i;
    }
    EXPECT_EQ(kkm::FromCp1251(bytes), system);
    EXPECT_EQ(kkm::Cp1251ByteOf(U'\u20AD'), -1);  // a character Windows-1251 has not
}

// The core's byte of a character (the source decoder's look-up) and the
// codec's agree on every character of the Basic Multilingual Plane and
// beyond it.
TEST(Cp1251Codec, TheCoresByteOfACharacterIsTheCodecs) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // no character
        const QChar one(static_cast<char16_t>(c));
        ASSERT_EQ(kkm::Cp1251ByteFor(c), kkm::ToCp1251(QStringView(&one, 1)).front()) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(kkm::Cp1251ByteFor(U'\U0001F600'), '?');
}

TEST(Cp1251Codec, EveryByteSurvivesTheRoundTrip) {
    const std::string bytes = AllBytes();
    const QString text = kkm::FromCp1251(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(kkm::ToCp1251(text), bytes);
    for (int i = 0; i < 256; ++i) {
        const std::string one(1, static_cast<char>(i));
        EXPECT_EQ(kkm::ToCp1251(kkm::FromCp1251(one)), one) << "byte " << i;
    }
}

TEST(Cp1251Codec, UndefinedByte0x98KeepsItsOwnCharacter) {
    // 0x98 has no letter in Windows-1251; it must still come back as 0x98
    // and never as "?" or the replacement character.
    const QString text = kkm::FromCp1251("\x98");
    ASSERT_EQ(text.size(), 1);
    EXPECT_NE(text[0], QChar(0xFFFD));
    EXPECT_NE(text[0], QChar(u'?'));
    EXPECT_EQ(kkm::ToCp1251(text), "\x98");
}

TEST(Cp1251Codec, KnownCharacters) {
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x00, u'\0'},   {0x41, u'A'},    {0x7F, 0x007F},  {0xC0, u'А'}, {0xDF, u'Я'},
        {0xE0, u'а'},    {0xFF, u'я'},    {0xA8, u'Ё'},    {0xB8, u'ё'}, {0xB9, u'№'},
        {0x88, u'€'},    {0x96, u'–'},    {0xAB, u'«'},    {0xBB, u'»'}, {0xA0, 0x00A0},
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(kkm::FromCp1251(byte), QString(QChar(c.unicode))) << "byte " << int(c.byte);
        EXPECT_EQ(kkm::ToCp1251(QString(QChar(c.unicode))), byte) << "byte " << int(c.byte);
    }
}

TEST(Cp1251Codec, Utf8OutputAgreesWithTheUnicodeTable) {
    const std::string bytes = AllBytes();
    EXPECT_EQ(kkm::Cp1251ToUtf8(bytes), kkm::FromCp1251(bytes).toStdString());
    EXPECT_EQ(kkm::Cp1251ToUtf8(kkm::Cp1251Literal{"Итог продаж: 12,50"}.View()), "Итог продаж: 12,50");
    EXPECT_EQ(kkm::Cp1251ToUtf8(""), "");
}

// The eight-byte ASCII path against the byte-by-byte one, and both against
// the Unicode table: texts of every length up to a few groups, at every
// offset from an aligned start, mostly ASCII with Cyrillic and other high
// bytes at random places (so that groups of each kind, and a high byte at
// each place in a group, occur), written into exactly the room promised.
TEST(Cp1251Codec, Utf8OutputOfTheAsciiPathIsThatOfEachByte) {
    std::mt19937 random(1251);
    std::uniform_int_distribution<int> ascii(0, 0x7F);
    std::uniform_int_distribution<int> high(0x80, 0xFF);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int highShare : {0, 3, 30, 100}) {
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t offset = 0; offset < 8; ++offset) {
                std::string buffer(offset + length, 'x');
                for (std::size_t i = offset; i < buffer.size(); ++i) {
                    buffer[i] = static_cast<char>(percent(random) < highShare ? high(random) : ascii(random));
                }
                const std::string_view text = std::string_view(buffer).substr(offset);
                std::vector<char> fast(kkm::Utf8Room(length));
                std::vector<char> plain(kkm::Utf8Room(length));
                const std::string fastText(fast.data(), kkm::Cp1251ToUtf8(text, fast.data()));
                const std::string plainText(plain.data(), kkm::Cp1251ToUtf8(text, plain.data(), false));
                const std::string what = "length " + std::to_string(length) + ", offset " + std::to_string(offset) +
                                         ", high bytes " + std::to_string(highShare) + " %";
                EXPECT_EQ(fastText, plainText) << what;
                EXPECT_EQ(plainText, kkm::FromCp1251(text).toStdString()) << what;
                EXPECT_EQ(kkm::Cp1251ToUtf8(text), fastText) << what;
            }
        }
    }
}

TEST(Cp1251Codec, CharactersWithoutAByteBecomeOneQuestionMarkEach) {
    struct Case {
        QString text;
        std::string bytes;
    };
    const Case cases[] = {
        {QStringLiteral("日本"), "??"},
        {QStringLiteral("Äö"), "??"},
        {QStringLiteral("?"), "?"},
        // A character outside the BMP is two UTF-16 units but one character.
        {QString::fromUtf8("A\xF0\x9F\x98\x80" "B"), "A?B"},
        // Lone halves of a surrogate pair.
        {QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B"), "A?B"},
        {QStringLiteral("A") + QChar(0xDC00), "A?"},
        {QString(QChar(0xD800)) + QChar(0xD800) + QChar(0xDC00), "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kkm::ToCp1251(c.text), c.bytes) << c.text.toStdString();
    }
}

}  // namespace
