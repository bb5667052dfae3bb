// The keys as a Windows user presses them, in the real window: Enter on a
// focused button presses it, Alt with a letter types nothing, AltGr types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "FakeDialogs.h"
#include "TestText.h"
#include "Unit1.h"

namespace {

class WindowKeysTest : public testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeDialogs>();
        dialogs_ = fake.get();
        form_ = std::make_unique<TForm1>(std::move(fake));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }

    template <typename Widget>
    Widget* Get(const char* name) const {
        auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Turns to the control's page and gives it the focus, as Tab would.
    void Focus(QWidget* control) const {
        auto* pages = Get<QTabWidget>("PageControl1");
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(control)) pages->setCurrentIndex(i);
        }
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(control->hasFocus()) << control->objectName().toStdString();
    }
    // A key as the keyboard sends it: its code, modifiers and the text it
    // types, pressed and released on the control with the focus.
    static void Press(QWidget* control, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
    }

    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

TEST_F(WindowKeysTest, EnterOnAFocusedButtonPressesIt) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_->infos.clear();
        auto* run = Get<QPushButton>("Button3");
        Focus(run);
        Press(run, c.key, c.modifiers, QStringLiteral("\r"));
        ASSERT_EQ(dialogs_->infos.size(), 1u);  // the full report ran, once
        EXPECT_EQ(dialogs_->infos[0].text, QStringLiteral("Отчет сформирован!"));

        // A held key presses it once: the repeats press nothing.
        QKeyEvent repeat(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("\r"), true);
        QApplication::sendEvent(run, &repeat);
        EXPECT_EQ(dialogs_->infos.size(), 1u);

        // Another button: the dialog it opens, answered by a cancel.
        auto* open = Get<QPushButton>("Button2");
        Focus(open);
        const std::size_t opened = dialogs_->fileDialogStarts.size();
        Press(open, c.key, c.modifiers, QStringLiteral("\r"));
        EXPECT_EQ(dialogs_->fileDialogStarts.size(), opened + 1);
    }
    // Enter with Ctrl is no press of the button.
    auto* run = Get<QPushButton>("Button3");
    Focus(run);
    dialogs_->infos.clear();
    Press(run, Qt::Key_Return, Qt::ControlModifier, QStringLiteral("\r"));
    EXPECT_TRUE(dialogs_->infos.empty());
    // Space still presses it, as Qt's own key.
    QTest::keyClick(run, Qt::Key_Space);
    EXPECT_EQ(dialogs_->infos.size(), 1u);
}

TEST_F(WindowKeysTest, AltWithALetterTypesNothingAndAltGrTypes) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString typed;  // what the control then holds
    };
    const Case cases[] = {
        {"Alt+X", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), QString()},
        {"Alt+O on the Russian layout", Qt::Key_O, Qt::AltModifier, QStringLiteral("щ"), QString()},
        {"Alt+Shift+1", Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("!"), QString()},
        {"AltGr+Q on a German layout", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"),
         QStringLiteral("@")},
        {"AltGr+8 on the Russian layout", Qt::Key_8, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("₽"),
         QStringLiteral("₽")},
        {"the letter alone", Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"RichEdit2", "RichEdit3", "RichEdit4"}) {
            SCOPED_TRACE(name);
            auto* area = Get<QPlainTextEdit>(name);
            area->clear();
            Focus(area);
            Press(area, c.key, c.modifiers, c.text);
            EXPECT_EQ(area->toPlainText(), c.typed);
        }
        auto* edit = Get<QLineEdit>("Edit1");
        edit->clear();
        Focus(edit);
        Press(edit, c.key, c.modifiers, c.text);
        EXPECT_EQ(edit->text(), c.typed) << "Edit1";
    }
}

}  // namespace
