#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <stdexcept>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "Error.h"
#include "TextArea.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextArea, LinesGoIntoTheAreaAndComeBackUnchanged) {
    const std::string cyrillic = kkm::Cp1251Literal("Месяц 01 год 2008").Str();
    const std::string noBreakSpace = "1\xA0" "500";  // 0xA0 is a character of its own
    const std::vector<Lines> cases = {
        {},
        {"a", "b"},
        {""},
        {"a", ""},
        {"", ""},
        {"", "a"},
        {" ", "  x  "},
        {cyrillic, noBreakSpace},
    };
    for (const Lines& lines : cases) {
        SCOPED_TRACE(testing::PrintToString(lines));
        QPlainTextEdit area;
        kkm::SetLines(area, kkm::TextLines(lines));
        EXPECT_EQ(kkm::LinesOf(area).Items(), lines);
    }
}

TEST(TextArea, ReadsTheEditorsTextAsLines) {
    struct Case {
        QString text;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {QString(), {}},
        {QStringLiteral("a\nb"), {"a", "b"}},
        {QStringLiteral("a\nb\n"), {"a", "b"}},  // a final break starts no line
        {QStringLiteral("a\r\nb\rc"), {"a", "b", "c"}},
        {QStringLiteral("Итог"), {kkm::Cp1251Literal("Итог").Str()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QPlainTextEdit area;
        area.setPlainText(c.text);
        EXPECT_EQ(kkm::LinesOf(area).Items(), c.lines);
    }
}

TEST(TextArea, TypedBreaksEndLines) {
    QPlainTextEdit area;
    QTest::keyClicks(&area, "ab");
    QTest::keyClick(&area, Qt::Key_Return);  // a new paragraph
    QTest::keyClicks(&area, "cd");
    QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);  // a line separator
    QTest::keyClicks(&area, "ef");
    EXPECT_EQ(kkm::LinesOf(area).Items(), (Lines{"ab", "cd", "ef"}));
}

TEST(TextArea, LongLinesWrapOnScreenButStayOneLine) {
    QPlainTextEdit area;
    area.resize(120, 200);
    const std::string longLine(300, 'x');
    kkm::SetLines(area, kkm::TextLines({longLine}));
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_EQ(area.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_GT(area.document()->firstBlock().layout()->lineCount(), 1);
    EXPECT_EQ(kkm::LinesOf(area).Items(), Lines{longLine});
}

TEST(TextArea, AnUpdateWritesBackWhatWasDoneBeforeAnError) {
    QPlainTextEdit area;
    area.setPlainText(QStringLiteral("old"));
    kkm::TAreaLines lines(area);
    EXPECT_THROW(lines.Update([](kkm::TextLines& l) {
                     l.Add("first");
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("old\nfirst"));
    EXPECT_THROW(lines.Rebuild([](kkm::TextLines& l) {
                     l.Add("again");
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("again"));
}

// The lines written last are kept for the next operation; every change of
// the text must be seen instead.
TEST(TextArea, KeptLinesGiveWayToEveryChangeOfTheText) {
    QPlainTextEdit area;
    auto* lines = new kkm::TAreaLines(area);
    lines->Set(kkm::TextLines({"a", "b"}));
    EXPECT_EQ(lines->Lines().Items(), (Lines{"a", "b"}));

    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, "c");
    EXPECT_EQ(lines->Lines().Items(), (Lines{"a", "bc"}));

    area.undo();
    EXPECT_EQ(lines->Lines().Items(), (Lines{"a", "b"}));

    lines->Update([](kkm::TextLines& l) { l.Delete(0); });
    EXPECT_EQ(area.toPlainText(), QStringLiteral("b"));
    area.selectAll();
    area.cut();
    EXPECT_TRUE(lines->Lines().Items().empty());

    area.setPlainText(QStringLiteral("x\ny"));
    EXPECT_EQ(lines->Lines().Items(), (Lines{"x", "y"}));
    area.clear();
    EXPECT_TRUE(lines->Lines().Items().empty());
}

// An area takes lines up to its capacity. Writing stops at the first longer
// line, keeping the lines before it (and the kept lines match the area); a
// load refuses the whole file and changes nothing.
TEST(TextArea, LinesBeyondTheCapacityAreRefused) {
    const std::string full(kkm::AreaLineCapacity, 'x');
    const std::string over(kkm::AreaLineCapacity + 1, 'x');
    struct Case {
        const char* name;
        Lines lines;
        Lines written;  // what Set leaves in the area
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a line of the capacity", {"a", full}, {"a", full}, false},
        {"a longer line ends the writing", {"a", "b", over, "c", full}, {"a", "b"}, true},
        {"a longer first line writes nothing", {over, "a"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit area;
        area.setPlainText(QStringLiteral("old"));
        auto* lines = new kkm::TAreaLines(area);
        try {
            lines->Set(kkm::TextLines(c.lines));
            EXPECT_FALSE(c.refused);
        } catch (const kkm::KkmError& error) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(error.Message(), "RichEdit line insertion error");
        }
        EXPECT_EQ(kkm::LinesOf(area).Items(), c.written);
        EXPECT_EQ(lines->Lines().Items(), c.written);

        area.setPlainText(QStringLiteral("old"));
        try {
            lines->Load(kkm::TextLines(c.lines));
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(kkm::LinesOf(area).Items(), c.lines);
        } catch (const kkm::KkmError& error) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(error.Message(), "Failed to Load Stream");
            EXPECT_EQ(area.toPlainText(), QStringLiteral("old"));
            EXPECT_EQ(lines->Lines().Items(), Lines{"old"});
        }
    }
}

// An operation that stops with an error of its own and has also made a line
// too long to write: the area keeps the lines before that line, and the
// capacity error is the one reported.
TEST(TextArea, AnUpdateStoppedByAnErrorWritesBackUpToATooLongLine) {
    QPlainTextEdit area;
    kkm::TAreaLines lines(area);
    EXPECT_THROW(lines.Rebuild([](kkm::TextLines& l) {
                     l.Add("first");
                     l.Add(std::string(kkm::AreaLineCapacity + 1, 'x'));
                     l.Add("last");
                     throw std::runtime_error("stop");
                 }),
                 kkm::KkmError);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("first"));
}

}  // namespace
