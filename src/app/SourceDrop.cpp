/*
 * Turns drops onto a window or its controls, and the arguments of a command line, into lists of
 * paths. The event filter asks DroppedFiles about the data of a drag or drop: a non-empty answer
 * claims the event, an empty one leaves it to the control. The paths of a claimed drop go out
 * later, through the Dropped signal.
 */
#include "SourceDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "FilePattern.h"

TSourceDrop::TSourceDrop(QWidget& window) : QObject(&window) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // A control that takes drops of its own (a text area's viewport, an
    // edit field) gets them before the window does.
    for (QWidget* control : window.findChildren<QWidget*>()) control->installEventFilter(this);
}

bool TSourceDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData() == nullptr || DroppedFiles(*drag->mimeData()).isEmpty()) break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() == nullptr) break;
        const QStringList files = DroppedFiles(*drop->mimeData());
        if (files.isEmpty()) break;
        drop->acceptProposedAction();
        // Once the drop is over: opening them may show an error box.
        QMetaObject::invokeMethod(this, [this, files] { emit Dropped(files); }, Qt::QueuedConnection);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QStringList DroppedFiles(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    QStringList files;
    for (const QUrl& url : data.urls()) {
        // One address that is not local refuses the whole drop: two files and a web link give an
        // empty list.
        if (!url.isLocalFile()) return {};
        files << QFileInfo(url.toLocalFile()).absoluteFilePath();
    }
    return files;
}

QStringList SourceArguments(const QStringList& arguments) {
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) files << kkm::FilesNamedBy(arguments[i]);
    return files;
}
