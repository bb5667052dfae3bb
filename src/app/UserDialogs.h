// The window's modal dialogs behind one small interface, so that tests can
// answer them without blocking: the open-file dialog, the workbook's save
// dialog, the information box and the error box.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QFileDialog;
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

// A message box that opens centred on the screen rather than on its parent.
class TScreenCentredMessageBox : public QMessageBox {
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
};
