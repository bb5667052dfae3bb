// Several report files in the window at once: chosen together in the open
// dialog, dropped onto the window or one of its text areas (files or a
// folder), or named on the command line. They load file after file, in
// name order, all or none; Edit1 names them, and the run and the workbook
// take them as kkm-report takes the same files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>
#include <memory>

#include "Cp1251Codec.h"
#include "FakeDialogs.h"
#include "SourceDrop.h"
#include "SourceFiles.h"
#include "TextArea.h"
#include "Translations.h"
#include "Unit1.h"

namespace {

// A fixed creation time: the window's workbook and kkm-report's are then
// the same bytes.
const QByteArray CreatedAt = QByteArrayLiteral("1199145600");

// One month's record: its sales, its returns and its date line.
QString Month(int month, int sales) {
    return QStringLiteral("Итог продаж: %1\nИтог возвратов продаж: 1\nДата: 15.%2.2023\n")
        .arg(sales)
        .arg(month, 2, 10, QLatin1Char('0'));
}

class SeveralFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        qputenv("SOURCE_DATE_EPOCH", CreatedAt);
        auto fake = std::make_unique<FakeDialogs>();
        dialogs_ = fake.get();
        form_ = std::make_unique<TForm1>(std::move(fake));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    template <typename Widget>
    Widget* Get(const char* name) const {
        auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit1() const { return Get<QLineEdit>("Edit1"); }
    void Click(const char* name) const {
        auto* button = Get<QPushButton>(name);
        auto* pages = Get<QTabWidget>("PageControl1");
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(button)) pages->setCurrentIndex(i);
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList Lines(const char* area) const {
        const kkm::TextLines read = kkm::LinesOf(*Get<QPlainTextEdit>(area));
        QStringList lines;
        for (const std::string& line : read.Items()) lines << kkm::FromCp1251(line);
        return lines;
    }

    QString Folder(const QString& name) const {
        const QString path = root_.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    static QString Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }
    static QString WriteCp1251(const QString& path, const QString& text) {
        return Write(path, QByteArray::fromStdString(kkm::ToCp1251(text)));
    }

    // The folder of a register's year as she keeps it: "отчет 1.2023.txt"
    // to "отчет 12.2023.txt", month m with sales m * 100, each file in an
    // encoding of its own; the first ends without a line break.
    QString WriteYear() const {
        const QString folder = Folder(QStringLiteral("ККМ 2023"));
        for (int month = 1; month <= 12; ++month) {
            const QString path = folder + QStringLiteral("/отчет %1.2023.txt").arg(month);
            QString text = Month(month, month * 100);
            if (month == 1) text.chop(1);
            if (month % 3 == 2) {
                Write(path, "\xEF\xBB\xBF" + text.toUtf8());  // an editor's UTF-8 with its mark
            } else if (month % 3 == 0) {
                Write(path, text.toUtf8());  // UTF-8 without one
            } else {
                WriteCp1251(path, text);
            }
        }
        return folder;
    }
    static QStringList YearFiles(const QString& folder) {
        QStringList files;
        for (int month = 1; month <= 12; ++month) files << folder + QStringLiteral("/отчет %1.2023.txt").arg(month);
        return files;
    }
    // What RichEdit2 holds for the year: its months one after the other.
    static QStringList YearLines() {
        QStringList lines;
        for (int month = 1; month <= 12; ++month) lines << Month(month, month * 100).split(u'\n', Qt::SkipEmptyParts);
        return lines;
    }

    // A drop of `data` onto `target`, as the desktop sends it: the drag
    // enters, moves and drops. Whether the target took the drag.
    static bool Drop(QWidget* target, QMimeData* data) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // The files open once the drop is over.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    static bool DropFiles(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        return Drop(target, &data);
    }

    // kkm-report's workbook of the same files.
    static QByteArray CommandLineWorkbook(const QStringList& sources) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(CreatedAt));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KKM_REPORT_BIN),
                      QStringList{QStringLiteral("--view"), QStringLiteral("xlsx")} + sources);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            ADD_FAILURE() << "kkm-report: " << process.readAllStandardError().toStdString();
            return {};
        }
        return process.readAllStandardOutput();
    }
    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    // The check page's rows, a column's texts each: "PLACE | AS WRITTEN |
    // TAKEN AS | WHY".
    std::vector<std::string> CheckRows() const {
        const QAbstractItemModel& model = *Get<QTableView>("CheckList")->model();
        std::vector<std::string> rows;
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
            rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
        }
        return rows;
    }
    std::string CheckHeader() const {
        return Get<QTableView>("CheckList")->model()->headerData(0, Qt::Horizontal).toString().toStdString();
    }
    // Enter on row `row` of the check page, as she activates a finding.
    void ActivateFinding(int row) const {
        auto* pages = Get<QTabWidget>("PageControl1");
        pages->setCurrentWidget(form_->findChild<QWidget*>(QStringLiteral("TabSheet5")));
        auto* list = Get<QTableView>("CheckList");
        list->setFocus();
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }
    QPlainTextEdit* RichEdit2() const { return Get<QPlainTextEdit>("RichEdit2"); }
    std::string CurrentPage() const {
        return Get<QTabWidget>("PageControl1")->currentWidget()->objectName().toStdString();
    }
    std::string Selected() const { return RichEdit2()->textCursor().selectedText().toStdString(); }
    // Opens `paths` as if chosen together in the open dialog.
    void Choose(const QStringList& paths) {
        dialogs_->severalAnswers.push_back(paths);
        Click("Button2");
    }

    QTemporaryDir root_;
    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

TEST_F(SeveralFilesTest, SeveralFilesChosenOpenFileAfterFileInNameOrderAndSaveAsKkmReportReadsThem) {
    const QString folder = WriteYear();
    // Chosen in the dialog in any order: they open in the order of their
    // names, "2" before "10".
    QStringList chosen = YearFiles(folder);
    std::reverse(chosen.begin(), chosen.end());
    dialogs_->severalAnswers.push_back(chosen);
    Click("Button2");

    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    EXPECT_EQ(Lines("RichEdit2"), YearLines());  // the first file's end ended its line
    EXPECT_EQ(Edit1()->text(), QStringLiteral("“ККМ 2023” — 12 files"));
    QStringList shown;
    for (const QString& file : YearFiles(folder)) shown << QDir::toNativeSeparators(file);
    EXPECT_EQ(Edit1()->toolTip(), shown.join(u'\n'));
    // Where each file's lines stand.
    ASSERT_EQ(form_->SourceFiles().size(), 12u);
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(form_->SourceFiles()[k].Path, YearFiles(folder)[static_cast<qsizetype>(k)]);
        EXPECT_EQ(form_->SourceFiles()[k].FirstLine, 3 * k);
        EXPECT_EQ(form_->SourceFiles()[k].LineCount, 3u);
    }
    EXPECT_FALSE(form_->SourceEdited());
    // The next dialog starts at the first of them.
    Click("Button2");
    EXPECT_EQ(dialogs_->fileDialogStarts.back(), YearFiles(folder).front());

    Click("Button3");
    EXPECT_EQ(Get<QLineEdit>("Edit2")->text(), QStringLiteral("7800.00"));  // 100 + 200 + ... + 1200
    EXPECT_EQ(Get<QLineEdit>("Edit3")->text(), QStringLiteral("12.00"));

    // The save proposes the folder's name; the workbook is kkm-report's of
    // the same files, every file in its properties and beside its records.
    const QString target = root_.filePath(QStringLiteral("год.xlsx"));
    dialogs_->saveAnswers.push_back(target);
    Click("SaveXlsxButton");
    ASSERT_EQ(dialogs_->saveDialogStarts.size(), 1u);
    EXPECT_EQ(dialogs_->saveDialogStarts[0], folder + QStringLiteral("/ККМ 2023.xlsx"));
    EXPECT_TRUE(dialogs_->errors.empty());
    EXPECT_EQ(ReadBytes(target), CommandLineWorkbook(YearFiles(folder)));

    // One file chosen alone is as it always was: its path in Edit1.
    dialogs_->severalAnswers.push_back(QStringList{YearFiles(folder)[4]});
    Click("Button2");
    EXPECT_EQ(Edit1()->text(), QDir::toNativeSeparators(YearFiles(folder)[4]));
    EXPECT_EQ(Edit1()->toolTip(), QString());
    EXPECT_EQ(Lines("RichEdit2"), Month(5, 500).split(u'\n', Qt::SkipEmptyParts));
}

TEST_F(SeveralFilesTest, SeveralFilesAreAllOrNothingAndTheErrorNamesTheFile) {
    const QString folder = Folder(QStringLiteral("год"));
    const QString good1 = WriteCp1251(folder + QStringLiteral("/1.txt"), Month(1, 100));
    const QString good2 = WriteCp1251(folder + QStringLiteral("/3.txt"), Month(3, 300));
    const QString missing = folder + QStringLiteral("/2.txt");
    const QString tooLong = Write(folder + QStringLiteral("/2 long.txt"),
                                  "a\r\n" + QByteArray(static_cast<int>(kkm::AreaLineCapacity) + 1, '7') + "\r\n");
    // A UTF-8 mark, then bytes that are no UTF-8 on the second line.
    const QString undecodable = Write(folder + QStringLiteral("/2 bad.txt"), "\xEF\xBB\xBFok\r\n\xFF\xFE\r\n");
    const QString subfolder = Folder(QStringLiteral("год/2 folder.txt"));
    struct Case {
        const char* name;
        QString bad;
        QString error;  // the start of the error box's text
    };
    const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
    const std::vector<Case> cases = {
        {"cannot be opened", missing, QStringLiteral("Cannot open file \"%1\". ").arg(shown(missing))},
        {"a folder chosen as a file", subfolder, QStringLiteral("Cannot open file \"%1\". ").arg(shown(subfolder))},
        {"a line too long", tooLong, shown(tooLong) + QStringLiteral(": Failed to Load Stream.")},
        {"cannot be decoded", undecodable, shown(undecodable) + QStringLiteral(":2: ")},
    };

    // What is on show before: a file loaded and run, its report saveable.
    const QString kept = WriteCp1251(root_.filePath(QStringLiteral("kept.txt")), Month(7, 70));
    dialogs_->fileAnswers.push_back(kept);
    Click("Button2");
    Click("Button3");
    const QStringList keptLines = Lines("RichEdit2");
    const QStringList keptReport = Lines("RichEdit3");
    ASSERT_TRUE(Get<QPushButton>("SaveXlsxButton")->isEnabled());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_->errors.clear();
        dialogs_->severalAnswers.push_back(QStringList{good1, c.bad, good2});
        Click("Button2");
        ASSERT_EQ(dialogs_->errors.size(), 1u);
        EXPECT_TRUE(dialogs_->errors[0].text.startsWith(c.error)) << dialogs_->errors[0].text.toStdString();
        EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
        // Nothing on show changed.
        EXPECT_EQ(Edit1()->text(), shown(kept));
        EXPECT_EQ(Lines("RichEdit2"), keptLines);
        EXPECT_EQ(Lines("RichEdit3"), keptReport);
        EXPECT_TRUE(Get<QPushButton>("SaveXlsxButton")->isEnabled());
        ASSERT_EQ(form_->SourceFiles().size(), 1u);
        EXPECT_EQ(form_->SourceFiles()[0].Path, kept);
    }
}

TEST_F(SeveralFilesTest, ADroppedFolderOpensItsTxtFilesInNameOrderOnTheWindowAndOnATextArea) {
    const QString folder = Folder(QStringLiteral("Касса"));
    WriteCp1251(folder + QStringLiteral("/март 10.TXT"), QStringLiteral("ten\n"));
    WriteCp1251(folder + QStringLiteral("/Март 9.txt"), QStringLiteral("nine\n"));
    WriteCp1251(folder + QStringLiteral("/март 11.Txt"), QStringLiteral("eleven\n"));
    // Neither other files, nor hidden ones, nor those in its subfolders.
    WriteCp1251(folder + QStringLiteral("/notes.doc"), QStringLiteral("doc\n"));
    WriteCp1251(folder + QStringLiteral("/.hidden.txt"), QStringLiteral("hidden\n"));
    WriteCp1251(Folder(QStringLiteral("Касса/старое")) + QStringLiteral("/old.txt"), QStringLiteral("old\n"));
    const QStringList wanted = {QStringLiteral("nine"), QStringLiteral("ten"), QStringLiteral("eleven")};

    // Onto the window itself (a spot no control takes drops on).
    EXPECT_TRUE(DropFiles(form_.get(), {folder}));
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    EXPECT_EQ(Lines("RichEdit2"), wanted);
    EXPECT_EQ(Edit1()->text(), QStringLiteral("“Касса” — 3 files"));

    // Onto the period list on the first page, a text area that takes
    // dropped text: the folder opens, the area keeps its text.
    Get<QPlainTextEdit>("RichEdit2")->setPlainText(QStringLiteral("replaced"));
    auto* list = Get<QPlainTextEdit>("RichEdit1");
    list->setPlainText(QStringLiteral("period"));
    EXPECT_TRUE(DropFiles(list->viewport(), {folder}));
    EXPECT_EQ(Lines("RichEdit2"), wanted);
    EXPECT_EQ(Lines("RichEdit1"), QStringList{QStringLiteral("period")});

    // A folder without a report file: the error names it, nothing changes.
    const QString empty = Folder(QStringLiteral("пусто"));
    WriteCp1251(empty + QStringLiteral("/notes.doc"), QStringLiteral("doc\n"));
    EXPECT_TRUE(DropFiles(form_.get(), {empty}));
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text,
              QStringLiteral("No report files (*.txt) in folder \"%1\"").arg(QDir::toNativeSeparators(empty)));
    EXPECT_EQ(Lines("RichEdit2"), wanted);
}

TEST_F(SeveralFilesTest, DroppedFilesOpenAsChosenAndDroppedTextStillEditsTheArea) {
    const QString a = WriteCp1251(root_.filePath(QStringLiteral("b 2.txt")), QStringLiteral("two\n"));
    const QString b = WriteCp1251(root_.filePath(QStringLiteral("b 10.txt")), QStringLiteral("ten\n"));
    const QString c = WriteCp1251(root_.filePath(QStringLiteral("a.log")), QStringLiteral("log\n"));

    // Onto the report area on the third page: dropped files are taken by
    // name whatever they are called, in name order.
    auto* report = Get<QPlainTextEdit>("RichEdit3");
    report->setPlainText(QStringLiteral("report"));
    EXPECT_TRUE(DropFiles(report->viewport(), {b, a, c}));
    EXPECT_EQ(Lines("RichEdit2"), (QStringList{QStringLiteral("log"), QStringLiteral("two"), QStringLiteral("ten")}));
    EXPECT_EQ(Lines("RichEdit3"), QStringList{QStringLiteral("report")});
    EXPECT_EQ(form_->SourceFiles().size(), 3u);

    // One file dropped onto the file field: it opens as if chosen, its
    // path in the field (not dropped in as text).
    EXPECT_TRUE(DropFiles(Edit1(), {b}));
    EXPECT_EQ(Edit1()->text(), QDir::toNativeSeparators(b));
    EXPECT_EQ(Lines("RichEdit2"), QStringList{QStringLiteral("ten")});

    // Dropped text still edits the area it is dropped on, and opens nothing.
    QMimeData text;
    text.setText(QStringLiteral("typed"));
    EXPECT_TRUE(Drop(report->viewport(), &text));
    EXPECT_TRUE(report->toPlainText().contains(QStringLiteral("typed"))) << report->toPlainText().toStdString();
    EXPECT_EQ(Lines("RichEdit2"), QStringList{QStringLiteral("ten")});
    // A web address is no file: not taken by the window.
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/report.txt"))});
    EXPECT_TRUE(DroppedFiles(web).isEmpty());
    EXPECT_TRUE(dialogs_->errors.empty());
}

TEST_F(SeveralFilesTest, FilesOnTheCommandLineOpenAtStart) {
    const QString folder = WriteYear();
    const QString single = WriteCp1251(root_.filePath(QStringLiteral("one.txt")), QStringLiteral("one\n"));

    // Files and folders after the program's name, as the desktop's "Open
    // with" gives them.
    const QStringList files = YearFiles(folder);
    form_->OpenSourcesShowingErrors(SourceArguments({QStringLiteral("Project1"), files[11], files[1], files[0]}));
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    QStringList wanted = Month(1, 100).split(u'\n', Qt::SkipEmptyParts) + Month(2, 200).split(u'\n', Qt::SkipEmptyParts) +
                         Month(12, 1200).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(Lines("RichEdit2"), wanted);

    form_->OpenSourcesShowingErrors(SourceArguments({QStringLiteral("Project1"), folder}));
    EXPECT_EQ(Lines("RichEdit2"), YearLines());
    EXPECT_EQ(Edit1()->text(), QStringLiteral("“ККМ 2023” — 12 files"));

    form_->OpenSourcesShowingErrors(SourceArguments({QStringLiteral("Project1"), single}));
    EXPECT_EQ(Edit1()->text(), QDir::toNativeSeparators(single));
    EXPECT_EQ(Lines("RichEdit2"), QStringList{QStringLiteral("one")});

    // A name that is an option to other programs is a file all the same.
    const QString option = QStringLiteral("--help");
    form_->OpenSourcesShowingErrors(SourceArguments({QStringLiteral("Project1"), option}));
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_TRUE(dialogs_->errors[0].text.startsWith(QStringLiteral("Cannot open file \"%1\"")
                                                        .arg(QDir::toNativeSeparators(QDir::current().filePath(option)))))
        << dialogs_->errors[0].text.toStdString();
    // Nothing after the program's name: nothing opens.
    EXPECT_TRUE(SourceArguments({QStringLiteral("Project1")}).isEmpty());
}

TEST_F(SeveralFilesTest, AFileWithoutARecordAmongSeveralIsRefusedAtTheRunByNameAndNothingCanBeSaved) {
    const QString folder = Folder(QStringLiteral("год"));
    const QString january = WriteCp1251(folder + QStringLiteral("/1.txt"), Month(1, 100));
    const QString notes = WriteCp1251(folder + QStringLiteral("/2.txt"), QStringLiteral("заметки\nкасса закрыта\n"));
    const QString march = WriteCp1251(folder + QStringLiteral("/3.txt"), Month(3, 300));
    const QString empty = Write(folder + QStringLiteral("/4.txt"), {});
    const std::string noRecord =
        "no sales total, returns total or date line: nothing of the file is summed (is it a report, in an encoding "
        "that can be read?)";

    // A run of the good files first: its report could be saved.
    Choose({january, march});
    Click("Button3");
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    auto* save = Get<QPushButton>("SaveXlsxButton");
    ASSERT_TRUE(save->isEnabled());

    // Every file without a record is named, one a line, as kkm-report
    // refuses them; no "report made" box, and nothing to save.
    Choose({january, notes, march, empty});
    Click("Button3");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text.toStdString(), "2.txt: " + noRecord + "\n4.txt: " + noRecord);
    EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
    EXPECT_EQ(dialogs_->infos.size(), 1u);  // the first run's alone
    EXPECT_FALSE(save->isEnabled());
    Click("SaveXlsxButton");
    EXPECT_TRUE(dialogs_->saveDialogStarts.empty());
    EXPECT_FALSE(Get<QPushButton>("Button1")->isEnabled());
    // The check page lists them by name, with what was found before.
    EXPECT_EQ(CheckHeader(), "File:line");
    EXPECT_EQ(CheckRows(), (std::vector<std::string>{"2.txt |  | nothing | " + noRecord,
                                                     "4.txt |  | nothing | " + noRecord}));

    // One file alone is read as the window always read one: no refusal,
    // its finding of the file as a whole without a place.
    dialogs_->errors.clear();
    Choose({notes});
    Click("Button3");
    EXPECT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(CheckHeader(), "Line");
    EXPECT_EQ(CheckRows(), std::vector<std::string>{"— |  | nothing | " + noRecord});
}

TEST_F(SeveralFilesTest, ARunErrorInTheSecondFileNamesThatFileAndItsLine) {
    const QString folder = Folder(QStringLiteral("год"));
    const QString january = WriteCp1251(folder + QStringLiteral("/1.txt"), Month(1, 100));
    const QString february =
        WriteCp1251(folder + QStringLiteral("/2.txt"),
                    QStringLiteral("Итог продаж: 20\nИтог возвратов продаж: 2\nДата: 01.AB.2023\nИтог продаж: 30\n"));
    Choose({january, february});
    Click("Button3");

    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text.toStdString(), "2.txt:3: 'AB' is not a valid integer value.");
    EXPECT_TRUE(dialogs_->infos.empty());
    EXPECT_FALSE(Get<QPushButton>("SaveXlsxButton")->isEnabled());
    // Its finding stands at the same place, and leads to that line: the
    // sixth of RichEdit2.
    EXPECT_EQ(CheckRows(), std::vector<std::string>{"2.txt:3 | Дата: 01.AB.2023 | the report stops | the report "
                                                    "stops here: 'AB' is not a valid integer value."});
    ActivateFinding(0);
    EXPECT_EQ(RichEdit2()->textCursor().blockNumber(), 5);
    EXPECT_EQ(Selected(), "Дата: 01.AB.2023");
}

TEST_F(SeveralFilesTest, FindingsOfSeveralFilesNameTheirFileAndLineAndLeadToThatLineInRichEdit2) {
    const QString folder = Folder(QStringLiteral("год"));
    const QString january = WriteCp1251(folder + QStringLiteral("/1.txt"), Month(1, 100));
    // A letter О for a zero on the second line of the second file, and two
    // sales totals before its date; 31 April on the third line of the last
    // (name order: "10" after "2").
    const QString february = WriteCp1251(
        folder + QStringLiteral("/2.txt"),
        QStringLiteral("Итог продаж: 5.00\nИтог продаж: 1О00.00\nИтог возвратов продаж: 0\nДата: 10.02.2023\n"));
    const QString april =
        WriteCp1251(folder + QStringLiteral("/10.txt"),
                    QStringLiteral("Итог продаж: 7.00\nИтог возвратов продаж: 0\nДата: 31.04.2023\n"));
    Choose({april, january, february});
    Click("Button3");
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();

    // Each names its file and its line there, and leads to that line where
    // the file's lines stand in RichEdit2: 1.txt takes lines 1 to 3, 2.txt
    // 4 to 7, 10.txt 8 to 10.
    EXPECT_EQ(CheckHeader(), "File:line");
    const struct {
        std::string place;
        int block;
        std::string text;
    } findings[] = {
        {"2.txt:2", 4, "Итог продаж: 1О00.00"},
        {"2.txt:4", 6, "Дата: 10.02.2023"},
        {"10.txt:3", 9, "Дата: 31.04.2023"},
    };
    const std::vector<std::string> rows = CheckRows();
    ASSERT_EQ(rows.size(), std::size(findings)) << testing::PrintToString(rows);
    for (int row = 0; row < static_cast<int>(std::size(findings)); ++row) {
        const auto& f = findings[row];
        SCOPED_TRACE(f.place);
        EXPECT_TRUE(rows[static_cast<std::size_t>(row)].starts_with(f.place + " | " + f.text + " | "))
            << rows[static_cast<std::size_t>(row)];
        ActivateFinding(row);
        EXPECT_EQ(CurrentPage(), "TabSheet2");
        EXPECT_EQ(RichEdit2()->textCursor().blockNumber(), f.block);
        EXPECT_EQ(Selected(), f.text);
    }
    // No note of one source: the files stand as loaded.
    EXPECT_TRUE(Get<QLabel>("CheckOneSource")->isHidden());
}

TEST_F(SeveralFilesTest, AfterAnEditOfSeveralFilesTheTextIsOneSourceNamedByEdit1) {
    const QString folder = Folder(QStringLiteral("год"));
    const QString january = WriteCp1251(folder + QStringLiteral("/1.txt"), Month(1, 100));
    const QString february =
        WriteCp1251(folder + QStringLiteral("/2.txt"),
                    QStringLiteral("Итог продаж: 1О00.00\nИтог возвратов продаж: 0\nДата: 10.02.2023\n"));
    Choose({january, february});
    ASSERT_EQ(Edit1()->text().toStdString(), "“год” — 2 files");

    // A line typed in at the top: the lines no longer stand where the files
    // put them, and the finding's line is counted in the whole text.
    QTextCursor start(RichEdit2()->document());
    start.insertText(QStringLiteral("касса 1\n"));
    ASSERT_TRUE(form_->SourceEdited());
    Click("Button3");
    ASSERT_TRUE(dialogs_->errors.empty()) << dialogs_->errors[0].text.toStdString();
    EXPECT_EQ(CheckHeader(), "File:line");
    const std::vector<std::string> rows = CheckRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].starts_with("“год” — 2 files:5 | Итог продаж: 1О00.00 | ")) << rows[0];
    auto* note = Get<QLabel>("CheckOneSource");
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text().toStdString(),
              "The text was edited after the files were opened, so it is read as one "
              "source, its lines counted from the first: “год” — 2 files");
    ActivateFinding(0);
    EXPECT_EQ(RichEdit2()->textCursor().blockNumber(), 4);
    EXPECT_EQ(Selected(), "Итог продаж: 1О00.00");

    // A run error is placed the same way.
    QTextCursor end(RichEdit2()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\nДата: 01.AB.2023"));
    Click("Button3");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text.toStdString(), "“год” — 2 files:8: 'AB' is not a valid integer value.");
    EXPECT_FALSE(note->isHidden());

    // Files opened again stand as loaded: the note goes with the run.
    Choose({january, february});
    EXPECT_TRUE(note->isHidden());
    Click("Button3");
    EXPECT_TRUE(note->isHidden());
    ASSERT_FALSE(CheckRows().empty());
    EXPECT_TRUE(CheckRows()[0].starts_with("2.txt:1 | ")) << CheckRows()[0];
}

TEST(SourcesCaption, NamesTheCommonFolderAndTheCountInTheUsersLanguage) {
    struct Case {
        QStringList paths;
        QString folder;
        QString english;
        QString russian;
    };
    // Full paths on this system: "/a/b" here, "C:/a/b" on Windows.
    const QString root = QDir::rootPath();
    const auto at = [&root](const char* path) { return root + QString::fromUtf8(path); };
    const auto many = [&at](const char* folder, int count) {
        QStringList paths;
        for (int i = 1; i <= count; ++i) paths << at(folder) + QStringLiteral("/%1.txt").arg(i);
        return paths;
    };
    const std::vector<Case> cases = {
        {many("home/u/ККМ 2023", 12), at("home/u/ККМ 2023"),
         QStringLiteral("“ККМ 2023” — 12 files"), QStringLiteral("«ККМ 2023» — 12 файлов")},
        {many("a/b", 2), at("a/b"), QStringLiteral("“b” — 2 files"),
         QStringLiteral("«b» — 2 файла")},
        {many("a/b", 21), at("a/b"), QStringLiteral("“b” — 21 files"),
         QStringLiteral("«b» — 21 файл")},
        // The deepest folder above all of them, not one whose name starts
        // theirs.
        {{at("a/bc/1.txt"), at("a/b/2.txt"), at("a/b/x/3.txt")},
         at("a"), QStringLiteral("“a” — 3 files"), QStringLiteral("«a» — 3 файла")},
        {{at("a/b/x/1.txt"), at("a/b/2.txt")}, at("a/b"),
         QStringLiteral("“b” — 2 files"), QStringLiteral("«b» — 2 файла")},
        // No folder of their own in common: the count alone.
        {{at("a/1.txt"), at("b/2.txt"), at("b/3.txt"), at("4.txt"),
          at("c/5.txt")},
         QString(), QStringLiteral("5 files"), QStringLiteral("5 файлов")},
#ifdef Q_OS_WIN
        {{QStringLiteral("C:/a/1.txt"), QStringLiteral("D:/a/2.txt")}, QString(), QStringLiteral("2 files"),
         QStringLiteral("2 файла")},  // on two drives
#endif
    };
    QTranslator* translator = nullptr;
    for (const bool russian : {false, true}) {
        if (russian) {
            translator = kkm::InstallOwnTranslations(kkm::UiLanguage::Russian);
            ASSERT_NE(translator, nullptr);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.english.toStdString());
            EXPECT_EQ(CommonFolder(c.paths), c.folder);
            EXPECT_EQ(SourcesCaption(c.paths), russian ? c.russian : c.english);
        }
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace
