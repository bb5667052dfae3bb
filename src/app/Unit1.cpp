#include "Unit1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QLabel>
#include <algorithm>
#include <climits>
#include <exception>
#include <new>
#include <utility>

#include "CheckPage.h"
#include "Cp1251Codec.h"
#include "EdgeDock.h"
#include "Error.h"
#include "Faces.h"
#include "FormFit.h"
#include "FreeMemory.h"
#include "Locale.h"
#include "OutputFile.h"
#include "Periods.h"
#include "PrintedSums.h"
#include "ProgramIcon.h"
#include "SourceReader.h"
#include "Report.h"
#include "TranslatedWording.h"
#include "ReportCheck.h"
#include "ReportFiles.h"
#include "SourceDrop.h"
#include "Summary.h"
#include "SumsPage.h"
#include "TextArea.h"
#include "TextFile.h"
#include "WindowsKeys.h"
#include "Workbook.h"
#include "WorkbookApart.h"

namespace {

kkm::CalendarDate DateOf(const QDateEdit& picker) { return kkm::CalendarDateOf(picker.date()); }

// The locale's short-date format, with a two-digit year widened to four
// digits so that the picker can show and take any year.
QString PickerFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    return format;
}

// The window's title bar and borders around its client area, as laid out:
// an outer size of 684 x 476 around 676 x 449.
constexpr QSize StoredFrame(8, 27);

int GaugeValue(std::size_t count) { return static_cast<int>(std::min<std::size_t>(count, INT_MAX)); }

// The busy cursor while a handler works, put back however it ends; a box
// the handler shows comes after it.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

TForm1::TForm1(std::unique_ptr<TUserDialogs> dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<TQtDialogs>()),
      applicationTitle_(kkm::ApplicationTitleFor(QCoreApplication::applicationFilePath())) {
    setupUi(this);
    setWindowIcon(kkm::ProgramIcon());
    move(155, 125);
    // The stored geometry, taken before anything moves a control; the pages
    // measure 668 x 421 at the stored window size.
    auto* fit = new TFormFit(*this, *PageControl1, QSize(668, 421));

    // The controls take the narrow face they were laid out for, at the
    // desktop's size, and the form grows with that face as a whole, as far
    // as the screen has room for it.
    const QFont designed = font();
    QFont face = kkm::WindowFace(designed, QApplication::font());
    const QScreen* screen = QGuiApplication::screenAt(pos());
    if (screen == nullptr) screen = this->screen();
    const qreal wanted = kkm::FaceScale(face, screen->logicalDotsPerInchY(), designed);
    const qreal scale = kkm::ScaleThatFits(wanted, size(), StoredFrame, screen->availableSize());
    // Where the screen has no room for the form at the face's size, the
    // face shrinks with the form, so that the captions keep their room.
    if (scale < wanted) face.setPointSizeF(face.pointSizeF() * scale / wanted);
    setFont(face);
    fit->Scale(scale);

    // The text areas take a fixed-pitch face at which a two-column row of
    // the summary fits RichEdit4, so that columns line up: as large as the
    // controls' face at the most.
    const QFont fixedPitch = kkm::FixedPitchFace(font().pointSizeF(), kkm::SummaryRowWidth, kkm::RowWidth(*RichEdit4));
    for (QPlainTextEdit* area : {RichEdit1, RichEdit2, RichEdit3, RichEdit4, RichEdit5}) area->setFont(fixedPitch);

    periodList_ = new kkm::TAreaLines(*RichEdit1);
    source_ = new kkm::TAreaLines(*RichEdit2);
    report_ = new kkm::TAreaLines(*RichEdit3);
    summary_ = new kkm::TAreaLines(*RichEdit4);
    scratch_ = new kkm::TAreaLines(*RichEdit5);

    auto* page1 = new TEdgeDock(TabSheet1);
    page1->Dock(RichEdit1, TEdgeDock::Edge::Right);
    auto* page2 = new TEdgeDock(TabSheet2);
    page2->Dock(RichEdit2, TEdgeDock::Edge::Right);
    page2->Dock(Gauge1, TEdgeDock::Edge::Right);
    auto* page3 = new TEdgeDock(TabSheet3);
    page3->Dock(RichEdit3, TEdgeDock::Edge::Left);
    auto* page4 = new TEdgeDock(TabSheet4);
    page4->Dock(RichEdit4, TEdgeDock::Edge::Left);

    // The check page comes after the four stored ones; it lays its list out
    // itself, filling the page.
    checkPage_ = new TCheckPage(PageControl1);
    checkPage_->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(checkPage_, QStringLiteral("Проверка"));
    checkLink_ = new QLabel(TabSheet3);
    checkLink_->setObjectName(QStringLiteral("CheckLink"));
    checkLink_->setWordWrap(true);
    checkLink_->setTextFormat(Qt::RichText);
    checkLink_->hide();
    // The sums page after it, its caption in Russian as the check page's.
    sumsPage_ = new TSumsPage(PageControl1);
    sumsPage_->setObjectName(QStringLiteral("TabSheet6"));
    PageControl1->addTab(sumsPage_, QStringLiteral("Итоги"));

    // Enter presses a focused button, Alt with a letter types nothing: as
    // on Windows, on every page built above.
    new TWindowsKeys(*this);

    // Files and folders dropped anywhere on the window open as if chosen.
    auto* drop = new TSourceDrop(*this);
    connect(drop, &TSourceDrop::Dropped, this, &TForm1::OpenSourcesShowingErrors);
    // The files' ranges of lines hold until the text is edited.
    connect(RichEdit2->document(), &QTextDocument::contentsChange, this, [this] { sourceEdited_ = true; });

    ApplyLocale();
    // Once the faces and the date format are in place.
    fit->Fit();
    // Connected last: setting up the stored dates and texts is no change.
    Connect();
}

TForm1::~TForm1() = default;

void TForm1::Connect() {
    const auto bind = [this](auto* sender, auto signal, Handler handler) {
        connect(sender, signal, this, [this, handler] { RunGuarded(handler); });
    };
    // Every date setting refreshes the period list. toggled comes on the
    // user's click and whenever code changes the state.
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) {
        bind(picker, &QDateEdit::dateChanged, &TForm1::DateTimePicker2Change);
    }
    for (QCheckBox* box : {CheckBox5, CheckBox6, CheckBox7}) {
        bind(box, &QCheckBox::toggled, &TForm1::DateTimePicker2Change);
    }
    bind(CheckBox8, &QCheckBox::toggled, &TForm1::CheckBox8Click);
    // What each button does.
    const std::pair<QPushButton*, Handler> buttons[] = {
        {Button2, &TForm1::Button2Click}, {Button3, &TForm1::Button3Click},
        {Button1, &TForm1::Button1Click}, {Button4, &TForm1::Button4Click},
        {Button5, &TForm1::Button5Click}, {SaveXlsxButton, &TForm1::SaveXlsxButtonClick},
    };
    for (const auto& [button, handler] : buttons) bind(button, &QPushButton::clicked, handler);
    bind(checkLink_, &QLabel::linkActivated, &TForm1::ShowCheckPage);
    bind(sumsPage_, &TSumsPage::PrintAsked, &TForm1::PrintSums);
    bind(sumsPage_, &TSumsPage::PdfAsked, &TForm1::SaveSumsPdf);
    connect(checkPage_, &TCheckPage::LineChosen, this, [this](const std::string& file, std::size_t line) {
        chosenFile_ = file;
        chosenLine_ = line;
        RunGuarded(&TForm1::ShowChosenLine);
    });
}

void TForm1::RunGuarded(Handler handler) noexcept {
    try {
        (this->*handler)();
    } catch (const kkm::KkmError& error) {
        ShowError(error.Message(), kkm::PlaceOf(error));
    } catch (const std::bad_alloc&) {
        ShowError(kkm::OutOfMemoryMessage());
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError(kkm::ToCp1251(QCoreApplication::translate("TForm1", "Unknown error")));
    }
}

void TForm1::ShowError(const std::string& message, const std::string& place) noexcept {
    try {
        // The file the error belongs to, and its line, go before the message.
        const QString text = QString::fromStdString(place) + kkm::FromCp1251(kkm::WithFullStop(message));
        dialogs_->ShowError(this, text, applicationTitle_);
    } catch (...) {
        // Nothing is left to show it with; the window goes on.
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ApplyLocale();
    QWidget::changeEvent(event);
}

void TForm1::ApplyLocale() {
    const QLocale locale;
    numberFormat_ = kkm::NumberFormat{kkm::DecimalMarkOf(locale)};
    const QString format = PickerFormat(locale);
    for (QDateEdit* picker : {DateTimePicker1, DateTimePicker2}) {
        const QSignalBlocker blocker(picker);  // a new format is no new date
        picker->setLocale(locale);
        picker->setDisplayFormat(format);
    }
}

// ---- Period list ----------------------------------------------------------

void TForm1::DateTimePicker2Change() { RefreshPeriods(); }

void TForm1::RefreshPeriods() {
    const kkm::PeriodKinds kinds{CheckBox5->isChecked(), CheckBox6->isChecked(), CheckBox7->isChecked()};
    periodList_->Rebuild([&](kkm::TextLines& list) {
        kkm::RefreshPeriodList(DateOf(*DateTimePicker1), DateOf(*DateTimePicker2), kinds,
                               kkm::LocaleDateText(QLocale()), list);
    });
}

void TForm1::CheckBox8Click() {
    const bool all = CheckBox8->isChecked();
    for (QCheckBox* box : {CheckBox5, CheckBox6, CheckBox7}) {
        if (box->isChecked() == all) continue;
        {
            const QSignalBlocker blocker(box);
            box->setChecked(all);
        }
        // The box's own handler, run at once; its error ends this handler.
        DateTimePicker2Change();
    }
    for (QCheckBox* box : {CheckBox5, CheckBox6, CheckBox7}) box->setEnabled(!all);
}

// ---- Source file ----------------------------------------------------------

void TForm1::Button2Click() {
    const std::optional<QStringList> chosen = dialogs_->ChooseFiles(this, openDialogFileName_);
    if (!chosen) return;
    // The dialog names files: a folder among them is refused as a file
    // that cannot be opened, as it always was.
    QStringList files;
    for (const QString& path : *chosen) files << QFileInfo(path).absoluteFilePath();
    kkm::SortByName(files);
    OpenFiles(files);
}

void TForm1::OpenSources(const QStringList& paths) { OpenFiles(kkm::SourceFilesOf(paths)); }

void TForm1::OpenFiles(const QStringList& files) {
    if (files.size() == 1) {
        OpenSource(files.front());
    } else if (files.size() > 1) {
        OpenSeveralSources(files);
    }
}

void TForm1::OpenSourcesShowingErrors(const QStringList& paths) noexcept {
    pendingSources_ = paths;
    RunGuarded(&TForm1::OpenPendingSources);
}

void TForm1::OpenPendingSources() { OpenSources(std::exchange(pendingSources_, {})); }

void TForm1::OpenSource(const QString& path) {
    openDialogFileName_ = path;
    // The path as the system writes it: with backslashes on Windows.
    Edit1->setText(QDir::toNativeSeparators(path));
    Edit1->setToolTip({});
    // The report on show no longer belongs to the source on show, loaded
    // or not: there is nothing to save until the next run completes.
    SaveXlsxButton->setEnabled(false);
    ForgetReport();
    ShowFindings({}, false);
    const BusyCursor busy;
    // A line the area cannot take ends the reading there.
    kkm::TextLines lines = kkm::LoadTextFile(path, kkm::AreaLineCapacity);
    const std::size_t count = lines.Items().size();
    source_->Load(std::move(lines));
    sourceFiles_ = {{path, 0, count}};
    sourceEdited_ = false;
}

void TForm1::OpenSeveralSources(const QStringList& paths) {
    // All of them are read before anything on show changes.
    std::vector<TSourceFile> files;
    kkm::TextLines lines;
    {
        const BusyCursor busy;
        lines = LoadSourceFiles(paths, files);
    }
    openDialogFileName_ = paths.front();
    Edit1->setText(SourcesCaption(paths));
    Edit1->setCursorPosition(0);
    QStringList shown;
    for (const QString& path : paths) shown << QDir::toNativeSeparators(path);
    Edit1->setToolTip(shown.join(u'\n'));
    SaveXlsxButton->setEnabled(false);
    ForgetReport();
    ShowFindings({}, false);
    const BusyCursor busy;
    source_->Load(std::move(lines));  // every line fits: each file was checked
    sourceFiles_ = std::move(files);
    sourceEdited_ = false;
}

std::vector<kkm::LineRange> TForm1::RunRanges(std::size_t lineCount) const {
    // One file: the run names no file, as the window's messages and findings
    // have always stood without a place. Several, as loaded and not edited:
    // each file's lines under its name, so that errors and findings name it.
    // Edited: her text as one source, named as Edit1 names it.
    std::size_t loaded = 0;
    for (const TSourceFile& file : sourceFiles_) loaded += file.LineCount;
    if (sourceFiles_.size() <= 1) return {kkm::LineRange{{}, 0, lineCount}};
    if (sourceEdited_ || loaded != lineCount) {
        return {kkm::LineRange{Edit1->text().toStdString(), 0, lineCount}};
    }
    std::vector<kkm::LineRange> ranges;
    for (const TSourceFile& file : sourceFiles_) {
        ranges.push_back({QFileInfo(file.Path).fileName().toStdString(), file.FirstLine, file.LineCount});
    }
    return ranges;
}

std::vector<kkm::WorkbookSource> TForm1::RunSources() const {
    // Named as kkm-report names a file it reads: the same report gives the
    // same workbook in both.
    std::vector<kkm::WorkbookSource> sources;
    if (sourceFiles_.size() > 1 && sourceEdited_) {
        sources.push_back({Edit1->text().toStdString(), 0});
        return sources;
    }
    for (const TSourceFile& file : sourceFiles_) {
        sources.push_back({kkm::WorkbookSourceName(file.Path), file.FirstLine});
    }
    return sources;
}

// ---- Report ---------------------------------------------------------------

void TForm1::Button3Click() {
    Button1->setEnabled(false);
    SaveXlsxButton->setEnabled(false);
    // What the last run left is given up before the new one builds its own.
    ForgetReport();
    ShowFindings({}, false);
    {
        const BusyCursor busy;
        RunReport();
        ShowSums();
    }
    dialogs_->ShowInfo(this, QStringLiteral("Отчет сформирован!"), applicationTitle_);
    Button1->setEnabled(true);
    SaveXlsxButton->setEnabled(true);
}

namespace {

// What the window keeps of a run: the gauge moves with it, and the months,
// records and findings are gathered for the pages and the workbook.
class WindowSink : public kkm::ReportSink {
public:
    explicit WindowSink(TGauge& gauge) : gauge_(gauge) {}

    void Progress(std::size_t read, std::size_t) override { gauge_.SetProgress(GaugeValue(read)); }
    void Month(const kkm::MonthSummary& month) override { Months.push_back(month); }
    void Record(kkm::RecordSummary&& record) override { Records.push_back(std::move(record)); }
    void Found(kkm::Finding&& finding) override { Findings.push_back(std::move(finding)); }

    std::vector<kkm::MonthSummary> Months;
    std::vector<kkm::RecordSummary> Records;
    std::vector<kkm::Finding> Findings;

private:
    TGauge& gauge_;
};

// "FILE:LINE: message" as the error box shows it (Windows-1251, the name
// converted from its UTF-8).
std::string PlacedMessage(const std::string& file, std::size_t line, const std::string& message) {
    return kkm::ToCp1251(QString::fromStdString(kkm::PlaceText(file, line))) + message;
}

}  // namespace

void TForm1::RunReport() {
    const kkm::TextLines& source = source_->Lines();
    RichEdit3->clear();  // emptied now, which also frees the old report

    // The bar starts empty before it takes the new range, so that a run
    // redraws it at most once per whole per cent.
    Gauge1->SetProgress(Gauge1->MinValue());
    Gauge1->SetMaxValue(GaugeValue(source.Items().size()));

    runRanges_ = RunRanges(source.Items().size());
    const kkm::LoadedLines lines(source, runRanges_);
    // Every run is checked: the findings are the check page's, also those
    // of a run that stops (up to its stop line, that line included).
    kkm::SessionOptions options;
    options.Format = numberFormat_;
    options.Check = true;
    options.Records = true;
    options.Progress = true;
    // Several files are read as kkm-report reads them: one that gives no
    // record is refused, by its name.
    const bool named = lines.Ranges().size() > 1;
    options.RefuseSourceWithoutRecord = named;
    WindowSink sink(*Gauge1);
    kkm::ReportResult result;
    try {
        report_->Rebuild(
            [&](kkm::TextLines& report) { result = kkm::ReportSession(options, sink).Run(report, lines); });
    } catch (const kkm::SourcesWithoutRecord& refused) {
        ShowFindings(std::move(sink.Findings), true);
        std::string message;
        for (const std::string& name : refused.Names()) {
            if (!message.empty()) message += '\n';
            message += PlacedMessage(name, 0, kkm::ReportCheck::NoRecordMessage(kkm::TranslatedWording()));
        }
        throw kkm::KkmError(message);
    } catch (const kkm::KkmError& error) {
        ShowFindings(std::move(sink.Findings), true);
        // A file's error names the file and its line; her text's stands
        // alone, as the window has always shown it.
        if (error.File().empty()) throw;
        throw kkm::KkmError(PlacedMessage(error.File(), error.Line(), error.Message()));
    } catch (...) {
        ShowFindings(std::move(sink.Findings), true);
        throw;
    }
    ShowFindings(std::move(sink.Findings), true);
    Edit2->setText(kkm::FromCp1251(result.Totals.Sales));
    Edit3->setText(kkm::FromCp1251(result.Totals.Returns));
    reportMonths_ = std::move(sink.Months);
    reportRecords_ = std::move(sink.Records);
    reportSources_ = RunSources();
}

// The name a save dialog proposes: the source on show (the file loaded
// last; for several files their common folder's name) with `suffix`, in the
// folder of the last save (at first the source's own).
QString TForm1::ProposedSaveName(const QString& suffix) const {
    if (sourceFiles_.empty()) return saveFolder_.isEmpty() ? QString() : saveFolder_ + u'/';
    const QFileInfo source(sourceFiles_.front().Path);
    const QString folder = saveFolder_.isEmpty() ? source.absolutePath() : saveFolder_;
    QString name = source.completeBaseName();
    if (sourceFiles_.size() > 1) {
        QStringList paths;
        for (const TSourceFile& file : sourceFiles_) paths << file.Path;
        name = QFileInfo(CommonFolder(paths)).fileName();
    }
    return name.isEmpty() ? folder + u'/' : QDir(folder).filePath(name + suffix);
}

// Whether `target` is one of the loaded sources, by any name or link: a
// source is never replaced by what is made of it.
bool TForm1::IsLoadedSource(const QString& target) const {
    const std::optional<kkm::FileIdentity> identity = kkm::IdentityOfFileNamed(target);
    if (!identity) return false;
    return std::any_of(sourceFiles_.begin(), sourceFiles_.end(),
                       [&](const TSourceFile& file) { return kkm::IdentityOfFileNamed(file.Path) == identity; });
}

void TForm1::SaveXlsxButtonClick() {
    const std::optional<QString> chosen = dialogs_->ChooseSaveFile(this, ProposedSaveName(QStringLiteral(".xlsx")));
    if (!chosen) return;
    saveFolder_ = QFileInfo(*chosen).absolutePath();
    if (IsLoadedSource(*chosen)) {
        throw kkm::KkmError(kkm::ToCp1251(
            QCoreApplication::translate("TForm1", "\"%1\" is the report's source: a source is never replaced by "
                                                  "the workbook.")
                .arg(QDir::toNativeSeparators(*chosen))));
    }
    const BusyCursor busy;
    // Named with the system's separators, as the error box shows it.
    // Made apart: the library's crash on memory it cannot get leaves the window.
    std::string bytes = kkm::WorkbookMadeApart(
        [&] { return kkm::WorkbookBytes({reportMonths_, reportRecords_, reportSources_}); }, reportRecords_.size());
    kkm::WriteOutputFile(QDir::toNativeSeparators(*chosen), {std::move(bytes)}, kkm::OutputBytes::File);
    // The workbook's many small pieces are freed between blocks still in use.
    kkm::ReleaseFreeMemory();
}

void TForm1::Button1Click() {
    report_->Update([](kkm::TextLines& report) { kkm::BriefByMonths(report); });
}

void TForm1::ForgetReport() {
    // Emptied with their memory: a second run of a large report would
    // otherwise hold the first one's records while it builds its own.
    reportMonths_ = {};
    reportRecords_ = {};
    reportSources_ = {};
    runRanges_ = {};
    sumsPage_->Clear();
}

// ---- Check ----------------------------------------------------------------

void TForm1::ShowFindings(std::vector<kkm::Finding> findings, bool ran) {
    const std::size_t count = findings.size();
    // One range with a name: her edit of several files, read as one text.
    const bool oneSource = ran && runRanges_.size() == 1 && !runRanges_.front().Name.empty();
    checkPage_->Show(std::move(findings), ran,
                     oneSource ? QString::fromStdString(runRanges_.front().Name) : QString());
    const int page = PageControl1->indexOf(checkPage_);
    PageControl1->setTabText(page, count == 0 ? QStringLiteral("Проверка")
                                              : QStringLiteral("Проверка (%1)").arg(count));
    if (!ran) {
        checkLink_->hide();
        return;
    }
    const int n = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    const QString said = count == 0   ? tr("Every line reads as written")
                         : count == 1 ? tr("1 line reads otherwise than written")
                                      : tr("%n lines read otherwise than written", nullptr, n);
    checkLink_->setText(QStringLiteral("<a href=\"#check\">%1</a>").arg(said.toHtmlEscaped()));
    // Under the save button, from the report area's edge to the page's: the
    // widest room there is, so that the text takes two lines rather than
    // three, which the page's foot would cut off.
    const QRect below = SaveXlsxButton->geometry();
    const int left = std::min(below.x(), RichEdit3->geometry().right() + 8);
    const int width = std::max(below.width(), TabSheet3->width() - left - 4);
    checkLink_->setGeometry(left, below.bottom() + 6, width, checkLink_->heightForWidth(width));
    checkLink_->show();
}

void TForm1::ShowCheckPage() { PageControl1->setCurrentWidget(checkPage_); }

void TForm1::ShowInformation(const QString& text) { dialogs_->ShowInfo(this, text, applicationTitle_); }

void TForm1::ShowChosenLine() {
    PageControl1->setCurrentWidget(TabSheet2);
    if (chosenLine_ == 0) return;
    // Where the finding's file begins in RichEdit2. Two files of one name
    // (from two folders) cannot be told apart by it: the first is taken.
    const auto range = std::find_if(runRanges_.begin(), runRanges_.end(),
                                    [this](const kkm::LineRange& r) { return r.Name == chosenFile_; });
    if (range == runRanges_.end()) return;
    const std::size_t line = range->First + chosenLine_ - 1;
    if (line > static_cast<std::size_t>(INT_MAX)) return;
    const QTextBlock block = RichEdit2->document()->findBlockByNumber(static_cast<int>(line));
    if (!block.isValid()) return;  // the area was edited since the run
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    RichEdit2->setTextCursor(cursor);
    RichEdit2->centerCursor();
    RichEdit2->setFocus();
}

// ---- Sums -----------------------------------------------------------------

void TForm1::ShowSums() {
    QStringList sources;
    for (const kkm::WorkbookSource& source : reportSources_) sources << QString::fromStdString(source.Name);
    sumsPage_->Show({reportMonths_, sources, RecordPeriod(reportRecords_), Edit2->text(), Edit3->text(),
                     checkPage_->Count()});
}

void TForm1::PrintSums() {
    if (sumsPage_->IsEmpty()) return;
    const TSumsReport& report = sumsPage_->Report();
    const QDateTime printed = PrintTime();
    dialogs_->PreviewPrint(this, SumsTitle(), SumsPageLayout(), [&](QPagedPaintDevice& device) {
        return PaintSumsPages(report, printed, device);
    });
}

void TForm1::SaveSumsPdf() {
    if (sumsPage_->IsEmpty()) return;
    const std::optional<QString> chosen = dialogs_->ChoosePdfFile(this, ProposedSaveName(QStringLiteral(".pdf")));
    if (!chosen) return;
    saveFolder_ = QFileInfo(*chosen).absolutePath();
    if (IsLoadedSource(*chosen)) {
        throw kkm::KkmError(kkm::ToCp1251(
            tr("\"%1\" is the report's source: a source is never replaced by the PDF.")
                .arg(QDir::toNativeSeparators(*chosen))));
    }
    const BusyCursor busy;
    const QByteArray pdf = SumsPdf(sumsPage_->Report(), PrintTime());
    if (pdf.isEmpty()) throw kkm::KkmError(kkm::ToCp1251(tr("The PDF could not be made")));
    const std::string_view bytes(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    kkm::WriteOutputFile(QDir::toNativeSeparators(*chosen), std::span(&bytes, 1), kkm::OutputBytes::File);
}

// ---- Summary --------------------------------------------------------------

void TForm1::Button4Click() {
    const kkm::TextLines& report = report_->Lines();
    summary_->Rebuild([&](kkm::TextLines& summary) { kkm::NameMonths(report, summary); });
}

void TForm1::Button5Click() {
    // The rows go into the scratch area RichEdit5 first, then into
    // RichEdit4: an area that cannot take a row stops the handler there.
    kkm::TextLines rows = kkm::LayOutTwoColumns(summary_->Lines());
    scratch_->Set(rows);
    summary_->Set(std::move(rows));
}
