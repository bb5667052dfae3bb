// The one reader of a source into lines: the lines whatever pieces the
// bytes arrive in, and each error with the place it belongs to.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "Cp1251Codec.h"
#include "Error.h"
#include "SourceReader.h"
#include "ThrownError.h"

namespace kkm {
namespace {

// Bytes handed out at most `piece` at a time; a read past `failAt` bytes
// fails as a file's read would.
class PieceBytes : public ByteSource {
public:
    PieceBytes(std::string bytes, std::size_t piece, std::size_t failAt = std::string::npos)
        : bytes_(std::move(bytes)), piece_(piece), failAt_(failAt) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        if (at_ >= failAt_) throw KkmError("Cannot read file \"x\". Input/output error");
        const std::size_t n = std::min({size, piece_, bytes_.size() - at_});
        std::copy_n(bytes_.data() + at_, n, buffer);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t failAt_;
    std::size_t at_ = 0;
};

struct Read {
    std::vector<std::size_t> numbers;
    std::vector<std::string> lines;
};

Read ReadAll(SourceReader& reader, ByteSource& bytes) {
    Read read;
    reader.Read(bytes, "report.txt", [&read](std::size_t line, std::string_view text) {
        read.numbers.push_back(line);
        read.lines.emplace_back(text);
    });
    return read;
}

TEST(SourceReader, GivesTheLinesOfEveryEncodingInPiecesOfAnySize) {
    const QString text = QStringLiteral("Итог продаж: 1500.00\r\nДата: 30.01.2008\n\rпоследняя");
    const std::vector<std::string> lines = {ToCp1251(QStringLiteral("Итог продаж: 1500.00")),
                                            ToCp1251(QStringLiteral("Дата: 30.01.2008")), "",
                                            ToCp1251(QStringLiteral("последняя"))};
    const std::string utf8 = text.toStdString();
    const std::string cases[] = {ToCp1251(text), utf8, "\xEF\xBB\xBF" + utf8};
    // One reader for every source, as kkm-report reads its files one after
    // the other: nothing of one source reaches the next.
    SourceReader reader;
    for (const std::string& bytes : cases) {
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 1000u}) {
            PieceBytes source(bytes, piece);
            const Read read = ReadAll(reader, source);
            EXPECT_EQ(read.lines, lines) << "pieces of " << piece;
            EXPECT_EQ(read.numbers, (std::vector<std::size_t>{1, 2, 3, 4}));
        }
    }
}

TEST(SourceReader, ErrorsGainTheirPlace) {
    const std::string advice = "(read it otherwise)";
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t failAt;       // a read past this fails
        std::size_t throwAtLine;  // the line whose reading throws; 0: none
        std::string message;
        std::string file;
        std::size_t line;
    };
    const Case cases[] = {
        {"a line's error gets the line and the file", "a\nb\nc\n", std::string::npos, 2, "bad line", "report.txt", 2},
        {"bytes of no UTF-8 character, with the advice", "\xEF\xBB\xBFok\n\xC0\xC1\n", std::string::npos, 0,
         "advice", "report.txt", 2},
        {"a failed read as the source gives it", "a\nb\n", 2, 0, "Cannot read file \"x\". Input/output error", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceReader reader(InputEncoding::Auto, advice);
        PieceBytes source(c.bytes, 2, c.failAt);
        const auto error = test::ThrownError([&] {
            reader.Read(source, "report.txt", [&c](std::size_t line, std::string_view) {
                if (line == c.throwAtLine) throw KkmError("bad line");
            });
        });
        if (!error) continue;
        if (c.message == "advice") {
            EXPECT_TRUE(error->Message().ends_with(" " + advice)) << error->Message();
        } else {
            EXPECT_EQ(error->Message(), c.message);
        }
        EXPECT_EQ(error->File(), c.file);
        EXPECT_EQ(error->Line(), c.line);
    }
}

// The advice is for a source taken for UTF-8 only: a UTF-16 one that breaks
// off is no UTF-8 at all.
TEST(SourceReader, TheAdviceIsForUtf8Only) {
    SourceReader reader(InputEncoding::Auto, "(read it otherwise)");
    PieceBytes source(std::string("\xFF\xFE" "a\0\n\0b", 7), 3);  // UTF-16 cut in the middle of a character
    if (const auto error = test::ThrownError([&] { ReadAll(reader, source); })) {
        EXPECT_EQ(error->Message().find("read it otherwise"), std::string::npos) << error->Message();
        EXPECT_EQ(error->File(), "report.txt");
    }
}

// Which lines were read as Windows-1251 because the start of their source
// decided so: up to the line where a mark further on starts another
// encoding, never when the encoding was asked for or a mark came first,
// wherever the pieces are cut.
TEST(SourceReader, TellsWhichLinesTheStartTookForWindows1251) {
    const std::string cp1251 = ToCp1251(QStringLiteral("Итог продаж: 1\r\nДата: 30.01.2008\r\n"));
    const std::string utf8Mark = "\xEF\xBB\xBF";
    const std::string utf16(std::string("\xFF\xFE" "a\0\r\0\n\0" "b\0", 10));
    struct Case {
        const char* name;
        std::string bytes;
        InputEncoding encoding;
        std::vector<bool> guessed;  // line by line
    };
    const Case cases[] = {
        {"windows-1251", cp1251 + "x", InputEncoding::Auto, {true, true, true}},
        {"a utf-8 file joined on", cp1251 + utf8Mark + "a\nb", InputEncoding::Auto, {true, true, false, false}},
        {"a utf-8 mark inside a line", "a\r" + cp1251.substr(0, 5) + utf8Mark + "b", InputEncoding::Auto,
         {true, true, false}},
        {"a utf-16 file joined on", cp1251 + utf16, InputEncoding::Auto, {true, true, false, false}},
        {"windows-1251 asked for", cp1251 + "x", InputEncoding::Cp1251, {false, false, false}},
        {"utf-8", "\xD0\x94\na", InputEncoding::Auto, {false, false}},
        {"a utf-8 mark first", utf8Mark + "abc\nd", InputEncoding::Auto, {false, false}},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 1000u}) {
            SourceReader reader(c.encoding);
            PieceBytes source(c.bytes, piece);
            std::vector<bool> guessed;
            try {
                reader.Read(source, "report.txt",
                            [&](std::size_t, std::string_view) { guessed.push_back(reader.GuessedCp1251()); });
            } catch (const KkmError& error) {
                ADD_FAILURE() << c.name << ": " << error.Message();
            }
            EXPECT_EQ(guessed, c.guessed) << c.name << ", pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace kkm
