// The real window, driven through its controls with the dialogs answered
// by a fake.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "Cp1251Codec.h"
#include "Error.h"
#include "FakeDialogs.h"
#include "Gauge.h"
#include "Locale.h"
#include "SystemText.h"
#include "NumberText.h"
#include "TestText.h"
#include "Utf16Text.h"
#include "TextArea.h"
#include "Unit1.h"
#include "UnderWine.h"

namespace {

// The worked example of a cash-register report (two months, eleven lines)
// and what the window shows for it, from the fixture files.
const QString kWorkedExample = QString::fromStdString(kkm::test::FixturePath(kkm::test::worked::Source));

// Turns the fixture's Windows-1251 lines into QStrings, so that they compare directly with what
// Lines() returns for an area.
QStringList Expected(const char* view) {
    QStringList lines;
    for (const std::string& line : kkm::test::worked::Expected(view)) lines << kkm::FromCp1251(line);
    return lines;
}

// The fixture owns a scratch folder and one shown window. Tests queue answers in dialogs_, work
// the controls by object name, and then read the areas and the boxes the fake recorded. Members
// are destroyed in reverse order, so the window goes before the folder that holds its files.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here or in StartWindow() marks the test as failed before its body
        // begins, so the body never runs against a window that did not come up.
        ASSERT_TRUE(folder_.isValid());
        StartWindow();
    }

    // A fresh window, as at start-up.
    void StartWindow() {
        // Ownership of the fake moves into the window, so its address is taken first. A second
        // call points dialogs_ at a new fake with empty records; anything taken from the former
        // window or its dialogs is then dangling.
        auto fake = std::make_unique<FakeDialogs>();
        dialogs_ = fake.get();
        form_ = std::make_unique<TForm1>(std::move(fake));
        form_->show();
        // Mouse clicks and painting need a window that is really on screen; show() alone just asks
        // for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    template <typename Widget>
    Widget* Get(const char* name) const {
        // The search goes through all levels of children and matches type as well as name: a
        // control of another class under the same name counts as not found.
        auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPlainTextEdit* Area(const char* name) const { return Get<QPlainTextEdit>(name); }
    QTabWidget* Pages() const { return Get<QTabWidget>("PageControl1"); }

    // Turns to the page that holds the control, as the user would.
    void ShowPageOf(QWidget* control) const {
        QTabWidget* pages = Pages();
        // isAncestorOf also finds a control nested deeper in the page, as in a group box. A
        // control that lies on no page leaves the current page as it is.
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(control)) pages->setCurrentIndex(i);
        }
    }
    void Click(const char* name) const {
        // QAbstractButton covers push buttons and check boxes alike, so one helper serves both.
        auto* control = Get<QAbstractButton>(name);
        ShowPageOf(control);
        // A real press and release goes to the control, so a disabled one ignores it. The tests of
        // locked boxes and of the disabled Button1 rely on this.
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Types text at the end of an area; "\n" presses Enter.
    void Type(const char* name, const QString& text) const {
        QPlainTextEdit* area = Area(name);
        ShowPageOf(area);
        // Typed text goes in at the cursor, which after a load or setPlainText need not be at the
        // end.
        area->moveCursor(QTextCursor::End);
        for (const QChar c : text) {
            if (c == u'\n') {
                QTest::keyClick(area, Qt::Key_Return);
            } else {
                // Cyrillic letters have no key code that QTest could derive from the character, so
                // the event carries the letter as its text and an unknown key; the area inserts
                // the text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(area, &press);
                QApplication::sendEvent(area, &release);
            }
        }
    }

    // An area's lines, as the core reads them.
    QStringList Lines(const char* name) const {
        // Goes through LinesOf(), the reading the window's operations work from, rather than
        // splitting the widget's text here. The local variable keeps the lines alive while the
        // loop runs over them.
        const kkm::TextLines read = kkm::LinesOf(*Area(name));
        QStringList lines;
        for (const std::string& line : read.Items()) lines << kkm::FromCp1251(line);
        return lines;
    }
    void SetText(const char* name, const QStringList& lines) const {
        // Replaces the whole text. No line break follows the last line, since it would add an
        // empty line to the area; an empty list empties the area.
        Area(name)->setPlainText(lines.join(u'\n'));
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        // The file is closed when the QFile goes out of scope on return, so the bytes are on disk
        // before a test lets the window open the path.
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString WriteReport(const QString& name, const QStringList& lines) const {
        // Writes the form a register file has here: Windows-1251, CR LF between lines and after
        // the last one.
        const std::string bytes = kkm::ToCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return WriteFile(name, QByteArray::fromStdString(bytes));
    }
    void Open(const QString& path) const {
        // The answer has to be queued before the click, because the dialog is asked for while the
        // click is being handled. With no answer queued the fake acts as a cancel.
        dialogs_->fileAnswers.push_back(path);
        Click("Button2");
    }

    void SetDate(const char* picker, QDate date) const {
        auto* edit = Get<QDateEdit>(picker);
        ShowPageOf(edit);
        // The picker reports a change only when the date differs from the one it shows, so setting
        // the same date again triggers no rebuilding of the period list.
        edit->setDate(date);  // stands for the user's pick in the calendar
    }
    QCheckBox* Box(const char* name) const { return Get<QCheckBox>(name); }

    QTemporaryDir folder_;
    // Not owned: it points into the window held by form_ and is valid until StartWindow() runs
    // again.
    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

// ---- Start-up -------------------------------------------------------------

TEST_F(WindowTest, StartsWithEveryControlInItsInitialState) {
    KKM_SKIP_UNDER_WINE("the window's size follows the faces, which are not a Windows desktop's under Wine");
    EXPECT_EQ(form_->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(form_->size(), QSize(676, 449));
    EXPECT_EQ(form_->ApplicationTitle(), kkm::ApplicationTitleFor(QCoreApplication::applicationFilePath()));

    ASSERT_EQ(Pages()->count(), 6);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Pages()->tabText(i), QStringLiteral("TabSheet%1").arg(i + 1));
    EXPECT_EQ(Pages()->tabText(4), QStringLiteral("Проверка"));
    EXPECT_EQ(Pages()->widget(4)->objectName(), QStringLiteral("TabSheet5"));
    EXPECT_EQ(Pages()->tabText(5), QStringLiteral("Итоги"));
    EXPECT_EQ(Pages()->widget(5)->objectName(), QStringLiteral("TabSheet6"));
    EXPECT_EQ(Pages()->currentWidget()->objectName(), QStringLiteral("TabSheet4"));
    // isHidden() asks whether the control itself was hidden. isVisible() would also be false for a
    // control that is merely on a page not turned to, and would prove nothing here.
    EXPECT_TRUE(Get<QLabel>("CheckLink")->isHidden());

    // At start RichEdit4 and RichEdit5 hold their own names as text, while the other three areas
    // are empty. A test that reads RichEdit4 before writing to it sees that line.
    EXPECT_EQ(Lines("RichEdit4"), QStringList{QStringLiteral("RichEdit4")});
    EXPECT_EQ(Lines("RichEdit5"), QStringList{QStringLiteral("RichEdit5")});
    EXPECT_TRUE(Area("RichEdit5")->isHidden());
    for (const char* area : {"RichEdit1", "RichEdit2", "RichEdit3"}) EXPECT_TRUE(Lines(area).isEmpty()) << area;
    for (const char* edit : {"Edit1", "Edit2", "Edit3"}) EXPECT_TRUE(Get<QLineEdit>(edit)->text().isEmpty()) << edit;
    EXPECT_FALSE(Get<QLineEdit>("Edit1")->isReadOnly());
    EXPECT_TRUE(Get<QLineEdit>("Edit2")->isReadOnly());
    EXPECT_TRUE(Get<QLineEdit>("Edit3")->isReadOnly());

    for (const char* picker : {"DateTimePicker1", "DateTimePicker2"}) {
        // A fixed date, not today's: the period tests below count on 13.03.2008 as their starting
        // point.
        EXPECT_EQ(Get<QDateEdit>(picker)->date(), QDate(2008, 3, 13)) << picker;
        EXPECT_TRUE(Get<QDateEdit>(picker)->calendarPopup()) << picker;
        EXPECT_EQ(Get<QDateEdit>(picker)->text(), QStringLiteral("13.03.2008")) << picker;
    }
    for (const char* box : {"CheckBox1", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox8"}) {
        EXPECT_FALSE(Box(box)->isChecked()) << box;
        EXPECT_TRUE(Box(box)->isEnabled()) << box;
    }
    for (const char* button : {"Button1", "Button2", "Button3", "Button4", "Button5"}) {
        EXPECT_TRUE(Get<QPushButton>(button)->isEnabled()) << button;
    }
    const TGauge* gauge = Get<TGauge>("Gauge1");
    EXPECT_EQ(gauge->MinValue(), 0);
    EXPECT_EQ(gauge->MaxValue(), 100);
    EXPECT_EQ(gauge->Progress(), 0);

    // A caption that fits its stored size keeps it (the fit is tested on its own).
    EXPECT_EQ(Get<QPushButton>("Button3")->geometry(), QRect(520, 8, 113, 25));
    EXPECT_EQ(Box("CheckBox8")->text(), QStringLiteral("Все"));
    // The decimal comma belongs to the locale's number format. Report totals are still written
    // with a point, as in 4734.75.
    EXPECT_EQ(form_->NumberFormat().DecimalMark, ',');
    EXPECT_TRUE(dialogs_->infos.empty());
    EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(WindowTest, TabMovesThroughTheReportPageInItsOrder) {
    const QStringList expected = {"RichEdit3", "Button1", "Button3", "CheckBox1", "Edit2", "Edit3"};
    QStringList order;
    // The focus chain is a ring, so the walk starts at RichEdit3 and ends on coming back to it. It
    // passes through other pages and the inner parts of widgets too, which is why names outside
    // the expected list are skipped and just the relative order is compared.
    QWidget* control = Area("RichEdit3");
    do {
        if (expected.contains(control->objectName())) order << control->objectName();
        control = control->nextInFocusChain();
    } while (control != Area("RichEdit3"));
    EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, CheckBox1OnlyTogglesItsMark) {
    // The box starts unchecked, so one click has to leave it checked and nothing else touched.
    Click("CheckBox1");
    EXPECT_TRUE(Box("CheckBox1")->isChecked());
    EXPECT_TRUE(Lines("RichEdit3").isEmpty());
    EXPECT_TRUE(dialogs_->infos.empty());
    EXPECT_TRUE(dialogs_->errors.empty());
}

// ---- Opening a file -------------------------------------------------------

TEST_F(WindowTest, LoadsAFileWithAnyLineEnds) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const QStringList ab = {"a", "b"};
    // A line end closes a line and does not open another: "a\r\nb" and "a\r\nb\r\n" both give two
    // lines, while "a\r\n\r\nb\r\n\r\n" gives four, the last of them empty.
    const std::vector<Case> cases = {
        {"crlf", "a\r\nb", ab},
        {"crlf at the end", "a\r\nb\r\n", ab},
        {"lf", "a\nb\n", ab},
        {"cr", "a\rb\r", ab},
        {"blank lines kept", "a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        {"empty file", "", {}},
        {"windows-1251", QByteArray::fromStdString(kkm::ToCp1251(u"Дата: 01.02.2008")), {"Дата: 01.02.2008"}},
        {"rich text is plain text", "{\\rtf1 a}", {"{\\rtf1 a}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old text makes the empty file a real check: its load has to clear the area, not just add
        // nothing to it.
        SetText("RichEdit2", {"old"});
        const QString path = WriteFile(QString::fromLatin1(c.name) + ".txt", c.bytes);
        Open(path);
        EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), QDir::toNativeSeparators(path));
        EXPECT_EQ(Lines("RichEdit2"), c.lines);
    }
    EXPECT_TRUE(dialogs_->errors.empty());
    // Each dialog opened with the path chosen before it.
    ASSERT_EQ(dialogs_->fileDialogStarts.size(), cases.size());
    EXPECT_EQ(dialogs_->fileDialogStarts[0], QString());
    // The dialog's start keeps the path as it was chosen, with forward slashes, whereas Edit1
    // shows it with the system's separators.
    EXPECT_EQ(dialogs_->fileDialogStarts[1], folder_.filePath("crlf.txt"));
}

TEST_F(WindowTest, AMissingFileShowsTheOpenErrorAndKeepsTheSource) {
    Open(WriteReport("first.txt", {"kept"}));
    const QString missing = folder_.filePath("missing.txt");
    Open(missing);

    // The file field and the message name the file as the system writes
    // it: with backslashes on Windows.
    const QString shown = QDir::toNativeSeparators(missing);
    // The file field takes the new path even though the load fails, so field and source text then
    // belong to different files.
    EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), shown);
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    // The expected message takes the same road as the shown one: WithFullStop() works on
    // Windows-1251 bytes, so the text is converted to them and back.
    EXPECT_EQ(dialogs_->errors[0].text,
              kkm::FromCp1251(kkm::WithFullStop(kkm::ToCp1251(
                  QStringLiteral("Cannot open file \"%1\". %2").arg(shown, kkm::test::MissingFileReason())))));
#ifdef Q_OS_WIN
    EXPECT_FALSE(Get<QLineEdit>("Edit1")->text().contains(u'/'));
    EXPECT_FALSE(dialogs_->errors[0].text.contains(u'/'));
#endif
    EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
    EXPECT_EQ(Lines("RichEdit2"), QStringList{"kept"});
    // The dialog keeps the failed path too.
    Open(missing);
    // The start is recorded when a dialog opens, so it takes this third opening to see which path
    // the failed second one left behind.
    EXPECT_EQ(dialogs_->fileDialogStarts.back(), missing);
}

TEST_F(WindowTest, AFileWithALineBeyondTheCapacityIsRefusedWhole) {
    Open(WriteReport("first.txt", {"kept"}));
    const int capacity = static_cast<int>(kkm::AreaLineCapacity);
    // The line that is too long stands between two good ones. If lines were added as they are
    // read, "a" would already have replaced the kept text by the time of the refusal.
    const QString path = WriteFile("long.txt", "a\r\n" + QByteArray(capacity + 1, '7') + "\r\nb\r\n");
    Open(path);

    EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), QDir::toNativeSeparators(path));
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text, QStringLiteral("Failed to Load Stream."));
    EXPECT_EQ(Lines("RichEdit2"), QStringList{"kept"});

    // A line of the capacity itself is taken.
    Open(WriteFile("full.txt", QByteArray(capacity, '7')));
    // The limit is inclusive: a line of exactly AreaLineCapacity characters loads, and one
    // character more is refused.
    EXPECT_EQ(Lines("RichEdit2"), QStringList{QString(capacity, u'7')});
    EXPECT_EQ(dialogs_->errors.size(), 1u);
}

TEST_F(WindowTest, CancellingTheDialogChangesNothing) {
    const QString path = WriteReport("first.txt", {"kept"});
    Open(path);
    // Typed text in Edit1 tells two sources apart: the next dialogs must start from the last
    // chosen path, not from what the field says.
    Get<QLineEdit>("Edit1")->setText(QStringLiteral("typed by the user"));

    Click("Button2");  // no answer: cancelled
    EXPECT_EQ(Get<QLineEdit>("Edit1")->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(Lines("RichEdit2"), QStringList{"kept"});
    Click("Button2");
    // Three openings: the first starts from nothing, and the two cancelled ones both start from
    // the loaded path, so a cancel does not forget it either.
    EXPECT_EQ(dialogs_->fileDialogStarts, (std::vector<QString>{QString(), path, path}));
    EXPECT_TRUE(dialogs_->errors.empty());
}

// ---- The report -----------------------------------------------------------

TEST_F(WindowTest, AFullRunGoesThroughToTwoColumns) {
    Open(kWorkedExample);
    Click("Button3");

    const QStringList report = Expected("full");
    EXPECT_EQ(Lines("RichEdit3"), report);
    EXPECT_EQ((QStringList{Get<QLineEdit>("Edit2")->text(), Get<QLineEdit>("Edit3")->text()}),
              Expected("totals"));
    ASSERT_EQ(dialogs_->infos.size(), 1u);
    EXPECT_EQ(dialogs_->infos[0].text, QStringLiteral("Отчет сформирован!"));
    EXPECT_EQ(dialogs_->infos[0].caption, form_->ApplicationTitle());
    EXPECT_TRUE(Get<QPushButton>("Button1")->isEnabled());
    // The gauge's maximum is the number of source lines, 11 here, and a finished run leaves it
    // full.
    EXPECT_EQ(Get<TGauge>("Gauge1")->MaxValue(), 11);
    EXPECT_EQ(Get<TGauge>("Gauge1")->Progress(), 11);
    // The source is only read.
    QStringList source;
    // Kept in a variable because a range-for over the items of a temporary need not keep that
    // temporary alive for the loop.
    const kkm::TextLines sourceLines = kkm::test::worked::SourceLines();
    for (const std::string& line : sourceLines.Items()) source << kkm::FromCp1251(line);
    EXPECT_EQ(Lines("RichEdit2"), source);

    Click("Button1");
    const QStringList brief = Expected("brief");
    EXPECT_EQ(Lines("RichEdit3"), brief);

    Click("Button4");
    EXPECT_EQ(Lines("RichEdit4"), Expected("names"));
    // Naming the months reads RichEdit3 and writes to RichEdit4, so the brief report must come
    // through unchanged.
    EXPECT_EQ(Lines("RichEdit3"), brief);

    Click("Button5");
    const QStringList rows = Expected("columns");
    EXPECT_EQ(Lines("RichEdit4"), rows);
    // The two-column rows also go to RichEdit5, the area that is hidden at start, so both have to
    // hold the same lines.
    EXPECT_EQ(Lines("RichEdit5"), rows);
    EXPECT_TRUE(dialogs_->errors.empty());
}

// A report saved again in UTF-8 or UTF-16 shows and sums exactly as the
// register's Windows-1251 file: every area after every button. (How each
// encoding is read or refused on opening, Windows-1251 files that only look
// like another encoding included, the bad-input table tests in the window.)
TEST_F(WindowTest, AReportInUtf8OrUtf16ReadsAsItsWindows1251Original) {
    const QString original = kWorkedExample;
    QFile file(original);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The copies are made from the decoded fixture, so they hold the same characters as the
    // original and differ in encoding alone.
    const QString text = kkm::FromCp1251(file.readAll().toStdString());
    const std::pair<const char*, QByteArray> copies[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le", kkm::test::Utf16WithMark(text, true)},
        {"utf-16be", kkm::test::Utf16WithMark(text, false)},
    };
    // Every area after each button, and the totals.
    const auto views = [this](const QString& path) {
        // The buttons are pressed in the order the data flows: RichEdit2 to RichEdit3, then its
        // brief form, then RichEdit4, then two columns. Each step works on what the one before
        // left, so a misread character in the source would show in the later views as well.
        Open(path);
        std::vector<QStringList> seen{Lines("RichEdit2")};
        Click("Button3");
        seen.push_back(Lines("RichEdit3"));
        seen.push_back({Get<QLineEdit>("Edit2")->text(), Get<QLineEdit>("Edit3")->text()});
        Click("Button1");
        seen.push_back(Lines("RichEdit3"));
        Click("Button4");
        seen.push_back(Lines("RichEdit4"));
        Click("Button5");
        seen.push_back(Lines("RichEdit4"));
        return seen;
    };
    const std::vector<QStringList> expected = views(original);
    // Guards the comparison below: if the original itself came out empty or garbled, copies that
    // failed in the same way would still be equal to it.
    ASSERT_TRUE(expected[0].join(u' ').contains(QStringLiteral("Итог продаж:")));
    for (const auto& [name, bytes] : copies) {
        SCOPED_TRACE(name);
        EXPECT_EQ(views(WriteFile(QString::fromLatin1(name) + ".txt", bytes)), expected);
    }
    EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(WindowTest, ASecondRunGivesTheSameReport) {
    Open(kWorkedExample);
    Click("Button3");
    const QStringList first = Lines("RichEdit3");
    // With the field emptied, the total seen after the second run can't be a leftover of the
    // first. The report has to be replaced too, not added to.
    Get<QLineEdit>("Edit2")->clear();
    Click("Button3");
    EXPECT_EQ(Lines("RichEdit3"), first);
    EXPECT_EQ((QStringList{Get<QLineEdit>("Edit2")->text(), Get<QLineEdit>("Edit3")->text()}),
              Expected("totals"));
    EXPECT_EQ(dialogs_->infos.size(), 2u);
}

TEST_F(WindowTest, AnEmptySourceGivesTheClosingLinesOnly) {
    Click("Button3");
    // With no date read, the closing block prints month 00 and year 0 with zero sums, and its last
    // line is a single space, not an empty one.
    EXPECT_EQ(Lines("RichEdit3"), (QStringList{"==================================", "Месяц 00 Год 0 продаж: 0.00",
                                               "Месяц 00 Год 0 возврат продаж: 0.00", " "}));
    EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Get<TGauge>("Gauge1")->MaxValue(), 0);
    EXPECT_EQ(Get<TGauge>("Gauge1")->Progress(), 0);
}

// The rows of the check page, UTF-8, a column's texts each: "LINE | AS
// WRITTEN | TAKEN AS | WHY".
std::vector<std::string> CheckRows(const QTableView& list) {
    std::vector<std::string> rows;
    // Reads the model rather than the view, so rows scrolled out of sight and texts cut short by a
    // narrow column come out whole.
    const QAbstractItemModel& model = *list.model();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
        rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
    }
    return rows;
}

TEST_F(WindowTest, ARunStopsAtABadDateAndKeepsWhatItWrote) {
    Open(kWorkedExample);
    Click("Button3");
    // The totals of a complete run have to be in the fields first, or the check further down that
    // a stopped run leaves them alone would prove nothing.
    ASSERT_EQ(Get<QLineEdit>("Edit2")->text(), QStringLiteral("4734.75"));

    Open(WriteReport("bad.txt", {"Итог продаж: 10", "Итог возвратов продаж: 1", "Дата: 30.01.2008",
                                 "Итог продаж: 20", "Итог возвратов продаж: 2", "Дата: 01.AB.2008",
                                 "Итог продаж: 30"}));
    Click("Button3");

    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text, QStringLiteral("'AB' is not a valid integer value."));
    EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
    EXPECT_EQ(dialogs_->infos.size(), 1u);  // only the first run's
    // The check page lists what the run found up to its stop line, that
    // line included, and nothing beyond it.
    EXPECT_EQ(CheckRows(*Get<QTableView>("CheckList")),
              std::vector<std::string>{"6 | Дата: 01.AB.2008 | the report stops | the report stops here: 'AB' is not a "
                                       "valid integer value."});
    EXPECT_EQ(Pages()->tabText(4), QStringLiteral("Проверка (1)"));
    // Each total is followed by the running sum: sales 10, then 10 + 20 = 30; returns 1, then 1 +
    // 2 = 3.
    EXPECT_EQ(Lines("RichEdit3"), (QStringList{"30.01.2008", "10      / продаж: 10", "1     / возвратов: 1",
                                               "20      / продаж: 30", "2     / возвратов: 3"}));
    // Both fields still show the first run's totals, because a stopped run does not write its own.
    // The report area, in contrast, already holds the new partial lines.
    EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), QStringLiteral("4734.75"));
    EXPECT_EQ(Get<QLineEdit>("Edit3")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Get<TGauge>("Gauge1")->MaxValue(), 7);
    // The gauge stays where the stop caught it; it is neither filled nor set back to zero.
    EXPECT_EQ(Get<TGauge>("Gauge1")->Progress(), 4);

    // Button1 stays disabled: clicking it does nothing.
    EXPECT_FALSE(Get<QPushButton>("Button1")->isEnabled());
    Click("Button1");
    EXPECT_EQ(Lines("RichEdit3").size(), 5);
}

TEST_F(WindowTest, TheCheckPageListsTheLinesReadOtherwiseAndLeadsToThem) {
    // Typing slips: a thousands point, a letter О for a zero, 31 April.
    Open(WriteReport("slips.txt", {"Итог продаж: 12.345", "Итог возвратов продаж: 0.00", "Дата: 10.04.2008",
                                   "Итог продаж: 1О00.00", "Итог возвратов продаж: 0.00", "Дата: 31.04.2008",
                                   "Итог продаж: 5.00", "Итог возвратов продаж: 1.00", "Дата: 01.05.2008"}));
    Click("Button3");
    // None of the slips stops the run: it reaches its closing message, and the odd lines are
    // merely listed.
    ASSERT_EQ(dialogs_->infos.size(), 1u);

    auto* list = Get<QTableView>("CheckList");
    // Three kinds of finding. 12.345 is used as written but has three decimals; the Cyrillic
    // letter in "1О00.00" is dropped, which leaves 100.00 and not 1000.00; 31 April is no date,
    // yet its month and year still place the record in 04.2008.
    EXPECT_EQ(CheckRows(*list),
              (std::vector<std::string>{"1 | Итог продаж: 12.345 | 12.345 | sales total \"12.345\" is read as 12.345: money has two "
                           "decimals, not three (a thousands separator typed as a decimal mark?)",
                           "4 | Итог продаж: 1О00.00 | 100.00 | sales total \"1О00.00\" is read as 100.00: \"О\" is "
                           "dropped.",
                           "6 | Дата: 31.04.2008 | month 04.2008 | date \"31.04.2008\" is no calendar date: taken as "
                           "month 04.2008."}));
    EXPECT_EQ(Pages()->tabText(4), QStringLiteral("Проверка (3)"));

    // Below the list, the current row's reason stands whole, however
    // narrow its column: the first row at first, then the one chosen.
    auto* whole = Get<QLabel>("CheckWhole");
    // Column 3 holds the reason, the last of the four columns.
    const auto whyOf = [list](int row) { return list->model()->index(row, 3).data().toString(); };
    EXPECT_EQ(whole->text(), whyOf(0));
    EXPECT_TRUE(whole->text().endsWith(QStringLiteral("(a thousands separator typed as a decimal mark?)")));
    // The row is made current through another column, since the label follows the row and not the
    // cell.
    list->setCurrentIndex(list->model()->index(2, 1));
    EXPECT_EQ(whole->text(), whyOf(2));

    // The line under the totals says how many, and leads to the page.
    auto* link = Get<QLabel>("CheckLink");
    // isVisible() is false for a control on a page that is not turned to, so the page has to come
    // first.
    ShowPageOf(link);
    EXPECT_TRUE(link->isVisible());
    EXPECT_TRUE(link->text().contains(QStringLiteral("3 lines read otherwise than written"))) << link->text().toStdString();
    // Stands for a click on the link, whose place within the label depends on the font and the
    // text.
    emit link->linkActivated(QStringLiteral("#check"));
    EXPECT_EQ(Pages()->currentWidget()->objectName(), QStringLiteral("TabSheet5"));

    // A double-click on a row shows its source line, selected.
    list->scrollTo(list->model()->index(1, 1));
    // visualRect() gives viewport coordinates, so the clicks go to the viewport and not to the
    // table itself. The row has to be scrolled into view for its rectangle to be clickable.
    const QRect row = list->visualRect(list->model()->index(1, 1));
    // A double-click comes after a first click on the same cell, as with a real mouse; the view
    // compares it with the cell pressed before.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(Pages()->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    EXPECT_EQ(Area("RichEdit2")->textCursor().blockNumber(), 3);
    EXPECT_EQ(Area("RichEdit2")->textCursor().selectedText(), QStringLiteral("Итог продаж: 1О00.00"));

    // Enter on a row does the same.
    Pages()->setCurrentWidget(Pages()->widget(4));
    // The double-click left the source page in front, so the check page is turned to before its
    // list can take the focus and the key.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Pages()->currentWidget()->objectName(), QStringLiteral("TabSheet2"));
    EXPECT_EQ(Area("RichEdit2")->textCursor().selectedText(), QStringLiteral("Дата: 31.04.2008"));

    // Loading a file empties the list: it belongs to the last run.
    Open(kWorkedExample);
    // The rows refer to lines of the former source; after a load they would lead to unrelated
    // text.
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_TRUE(whole->text().isEmpty());
    EXPECT_TRUE(whole->isHidden());
    EXPECT_EQ(Pages()->tabText(4), QStringLiteral("Проверка"));
    EXPECT_TRUE(link->isHidden());

    // A report that reads as written: no row, and the page says so.
    Click("Button3");
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(Pages()->tabText(4), QStringLiteral("Проверка"));
    Pages()->setCurrentWidget(Pages()->widget(4));
    EXPECT_TRUE(Get<QLabel>("CheckState")->text().contains(QStringLiteral("reads the source as it is written")));
    EXPECT_TRUE(link->text().contains(QStringLiteral("Every line reads as written")));
}

// What only the end of the source or a stop shows, on the check page too.
TEST_F(WindowTest, TheCheckPageListsTotalsWithoutADateAndATwoDigitYearWithATime) {
    struct Case {
        QStringList lines;
        std::vector<std::string> rows;
    };
    // In the first case the source ends after a sales total, so the finding appears only once the
    // last line has been read, and the 5.00 still counts in January. In the second the year is
    // taken as the four characters after "15.05.", which for "08 21:00" are "08 2".
    const Case cases[] = {
        {{"Итог продаж: 10.00", "Итог возвратов продаж: 0.00", "Дата: 30.01.2008", "Итог продаж: 5.00"},
         {"4 | Итог продаж: 5.00 | month 01.2008 | 1 sales total and no returns totals with no date line after them (a "
          "record cut off at the end?): summed into month 01.2008 all the same."}},
        {{"Итог продаж: 10.00", "Итог возвратов продаж: 0.00", "Дата: 15.05.08 21:00"},
         {"3 | Дата: 15.05.08 21:00 | the report stops | the year \"08\" has two digits and the time follows it: the "
          "year is read from \"08 2\", which is no number; the report stops here: '08 2' is not a valid integer "
          "value."}},
    };
    for (const Case& c : cases) {
        Open(WriteReport("odd.txt", c.lines));
        Click("Button3");
        EXPECT_EQ(CheckRows(*Get<QTableView>("CheckList")), c.rows);
        EXPECT_EQ(Pages()->tabText(4), QStringLiteral("Проверка (1)"));
    }
}

TEST_F(WindowTest, ARunRedrawsTheGaugeAtMostOncePerCent) {
    QStringList big;
    // Gives 3000 lines, thirty for each per cent, so a redraw on every line would far exceed the
    // limit checked below.
    for (int i = 0; i < 1000; ++i) {
        big << "Итог продаж: 1" << "Итог возвратов продаж: 0" << "Дата: 15.03.2008";
    }
    QStringList broken = big;
    // Index 1500 is the middle of the 3000 lines. A sales line is replaced by a bad date there, so
    // this run stops at about 50 per cent.
    broken[1500] = QStringLiteral("Дата: 15.XX.2008");
    const QStringList small = big.mid(0, 1200);

    const TGauge* gauge = Get<TGauge>("Gauge1");
    // A widget on a page out of sight gets no paint events, and the count would stay at zero.
    ShowPageOf(const_cast<TGauge*>(gauge));  // visible, so it really paints
    // A full run, a run stopped half-way, then a smaller run after it.
    for (const QStringList* source : std::vector<const QStringList*>{&big, &broken, &small, &big}) {
        Open(WriteReport("run.txt", *source));
        // The count runs on for the life of the window, so the difference is what belongs to one
        // run. It is taken after the load, which keeps any painting done by the load out of it.
        const int before = gauge->RepaintCount();
        Click("Button3");
        // At most one redraw for each value from 0 to 100 per cent makes 101. The lower bound of
        // 50 is what the run stopped half-way can still reach.
        EXPECT_LE(gauge->RepaintCount() - before, 101);
        EXPECT_GE(gauge->RepaintCount() - before, 50);
    }
    // One error for the four runs: the broken source's.
    EXPECT_EQ(dialogs_->errors.size(), 1u);
}

// ---- Month names and two columns ------------------------------------------

TEST_F(WindowTest, MonthNamingStopsAtTheFirstBadLineAndKeepsTheNamedLines) {
    Open(kWorkedExample);
    Click("Button3");
    Click("Button4");  // on the full report, not the brief one

    ASSERT_EQ(dialogs_->errors.size(), 1u);
    // In "Месяц 01 год 2008" the month stands at characters 7 and 8. The same place in
    // "30.01.2008" holds "20", which is at least a number; the next line has "0 " to offer, and
    // the naming ends there.
    EXPECT_EQ(dialogs_->errors[0].text, QStringLiteral("'0 ' is not a valid integer value."));
    // "30.01.2008" was named first: month 20 has no name, and nothing is left
    // of a line of ten characters, so it added one empty line.
    EXPECT_EQ(Lines("RichEdit4"), QStringList{QString()});
    // The full report itself stays as it was, all 17 lines, because naming writes to the other
    // area.
    EXPECT_EQ(Lines("RichEdit3").size(), 17);
}

TEST_F(WindowTest, AnOperationStopsAtALineBeyondTheCapacityAndKeepsTheLinesBefore) {
    const QString sales = QStringLiteral("Месяц 01 год 2008 продажи:  150.25");
    const QString returns = QStringLiteral("Месяц 01 год 2008 возврат продаж: 12.00");
    // Fits the area as typed, but not once it is named or written back.
    const QString tooLong = QStringLiteral("Месяц 02 год 2008 продажи: ") +
                            QString(static_cast<qsizetype>(kkm::AreaLineCapacity), u'5');
    // The good line after the long one shows that the operation really ends there and does not
    // just skip the line it can't insert.
    SetText("RichEdit3", {sales, returns, tooLong, returns});

    Click("Button4");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text, QStringLiteral("RichEdit line insertion error."));
    EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
    // Lines are written one by one, so the two before the failure stay in the area, already named.
    EXPECT_EQ(Lines("RichEdit4"),
              (QStringList{"Январь 2008 продажи:  150.25", "Январь 2008 возврат продаж: 12.00"}));

    Click("Button1");
    ASSERT_EQ(dialogs_->errors.size(), 2u);
    EXPECT_EQ(dialogs_->errors[1].text, QStringLiteral("RichEdit line insertion error."));
    // Button1 writes its result back into the area it read from. After the stop, the long line and
    // the one behind it are gone from RichEdit3.
    EXPECT_EQ(Lines("RichEdit3"), (QStringList{sales, returns}));
}

TEST_F(WindowTest, TextTypedByTheUserIsWhatTheNextOperationReads) {
    Type("RichEdit3", QStringLiteral("Месяц 03 год 2008 продажи:  150.25\nмусор\nМесяц 03 год 2008 возврат продаж: 12.00"));
    Click("Button1");
    // Making the report brief drops the line that is no month total and keeps the two that are.
    EXPECT_EQ(Lines("RichEdit3"),
              (QStringList{"Месяц 03 год 2008 продажи:  150.25", "Месяц 03 год 2008 возврат продаж: 12.00"}));

    Click("Button4");
    // The number and the word "год" are both replaced: "Месяц 03 год 2008" becomes "Март 2008",
    // and the rest of the line stays, its double space included.
    EXPECT_EQ(Lines("RichEdit4"), (QStringList{"Март 2008 продажи:  150.25", "Март 2008 возврат продаж: 12.00"}));

    Type("RichEdit4", QStringLiteral("\nИтого"));
    Click("Button5");
    const QStringList rows = Lines("RichEdit4");
    // Three lines pair up into two rows, with the odd one left alone in the second.
    ASSERT_EQ(rows.size(), 2);
    // Both rows come out 85 characters long: 26 for the left text, 28 spaces and 31 for the right
    // text here, and 5 + 80 in the row below, where blanks stand for the missing right half.
    EXPECT_EQ(rows[0], QStringLiteral("Март 2008 продажи:  150.25") + QString(28, u' ') +
                           QStringLiteral("Март 2008 возврат продаж: 12.00"));
    EXPECT_EQ(rows[1], QStringLiteral("Итого") + QString(80, u' '));

    // A source typed into RichEdit2 is what the full run reads.
    Type("RichEdit2", QStringLiteral("Итог продаж: 5\nИтог возвратов продаж: 2\nДата: 01.04.2008"));
    Click("Button3");
    // A bare 5 in the source comes out with two decimals.
    EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), QStringLiteral("5.00"));
    EXPECT_EQ(Get<QLineEdit>("Edit3")->text(), QStringLiteral("2.00"));
    EXPECT_TRUE(dialogs_->errors.empty());
}

// ---- The period list ------------------------------------------------------

struct BoxScenario {
    const char* name;
    QDate start;
    QDate end;
    // The same box may appear twice: its second click unchecks it.
    std::vector<const char*> clicks;  // boxes clicked by the user, in order
    QStringList list;
    // The state expected after the last click, in the order CheckBox5, CheckBox6, CheckBox7;
    // enabled uses the same order.
    std::vector<bool> checked;  // CheckBox5, 6, 7
    std::vector<bool> enabled;
    // The texts of the error boxes in the order shown, one for every refused rebuild; empty when
    // none is expected.
    QStringList errors;
};

TEST_F(WindowTest, TheBoxesRebuildThePeriodList) {
    const QDate start(2008, 3, 13);
    // Within one year the CheckBox5 period runs to 31 December, even though the end date is 13
    // March. Across a year end, the last period stops at the end date, 20.01.2009. The list is
    // grouped by kind in a fixed order, whatever the order of the clicks.
    const std::vector<BoxScenario> scenarios = {
        {"year alone", start, start, {"CheckBox5"}, {"13.03.2008 - 31.12.2008"}, {1, 0, 0}, {1, 1, 1}, {}},
        {"months first, years second: years listed first",
         start,
         start,
         {"CheckBox7", "CheckBox5"},
         {"13.03.2008 - 31.12.2008", "13.03.2008 - 13.03.2008"},
         {1, 0, 1},
         {1, 1, 1},
         {}},
        {"all",
         start,
         start,
         {"CheckBox8"},
         {"13.03.2008 - 31.12.2008", "13.03.2008 - 13.03.2008", "13.03.2008 - 13.03.2008"},
         {1, 1, 1},
         {0, 0, 0},
         {}},
        {"all and back", start, start, {"CheckBox8", "CheckBox8"}, {}, {0, 0, 0}, {1, 1, 1}, {}},
        {"all across a year end",
         QDate(2008, 12, 5),
         QDate(2009, 1, 20),
         {"CheckBox8"},
         {"05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009", "05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009",
          "05.12.2008 - 31.12.2008", "01.01.2009 - 20.01.2009"},
         {1, 1, 1},
         {0, 0, 0},
         {}},
        {"a locked box cannot be clicked",
         start,
         start,
         {"CheckBox8", "CheckBox5", "CheckBox6"},
         {"13.03.2008 - 31.12.2008", "13.03.2008 - 13.03.2008", "13.03.2008 - 13.03.2008"},
         {1, 1, 1},
         {0, 0, 0},
         {}},
        {"all with a start before 2000 stops at the first box",
         QDate(1999, 12, 31),
         start,
         {"CheckBox8"},
         {},
         {1, 0, 0},
         {1, 1, 1},
         {"Программа работает только с датой больше 1999 г."}},
        {"a start after the end",
         QDate(2008, 4, 1),
         start,
         {"CheckBox6"},
         {},
         {0, 1, 0},
         {1, 1, 1},
         {"Стартовая дата больше конечной."}},
        {"unchecking the last box clears without a message",
         QDate(1999, 12, 31),
         start,
         {"CheckBox5", "CheckBox5"},
         {},
         {0, 0, 0},
         {1, 1, 1},
         {"Программа работает только с датой больше 1999 г."}},
    };
    for (const BoxScenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A new window for each scenario, so boxes, dates and recorded errors do not carry over
        // from the one before.
        StartWindow();
        // The dates are set while no box is checked, so even a refused range gives no message yet;
        // the errors counted below come from the clicks.
        SetDate("DateTimePicker2", s.end);
        SetDate("DateTimePicker1", s.start);
        for (const char* box : s.clicks) Click(box);

        EXPECT_EQ(Lines("RichEdit1"), s.list);
        const char* kinds[] = {"CheckBox5", "CheckBox6", "CheckBox7"};
        for (int i = 0; i < 3; ++i) {
            // When "all" is refused, CheckBox5 stays checked, CheckBox6 and CheckBox7 are never
            // reached, and none of the three is locked.
            EXPECT_EQ(Box(kinds[i])->isChecked(), s.checked[i]) << kinds[i];
            EXPECT_EQ(Box(kinds[i])->isEnabled(), s.enabled[i]) << kinds[i];
        }
        QStringList errors;
        for (const ShownBox& box : dialogs_->errors) {
            errors << box.text;
            EXPECT_EQ(box.caption, form_->ApplicationTitle());
        }
        EXPECT_EQ(errors, s.errors);
    }
}

TEST_F(WindowTest, CheckingAllWhenEveryKindIsCheckedOnlyLocksThem) {
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) Click(box);
    // The marker would be overwritten by any rebuild of the list, so its survival shows that
    // CheckBox8 did not cause one.
    SetText("RichEdit1", {"left as it was"});
    Click("CheckBox8");
    EXPECT_EQ(Lines("RichEdit1"), QStringList{"left as it was"});
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) EXPECT_FALSE(Box(box)->isEnabled()) << box;
}

TEST_F(WindowTest, UncheckingAllWithARefusedRangeEndsAtTheFirstError) {
    Click("CheckBox8");
    SetDate("DateTimePicker1", QDate(1999, 6, 1));  // the list of all three kinds is refused
    // The changed date rebuilds the list once for all three kinds, hence a single error and not
    // three.
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    // Unchecking "all" starts with CheckBox5. That rebuilds the list for the two kinds left, the
    // range is refused again, and the error ends the operation before the other boxes are
    // unchecked or any is unlocked.
    Click("CheckBox8");
    EXPECT_EQ(dialogs_->errors.size(), 2u);
    EXPECT_FALSE(Box("CheckBox5")->isChecked());
    EXPECT_TRUE(Box("CheckBox6")->isChecked());
    EXPECT_TRUE(Box("CheckBox7")->isChecked());
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) EXPECT_FALSE(Box(box)->isEnabled()) << box;
    EXPECT_TRUE(Lines("RichEdit1").isEmpty());

    // Free again once the range is corrected and "Все" checked and unchecked.
    SetDate("DateTimePicker1", QDate(2008, 3, 13));
    // CheckBox8 itself ended up unchecked after the error, so it takes two clicks: one to check it
    // again and one to run the unchecking through, now with a range that is accepted.
    Click("CheckBox8");
    Click("CheckBox8");
    for (const char* box : {"CheckBox5", "CheckBox6", "CheckBox7"}) {
        EXPECT_TRUE(Box(box)->isEnabled()) << box;
        EXPECT_FALSE(Box(box)->isChecked()) << box;
    }
    EXPECT_EQ(dialogs_->errors.size(), 2u);
}

TEST_F(WindowTest, EditingADateWithTheKeyboardRebuildsTheList) {
    Click("CheckBox6");
    auto* picker = Get<QDateEdit>("DateTimePicker2");
    picker->setFocus();
    // The Up key steps the current section alone. With the month chosen, 13.03 becomes 13.04; on
    // the day it would become 14.03.
    picker->setCurrentSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_Up);  // 13.04.2008
    EXPECT_EQ(Lines("RichEdit1"), (QStringList{"13.03.2008 - 31.03.2008", "01.04.2008 - 13.04.2008"}));
}

TEST_F(WindowTest, FollowsTheLocaleWhenItChanges) {
    // The default locale belongs to the whole process, so it has to be put back at the end of the
    // test or later windows would start with a decimal point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QEvent change(QEvent::LocaleChange);
    // Changing the default locale tells no widget about it. The event is sent by hand, as the
    // system would when the user changes the settings.
    QApplication::sendEvent(form_.get(), &change);
    EXPECT_EQ(form_->NumberFormat().DecimalMark, '.');
    EXPECT_EQ(Get<QDateEdit>("DateTimePicker1")->text(), QStringLiteral("3/13/2008"));
    Click("CheckBox5");
    // The list writes the locale's short date with a two-digit year, while the picker shows the
    // same day with four digits.
    EXPECT_EQ(Lines("RichEdit1"), QStringList{"3/13/08 - 12/31/08"});

    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication::sendEvent(form_.get(), &change);
    EXPECT_EQ(form_->NumberFormat().DecimalMark, ',');
    EXPECT_EQ(Get<QDateEdit>("DateTimePicker1")->text(), QStringLiteral("13.03.2008"));
}

// ---- Resizing -------------------------------------------------------------

TEST_F(WindowTest, EdgeAreasFollowTheWindowSizeAndTheRestStays) {
    // Where the window placed every other control, text areas and the
    // gauge aside.
    const QStringList docked = {"RichEdit1", "RichEdit2", "Gauge1", "RichEdit3", "RichEdit4"};
    // Taken before the first resize, as the reference for every size below. Geometry is relative
    // to the parent, so a control that keeps its place has the same rectangle at any window size.
    std::vector<std::pair<QWidget*, QRect>> placed;
    // The search also returns the inner parts of widgets, such as viewports and scroll bars. Only
    // direct children of a page or a group box are kept, since those are the controls the window
    // placed.
    for (QWidget* control : form_->findChildren<QWidget*>()) {
        const QWidget* parent = control->parentWidget();
        // The check page and the sums page lay their controls out themselves.
        const bool onAPage = Pages()->indexOf(const_cast<QWidget*>(parent)) >= 0 &&
                             parent->objectName() != QStringLiteral("TabSheet5") &&
                             parent->objectName() != QStringLiteral("TabSheet6");
        const bool inAGroup = qobject_cast<const QGroupBox*>(parent) != nullptr;
        if ((onAPage || inAGroup) && !docked.contains(control->objectName())) {
            placed.emplace_back(control, control->geometry());
        }
    }
    // A fixed count keeps the comparison from passing on an empty or shortened list; it changes
    // whenever a control is added to these pages.
    ASSERT_EQ(placed.size(), 25u);  // with the workbook's button and the check's line

    // The starting size, a larger one and a smaller one, so both growing and shrinking are
    // covered.
    for (const QSize size : {QSize(676, 449), QSize(1000, 700), QSize(600, 300)}) {
        SCOPED_TRACE(testing::PrintToString(std::pair(size.width(), size.height())));
        form_->resize(size);
        const auto check = [&](const char* name, int width, bool right, int besideRight = 0) {
            QWidget* control = Get<QWidget>(name);
            // A tab widget lays out its current page; the others take the new size when they are
            // turned to, so the page comes first and its size is read after.
            ShowPageOf(control);
            const QSize page = control->parentWidget()->size();
            // On a page 700 wide, RichEdit2 starts at 700 - 360 = 340, and the gauge, which stands
            // to the left of it, at 700 - 360 - 28 = 312. Areas on the left edge start at 0 and
            // keep their width; every docked control takes the page's full height.
            const int x = right ? page.width() - besideRight - width : 0;
            EXPECT_EQ(control->geometry(), QRect(x, 0, width, page.height())) << name;
        };
        check("RichEdit1", 185, true);
        check("RichEdit2", 360, true);
        check("Gauge1", 28, true, 360);
        check("RichEdit3", 481, false);
        check("RichEdit4", 545, false);
        for (const auto& [control, geometry] : placed) {
            EXPECT_EQ(control->geometry(), geometry) << control->objectName().toStdString();
        }
    }
}

}  // namespace
