// The window's modal dialogs behind one small interface, so that tests can
// answer them without blocking: the open-file dialog, the save dialogs of
// the workbook and of the PDF, the print preview, the information box and
// the error box.
#pragma once

#include <QMessageBox>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDialog;
class QPagedPaintDevice;
class QWidget;

class TUserDialogs {
public:
    virtual ~TUserDialogs() = default;

    // The open-file dialog (OpenDialog1), starting at `fileName`, the path
    // chosen last (empty the first time). The chosen path, or nothing when
    // the user cancelled.
    virtual std::optional<QString> ChooseFile(QWidget* parent, const QString& fileName) = 0;

    // The open-file dialog where several files may be chosen at once: the
    // chosen paths, or nothing when the user cancelled. Dialogs that answer
    // one file at a time answer through ChooseFile.
    virtual std::optional<QStringList> ChooseFiles(QWidget* parent, const QString& fileName) {
        std::optional<QString> chosen = ChooseFile(parent, fileName);
        if (!chosen) return std::nullopt;
        return QStringList{std::move(*chosen)};
    }

    // The save dialog of the workbook: .xlsx files, starting at `fileName`
    // (a folder and a proposed name; either may be empty). The chosen path,
    // or nothing when the user cancelled. Dialogs that never save a file
    // answer as a cancel.
    virtual std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& fileName) {
        (void)parent;
        (void)fileName;
        return std::nullopt;
    }

    // The save dialog of the sums' PDF: .pdf files, starting at `fileName`,
    // as the workbook's. Dialogs that never save a file answer as a cancel.
    virtual std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& fileName) {
        (void)parent;
        (void)fileName;
        return std::nullopt;
    }

    // Qt's print preview of the pages `paint` paints on a printer set up
    // with `layout` (it returns their number), titled `title`; the user
    // prints from it or closes it. Dialogs that show nothing paint nothing.
    virtual void PreviewPrint(QWidget* parent, const QString& title, const QPageLayout& layout,
                              const std::function<int(QPagedPaintDevice&)>& paint) {
        (void)parent;
        (void)title;
        (void)layout;
        (void)paint;
    }

    // The information box: the text as given, `caption` as its title, no
    // icon, one "OK" button (default and escape), centred on the screen.
    virtual void ShowInfo(QWidget* parent, const QString& text, const QString& caption) = 0;

    // The error box: the text as given, `caption` as its title, the error
    // icon and one OK button.
    virtual void ShowError(QWidget* parent, const QString& text, const QString& caption) = 0;
};

// The real dialogs of Qt.
class TQtDialogs final : public TUserDialogs {
public:
    std::optional<QString> ChooseFile(QWidget* parent, const QString& fileName) override;
    std::optional<QStringList> ChooseFiles(QWidget* parent, const QString& fileName) override;
    std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& fileName) override;
    std::optional<QString> ChoosePdfFile(QWidget* parent, const QString& fileName) override;
    void PreviewPrint(QWidget* parent, const QString& title, const QPageLayout& layout,
                      const std::function<int(QPagedPaintDevice&)>& paint) override;
    void ShowInfo(QWidget* parent, const QString& text, const QString& caption) override;
    void ShowError(QWidget* parent, const QString& text, const QString& caption) override;
};

// The filter list of the open-file dialog: "TXT" for names ending in .txt in
// any letter case, then "all" for every name.
inline const QString kTxtFilter = QStringLiteral("TXT (*.[Tt][Xx][Tt])");
inline const QString kAllFilter = QStringLiteral("all (*)");

// Sets up a file dialog as OpenDialog1: the two filters with "TXT" selected,
// the default suffix "txt", several existing files to be chosen at once, and
// `fileName` selected.
void SetUpOpenDialog1(QFileDialog& dialog, const QString& fileName);

// The title and the filter of the workbook's save dialog, in the user's
// language ("Save in Excel", "Excel (*.xlsx)").
QString SaveDialogTitle();
QString XlsxFilter();

// Sets up a file dialog as the workbook's save dialog: its title, the .xlsx
// filter, the default suffix "xlsx", a question before an existing file is
// replaced, and `fileName` selected.
void SetUpSaveDialog(QFileDialog& dialog, const QString& fileName);

// The title and the filter of the PDF's save dialog ("Save as PDF",
// "PDF (*.pdf)"), and its set-up, as the workbook's with the .pdf suffix.
QString PdfDialogTitle();
QString PdfFilter();
void SetUpPdfDialog(QFileDialog& dialog, const QString& fileName);

// A message box that opens centred on the screen rather than on its parent.
class TScreenCentredMessageBox : public QMessageBox {
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
};
