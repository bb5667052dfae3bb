#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "LineSplitter.h"
#include "TextBytes.h"
#include "TestText.h"
#include "TextLines.h"

namespace kkm {
namespace {

using Lines = std::vector<std::string>;

TEST(LinesOfAText, EveryKindOfLineEndEndsALine) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},      // LF then a lone CR: two breaks
        {"a\r\r\nb", {"a", "", "b"}},    // a lone CR, then CR LF
        {"\n", {""}},                    // one empty line, no second one after the break
        {"\n\n", {"", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("x\0y\nz", 5), {std::string("x\0y", 3), "z"}},  // NUL is an ordinary byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::LinesOf(c.text).Items(), c.lines) << "text of " << c.text.size() << " bytes";
    }
}

// A text fed in blocks gives the lines the whole text gives, wherever the
// blocks are cut: inside a line, between the CR and the LF of a pair, right
// after a lone CR.
TEST(LineSplitterTest, BlocksCutAnywhereGiveTheWholeTextsLines) {
    const std::vector<std::string> texts = {
        "", "a", "a\r\nb", "a\r\nb\r\n", "a\rb\r", "a\n\rb", "a\r\r\nb\r", "\r\n\r\n", "\r\r\n\n",
        "one\r\ntwo\rthree\nfour", std::string("x\0y\r\nz", 6),
    };
    for (const std::string& text : texts) {
        const Lines whole = test::LinesOf(text).Items();
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                // Three blocks: [0, first), [first, second), [second, end).
                Lines lines;
                const auto keep = [&lines](std::string_view line) { lines.emplace_back(line); };
                LineSplitter splitter;
                splitter.Feed(std::string_view(text).substr(0, first), keep);
                splitter.Feed(std::string_view(text).substr(first, second - first), keep);
                splitter.Feed(std::string_view(text).substr(second), keep);
                splitter.Finish(keep);
                ASSERT_EQ(lines, whole) << "text of " << text.size() << " bytes cut at " << first << ", "
                                        << second;
            }
        }
    }
}

// The search for either of two bytes, many at a time, against one byte at a
// time: from every start to every end of random texts where the two stand
// at every offset of a group and of the text's last group.
TEST(FirstOfEither, FindsWhatAByteByByteSearchFinds) {
    std::mt19937 random(34);
    for (int round = 0; round < 300; ++round) {
        std::string text(random() % 70, 'x');
        const unsigned density = 2 + round % 20;  // a hit in one byte of `density`
        for (char& c : text) {
            const unsigned pick = random() % density;
            c = pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>(random() % 256);
        }
        for (std::size_t from = 0; from <= text.size(); ++from) {
            for (std::size_t to = from; to <= text.size(); ++to) {
                const char* const begin = text.data();
                const char* const plain =
                    std::find_if(begin + from, begin + to, [](char c) { return c == '\r' || c == '\n'; });
                ASSERT_EQ(FirstOfEither(begin + from, begin + to, '\r', '\n'), plain)
                    << "round " << round << ", [" << from << ", " << to << ")";
            }
        }
    }
    // Bytes above 127 as the two, as the report's markers' first letters are.
    const std::string letters = "\xC8\xC4\x80\xFF\xC8";
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            std::string text(size, '\xC9');
            text[at] = letters[at % letters.size()];
            const char* const hit = FirstOfEither(text.data(), text.data() + size, '\xC8', '\xC4');
            const bool found = text[at] == '\xC8' || text[at] == '\xC4';
            ASSERT_EQ(hit, text.data() + (found ? at : size)) << size << ", " << at;
        }
    }
}

// Random texts of lines ending in CR LF, LF or a lone CR, with empty lines
// and line ends at every offset, fed in random blocks (between a CR and its
// LF too), give the lines of the plain reading of the rule.
TEST(LineSplitterTest, RandomTextsInRandomBlocksGiveThePlainRulesLines) {
    std::mt19937 random(2234);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 30);
        for (int k = 0; k < lines; ++k) {
            text.append(random() % 40, static_cast<char>('a' + random() % 26));
            const unsigned end = random() % 4;
            text += end == 0 ? "\r\n" : end == 1 ? "\n" : end == 2 ? "\r" : "";
        }
        // The rule one byte at a time: a CR or an LF ends a line, the LF of
        // a CR LF ends none.
        Lines plain;
        std::string line;
        bool open = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
            if (text[i] == '\r' || text[i] == '\n') {
                plain.push_back(line);
                line.clear();
                open = false;
            } else {
                line.push_back(text[i]);
                open = true;
            }
        }
        if (open) plain.push_back(line);

        Lines got;
        const auto keep = [&got](std::string_view l) { got.emplace_back(l); };
        LineSplitter splitter;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t size = std::min<std::size_t>(text.size() - at, 1 + random() % 48);
            splitter.Feed(std::string_view(text).substr(at, size), keep);
            at += size;
        }
        splitter.Finish(keep);
        ASSERT_EQ(got, plain) << "round " << round;
    }
}

// Texts one after another, as several files are read: the end of a text
// ends its last line, and a CR at the end of one text and an LF at the start
// of the next are two line ends.
TEST(LineSplitterTest, FinishEndsTheTextsLastLine) {
    Lines lines;
    const auto keep = [&lines](std::string_view line) { lines.emplace_back(line); };
    LineSplitter splitter;
    for (const std::string_view text : {"a\nb", "c\r", "\nd\n", "", "e"}) {
        splitter.Feed(text, keep);
        splitter.Finish(keep);
    }
    EXPECT_EQ(lines, (Lines{"a", "b", "c", "", "d", "e"}));
}

TEST(TextLinesJoin, JoinedTextSplitsBackToTheSameLines) {
    const TextLines lines(Lines{"a", "", "b c"});
    EXPECT_EQ(lines.Join(), "a\n\nb c");
    EXPECT_EQ(lines.Join("\r\n"), "a\r\n\r\nb c");
    EXPECT_EQ(test::LinesOf(lines.Join()), lines);
    EXPECT_EQ(TextLines().Join(), "");
}

// The out-of-range rules: a bad index is no error and changes nothing.
TEST(TextLinesOperations, OutOfRangeIndexesDoNothing) {
    struct Case {
        const char* what;
        void (*operation)(TextLines&);
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"insert before -1", [](TextLines& l) { l.Insert(-1, "x"); }, {"a", "b"}},
        {"insert before -2", [](TextLines& l) { l.Insert(-2, "x"); }, {"a", "b"}},
        {"insert before 0", [](TextLines& l) { l.Insert(0, "x"); }, {"x", "a", "b"}},
        {"insert before 1", [](TextLines& l) { l.Insert(1, "x"); }, {"a", "x", "b"}},
        {"insert before 2 appends", [](TextLines& l) { l.Insert(2, "x"); }, {"a", "b", "x"}},
        {"insert before 3", [](TextLines& l) { l.Insert(3, "x"); }, {"a", "b"}},
        {"add", [](TextLines& l) { l.Add("x"); }, {"a", "b", "x"}},
        {"delete -1", [](TextLines& l) { l.Delete(-1); }, {"a", "b"}},
        {"delete 2", [](TextLines& l) { l.Delete(2); }, {"a", "b"}},
        {"delete 1", [](TextLines& l) { l.Delete(1); }, {"a"}},
        {"delete 0", [](TextLines& l) { l.Delete(0); }, {"b"}},
        {"clear", [](TextLines& l) { l.Clear(); }, {}},
    };
    for (const Case& c : cases) {
        TextLines lines(Lines{"a", "b"});
        c.operation(lines);
        EXPECT_EQ(lines.Items(), c.expected) << c.what;
        EXPECT_EQ(lines.Count(), static_cast<TextLines::Index>(c.expected.size())) << c.what;
    }
}

TEST(TextLinesOperations, GetOutsideTheLinesGivesTheEmptyText) {
    const TextLines lines(Lines{"a", "b"});
    EXPECT_EQ(lines.Get(0), "a");
    EXPECT_EQ(lines.Get(1), "b");
    EXPECT_EQ(lines.Get(2), "");
    EXPECT_EQ(lines.Get(1000), "");
    EXPECT_EQ(lines.Get(-1), "");
}

TEST(WithFullStop, AppendsAPointOnlyAfterCharactersAbovePoint) {
    constexpr Cp1251Literal cyrillicEnd{"Стартовая дата больше конечной"};
    constexpr Cp1251Literal endsInPoint{"Программа работает только с датой больше 1999 г."};
    struct Case {
        std::string message;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {cyrillicEnd.Str(), cyrillicEnd.Str() + "."},  // a Cyrillic letter's code is above 128
        {endsInPoint.Str(), endsInPoint.Str()},
        {"value 7", "value 7."},
        {"value:", "value:."},
        {"Cannot open (x)", "Cannot open (x)"},
        {"done!", "done!"},
        {"a-", "a-"},
        {"a,", "a,"},
        {"a ", "a "},
        {"a/", "a/."},  // "/" is 47, the first code above the point
    };
    for (const Case& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
}

TEST(Cp1251Literal, MapsCyrillicToWindows1251Bytes) {
    constexpr Cp1251Literal text{"АЯая Ёё M"};
    const std::string expected = {'\xC0', '\xDF', '\xE0', '\xFF', ' ', '\xA8', '\xB8', ' ', 'M'};
    EXPECT_EQ(text.View(), expected);
    static_assert(Cp1251Literal{"Дата:"}.Size() == 5);
    static_assert(Cp1251Literal{"Итог возвратов продаж:"}.Size() == 22);
}

}  // namespace
}  // namespace kkm
