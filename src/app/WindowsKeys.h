// The keys of a Windows window, on every platform the program runs on.
#pragma once

#include <QObject>

class QWidget;

// Watches the push buttons and the edit controls of a window:
// - Enter (the main one or the keypad's) on a focused push button presses
//   it, as Space does; Qt does so only inside a dialog.
// - Alt with a key that is no shortcut types nothing into an edit control;
//   Qt would type the key's character. AltGr arrives as Ctrl+Alt on
//   Windows ("@" on a German layout, "₽" on the Russian one) and still
//   types.
class TWindowsKeys final : public QObject {
    Q_OBJECT

public:
    // Owned by `window`; watches every push button, text area and edit
    // field inside it at this time.
    explicit TWindowsKeys(QWidget& window);

    // Watches one more control (a push button or an edit control) that
    // came later.
    void Watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
