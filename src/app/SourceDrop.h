// The ways into the window besides its open dialog: report files and
// folders dropped onto it, and those named on its command line ("Open
// with" on a desktop, a double-click on a file).
#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

// Takes files and folders dropped anywhere on a window, its text areas and
// edit fields included: those would otherwise take a dropped file's name
// as text. Whatever else is dropped (text, a web address) goes on to the
// control as before, so dropped text still edits a text area.
class TSourceDrop : public QObject {
    Q_OBJECT

public:
    // Watches `window` and every control on it now; owned by the window.
    explicit TSourceDrop(QWidget& window);

signals:
    // The dropped files and folders, by their full paths; sent after the
    // drop has ended, so that the program the drag came from is not kept
    // waiting while they open.
    void Dropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The local files and folders that dropped data names; empty when it names
// anything else as well, or nothing.
QStringList DroppedFiles(const QMimeData& data);

// The files and folders a command line names: every argument after the
// program's name, as QCoreApplication gives them. Where the shell leaves
// wildcards to the program (Windows), "*.txt" stands for the files it
// matches. A name is a file to open, never a command or an option.
QStringList SourceArguments(const QStringList& arguments);
