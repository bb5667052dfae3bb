// What the window benchmarks share: dialogs that answer without showing
// anything, and the time a piece of work keeps the window busy.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

#include "UserDialogs.h"

namespace kkm::bench {

// Answers the open-file dialog with `file`; the boxes are not shown, the
// last error is kept.
class BenchDialogs final : public TUserDialogs {
public:
    QString file;
    QString lastError;
    std::optional<QString> ChooseFile(QWidget*, const QString&) override { return file; }
    void ShowInfo(QWidget*, const QString&, const QString&) override {}
    void ShowError(QWidget*, const QString& text, const QString&) override { lastError = text; }
};

// Seconds from the start of the work to the end of the layout and painting
// it asked for; nothing left over from before is counted.
inline double Seconds(const std::function<void()>& work) {
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace kkm::bench
