#include "WindowsKeys.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

bool IsEditControl(const QObject* object) {
    return qobject_cast<const QPlainTextEdit*>(object) != nullptr || qobject_cast<const QTextEdit*>(object) != nullptr ||
           qobject_cast<const QLineEdit*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

// Enter pressed on its own: Shift, Ctrl or Alt with it mean something else.
bool IsPlainEnter(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A character typed with Alt held and Ctrl not: on Windows such a key goes
// to the window's menu and types nothing.
bool IsAltCharacter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) && !key.text().isEmpty();
}

}  // namespace

TWindowsKeys::TWindowsKeys(QWidget& window) : QObject(&window) {
    for (QWidget* control : window.findChildren<QWidget*>()) Watch(control);
}

void TWindowsKeys::Watch(QWidget* control) {
    if (qobject_cast<QPushButton*>(control) != nullptr || IsEditControl(control)) {
        control->removeEventFilter(this);  // once, however often it is asked
        control->installEventFilter(this);
    }
}

bool TWindowsKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (!IsPlainEnter(key)) return false;
        // A held key presses it once.
        if (!key.isAutoRepeat() && button->isEnabled()) button->click();
        return true;
    }
    return IsEditControl(watched) && IsAltCharacter(key);
}
