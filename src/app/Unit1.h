// The main window Form1: four pages of controls and the handlers of their
// events. Each handler is a thin call into the core; the window reads a
// text area once, lets the core work on its lines and writes them back once.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "Findings.h"
#include "NumberText.h"
#include "Report.h"
#include "ReportSession.h"
#include "SourceFiles.h"
#include "UserDialogs.h"
#include "Workbook.h"
#include "ui_Unit1.h"

class QEvent;
class QDateEdit;
class QLabel;
class TCheckPage;
class TSumsPage;

namespace kkm {
class TAreaLines;
}

class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT

public:
    // `dialogs` answers the open-file dialog and shows the message boxes;
    // the real Qt dialogs when none is given.
    explicit TForm1(std::unique_ptr<TUserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // The handlers of the event table. They throw kkm::KkmError; the
    // connections run them under RunGuarded, which shows the error box.
    void DateTimePicker2Change();  // pickers 1 and 2, boxes 5 to 7
    void CheckBox8Click();
    void Button2Click();  // open source reports, one or several

    // Opens the files and folders (each folder its report files) in
    // RichEdit2, as "Открыть файл" opens the files chosen: one file as the
    // dialog always opened one, several file after file, in name order,
    // all or none. Throws kkm::KkmError.
    void OpenSources(const QStringList& paths);
    // The same, an error shown in the error box: for files dropped onto the
    // window or named on its command line.
    void OpenSourcesShowingErrors(const QStringList& paths) noexcept;
    // The files whose lines RichEdit2 took last, file after file, and
    // whether RichEdit2 was edited since.
    const std::vector<TSourceFile>& SourceFiles() const noexcept { return sourceFiles_; }
    bool SourceEdited() const noexcept { return sourceEdited_; }
    void Button3Click();  // full report
    void Button1Click();  // brief by months
    void Button4Click();  // month names
    void Button5Click();  // two columns
    // Saves the workbook of the last completed full report; enabled only
    // while there is one.
    void SaveXlsxButtonClick();

    // Shows the source line chosen on the check page in RichEdit2,
    // selected: the line of its file, wherever that file's lines begin.
    void ShowChosenLine();
    // Shows the check page.
    void ShowCheckPage();
    // The information box with `text`, as the window shows its messages.
    void ShowInformation(const QString& text);
    // The sums page's buttons: its print preview, its PDF saved where the
    // user says.
    void PrintSums();
    void SaveSumsPdf();

    // Rebuilds the period list RichEdit1 from the dates and the kind boxes.
    void RefreshPeriods();

    // The caption of the message boxes: the executable's name.
    const QString& ApplicationTitle() const noexcept { return applicationTitle_; }
    // How numbers are read and written: the locale's decimal mark.
    const kkm::NumberFormat& NumberFormat() const noexcept { return numberFormat_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    using Handler = void (TForm1::*)();

    void Connect();
    // Runs a handler; an error that leaves it ends up in the error box, so
    // no exception ever unwinds through Qt.
    void RunGuarded(Handler handler) noexcept;
    // The message (Windows-1251) in the error box, after its place in a
    // file (UTF-8, PlaceOf) when it has one.
    void ShowError(const std::string& message, const std::string& place = {}) noexcept;
    // The full report's run itself: RichEdit3, the totals and the month
    // rows from the source on show.
    void RunReport();
    // Opens the files, in their order: one as OpenSource, several as
    // OpenSeveralSources.
    void OpenFiles(const QStringList& files);
    // Opens one file, as "Открыть файл" always has: Edit1 names it even
    // when it cannot be loaded.
    void OpenSource(const QString& path);
    // Opens several files: nothing changes unless all of them load.
    void OpenSeveralSources(const QStringList& paths);
    void OpenPendingSources();
    // The sources as the workbook names them: the loaded files, or, after
    // an edit of several files' lines, the text as one source named by Edit1.
    std::vector<kkm::LineRange> RunRanges(std::size_t lineCount) const;
    QString ProposedSaveName(const QString& suffix) const;
    bool IsLoadedSource(const QString& target) const;
    std::vector<kkm::WorkbookSource> RunSources() const;
    // The number format and the pickers' date format from the locale.
    void ApplyLocale();
    // Forgets the months and records of the last run, and their memory.
    void ForgetReport();
    // The check page's findings, its caption's count and the line under
    // the totals: those of the last run (whose sources runRanges_ holds),
    // or none after a load.
    void ShowFindings(std::vector<kkm::Finding> findings, bool ran);
    // The sums page of the run that completed.
    void ShowSums();

    // The lines of RichEdit1 to RichEdit5.
    kkm::TAreaLines* periodList_ = nullptr;
    kkm::TAreaLines* source_ = nullptr;
    kkm::TAreaLines* report_ = nullptr;
    kkm::TAreaLines* summary_ = nullptr;
    kkm::TAreaLines* scratch_ = nullptr;

    std::unique_ptr<TUserDialogs> dialogs_;
    QString applicationTitle_;
    QString openDialogFileName_;  // OpenDialog1's file name: the path chosen last
    std::vector<TSourceFile> sourceFiles_;  // the files whose lines RichEdit2 took last
    bool sourceEdited_ = false;             // RichEdit2 changed since they were loaded
    QStringList pendingSources_;            // dropped or named at start, to be opened
    QString saveFolder_;          // the folder of the last saved workbook, while the window is open
    // The month rows and the records of the last full report that
    // completed; what the workbook is made of.
    std::vector<kkm::MonthSummary> reportMonths_;
    std::vector<kkm::RecordSummary> reportRecords_;
    std::vector<kkm::WorkbookSource> reportSources_;  // the sources that run read
    kkm::NumberFormat numberFormat_;
    // The fifth page, "Проверка", and the line under the totals that leads
    // to it.
    TCheckPage* checkPage_ = nullptr;
    QLabel* checkLink_ = nullptr;
    // The sources the last run read, each a range of RichEdit2's lines: a
    // finding's line is counted within its file.
    std::vector<kkm::LineRange> runRanges_;
    // The place the check page chose last: the file as the run named it,
    // and its line there.
    std::string chosenFile_;
    std::size_t chosenLine_ = 0;
    // The sixth page, "Итоги": the months, quarters and years of the last
    // run that completed, to copy, print or save as a PDF.
    TSumsPage* sumsPage_ = nullptr;
};
