/*
 * Shows Qt's modal dialogs and hands the user's answers back as plain values. The file choosers
 * share one path: a set-up function prepares a local QFileDialog, ChosenFiles runs it, and
 * ChosenFile narrows the list to one path. An empty optional stands for a cancel. The print
 * preview and the message boxes also live on the stack for a single call, so no state passes from
 * one dialog to the next.
 */
#include "UserDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <exception>
#include <QScreen>
#include <QShowEvent>

namespace {

// Runs a file dialog that `setUp` prepares for `fileName`: the files
// chosen, none when it is cancelled.
std::optional<QStringList> ChosenFiles(QWidget* parent, const QString& fileName,
                                       void (*setUp)(QFileDialog&, const QString&)) {
    QFileDialog dialog(parent);
    setUp(dialog, fileName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList chosen = dialog.selectedFiles();
    // An accepted dialog without a file counts as a cancel. A returned list therefore holds at
    // least one path, which ChosenFile needs for its front().
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QString> ChosenFile(QWidget* parent, const QString& fileName,
                                  void (*setUp)(QFileDialog&, const QString&)) {
    const std::optional<QStringList> chosen = ChosenFiles(parent, fileName, setUp);
    if (!chosen) return std::nullopt;
    return chosen->front();
}

}  // namespace

void SetUpOpenDialog1(QFileDialog& dialog, const QString& fileName) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Several files at once (a year of monthly reports); the dialog then
    // takes only names of files that exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::HideNameFilterDetails);  // the list reads "TXT", "all"
    dialog.setNameFilters({kTxtFilter, kAllFilter});
    // Selects among the filters already set, so the list has to be filled first.
    dialog.selectNameFilter(kTxtFilter);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

std::optional<QString> TQtDialogs::ChooseFile(QWidget* parent, const QString& fileName) {
    return ChosenFile(parent, fileName, SetUpOpenDialog1);
}

std::optional<QStringList> TQtDialogs::ChooseFiles(QWidget* parent, const QString& fileName) {
    return ChosenFiles(parent, fileName, SetUpOpenDialog1);
}

// Translated at each call instead of being kept in a constant, so the title follows the
// translators installed at that moment.
QString SaveDialogTitle() { return QCoreApplication::translate("UserDialogs", "Save in Excel"); }

QString XlsxFilter() { return QCoreApplication::translate("UserDialogs", "Excel (*.xlsx)"); }

void SetUpSaveDialog(QFileDialog& dialog, const QString& fileName) {
    dialog.setWindowTitle(SaveDialogTitle());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({XlsxFilter()});
    // Added to a name typed without a suffix: "2008" becomes "2008.xlsx".
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

std::optional<QString> TQtDialogs::ChooseSaveFile(QWidget* parent, const QString& fileName) {
    return ChosenFile(parent, fileName, SetUpSaveDialog);
}

QString PdfDialogTitle() { return QCoreApplication::translate("UserDialogs", "Save as PDF"); }

QString PdfFilter() { return QCoreApplication::translate("UserDialogs", "PDF (*.pdf)"); }

void SetUpPdfDialog(QFileDialog& dialog, const QString& fileName) {
    dialog.setWindowTitle(PdfDialogTitle());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({PdfFilter()});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
}

std::optional<QString> TQtDialogs::ChoosePdfFile(QWidget* parent, const QString& fileName) {
    return ChosenFile(parent, fileName, SetUpPdfDialog);
}

void TQtDialogs::PreviewPrint(QWidget* parent, const QString& title, const QPageLayout& layout,
                              const std::function<int(QPagedPaintDevice&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // The preview asks for the pages from inside Qt: an error is kept
    // until the dialog has closed, and thrown then.
    std::exception_ptr failure;
    // Qt can ask for the pages several times during one preview, so `paint` may run more than
    // once. The captures by reference hold because exec() returns before the locals go.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // Once painting has failed, later requests are passed over, so the first exception is the
        // one kept.
        if (failure) return;
        try {
            paint(*target);
        } catch (...) {
            failure = std::current_exception();
            dialog.reject();
        }
    });
    dialog.exec();
    // Here the stack is the caller's again, outside Qt's event loop, and the exception arrives
    // with its original type.
    if (failure) std::rethrow_exception(failure);
}

void TQtDialogs::ShowInfo(QWidget* parent, const QString& text, const QString& caption) {
    TScreenCentredMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, parent);
    // Added by hand so that the label is exactly "OK"; the label of a standard button comes from
    // Qt's translation or the platform.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void TQtDialogs::ShowError(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void TScreenCentredMessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);  // lays the box out at its final size
    // A spontaneous show comes from the window system, such as a restore after minimising; a box
    // the user has moved then stays where it is.
    if (event->spontaneous()) return;
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        // The available area leaves out the taskbar, and the frame includes the title bar. A 400
        // by 200 frame in an area of 1920 by 1040 at (0, 0) gets the centre (959, 519) and so the
        // top left corner (760, 420).
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
