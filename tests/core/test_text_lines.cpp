#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "LineSplitter.h"
#include "TextLines.h"

namespace kkm {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLinesFromText, EveryKindOfLineEndEndsALine) {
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
        EXPECT_EQ(TextLines::FromText(c.text).Items(), c.lines) << "text of " << c.text.size() << " bytes";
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
        const Lines whole = TextLines::FromText(text).Items();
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
    EXPECT_EQ(TextLines::FromText(lines.Join()), lines);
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
