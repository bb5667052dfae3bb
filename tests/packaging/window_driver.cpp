// Drives an installed window as its user would, for check_package.sh: loaded
// into the program with LD_PRELOAD, it waits for the report named on the
// command line to show, presses "Полный отчет", closes the box that says
// the report is done, presses "Сохранить в Excel…" and saves the workbook
// as KKM_DRIVE_SAVE in the save dialog; then it ends the program. What it
// saw goes to standard error, one "window: ..." line a step; an error box
// or a minute without progress ends the program with status 2 or 3.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

void Say(const QString& text) {
    std::fprintf(stderr, "window: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

template <typename Widget>
Widget* Find(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = window->findChild<Widget*>(QString::fromLatin1(name))) return found;
    }
    return nullptr;
}

// Pressed once the event loop runs again: a button's handler may open a
// modal box, whose own loop the driver's timer goes on in. Whether the
// button was there to press.
bool Press(const char* name) {
    auto* button = Find<QAbstractButton>(name);
    if (button == nullptr || !button->isEnabled()) return false;
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    return true;
}

void Step() {
    static int stage = 0;
    static int ticks = 0;
    const QString target = qEnvironmentVariable("KKM_DRIVE_SAVE");
    if (++ticks > 600) {
        Say(QStringLiteral("no progress at step %1").arg(stage));
        QApplication::exit(3);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Say(QStringLiteral("box \"%1\": %2").arg(box->windowTitle(), box->text()));
        if (box->icon() == QMessageBox::Critical) {
            QApplication::exit(2);
            return;
        }
        box->accept();
        if (stage == 1) stage = 2;
        return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        Say(QStringLiteral("save dialog \"%1\" at %2").arg(dialog->windowTitle(), dialog->selectedFiles().value(0)));
        // Typed into the name field, as the user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            Say(QStringLiteral("the save dialog has no name field"));
            QApplication::exit(3);
            return;
        }
        name->setText(target);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which checks the name
        stage = 4;
        return;
    }
    switch (stage) {
    case 0: {
        const auto* source = Find<QPlainTextEdit>("RichEdit2");
        if (source == nullptr || source->document()->isEmpty()) return;
        Say(QStringLiteral("%1 shows %2 lines of %3")
                .arg(QApplication::applicationName())
                .arg(source->document()->blockCount())
                .arg(Find<QWidget>("Edit1")->property("text").toString()));
        if (Press("Button3")) stage = 1;
        return;
    }
    case 2:
        // Once the run's handler has ended and enabled the save.
        if (modal == nullptr && Press("SaveXlsxButton")) stage = 3;
        return;
    case 4:
        if (modal == nullptr && QFileInfo(target).size() > 0) {
            Say(QStringLiteral("saved %1").arg(target));
            QApplication::exit(0);
        }
        return;
    default:
        return;
    }
}

void StartDriving() {
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &Step);
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriving)
