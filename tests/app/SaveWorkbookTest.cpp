// The window's "Сохранить в Excel…" button, driven offscreen with the
// dialogs answered by a fake: when it may be used, what it writes, and how
// a write that fails ends.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <malloc.h>
#include <sys/resource.h>
#endif

#include "Cp1251Codec.h"
#include "FakeDialogs.h"
#include "SystemText.h"
#include "TestText.h"
#include "Unit1.h"

namespace {

// A fixed creation time: the window's workbook and kkm-report's are then
// the same bytes.
const QByteArray CreatedAt = QByteArrayLiteral("1199145600");

class SaveWorkbookTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        qputenv("SOURCE_DATE_EPOCH", CreatedAt);
        auto fake = std::make_unique<FakeDialogs>();
        dialogs_ = fake.get();
        form_ = std::make_unique<TForm1>(std::move(fake));
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void TearDown() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    QPushButton* Button(const char* name) const {
        auto* button = form_->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    QPushButton* Save() const { return Button("SaveXlsxButton"); }

    void Click(const char* name) const {
        QPushButton* button = Button(name);
        auto* pages = form_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(button)) pages->setCurrentIndex(i);
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Open(const QString& path) const {
        dialogs_->fileAnswers.push_back(path);
        Click("Button2");
    }
    QString WriteReport(const QString& name, const QString& text) const {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = kkm::ToCp1251(text);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    static QByteArray ReadBytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    // kkm-report's workbook of the same source.
    static QByteArray CommandLineWorkbook(const QString& source) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QString::fromLatin1(CreatedAt));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KKM_REPORT_BIN), {QStringLiteral("--view"), QStringLiteral("xlsx"), source});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            ADD_FAILURE() << "kkm-report: " << process.readAllStandardError().toStdString();
            return {};
        }
        return process.readAllStandardOutput();
    }

    QTemporaryDir folder_;
    FakeDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

const QString Sample = QStringLiteral(KKM_EXAMPLES_DIR "/sample-report.txt");

TEST_F(SaveWorkbookTest, UsableOnlyAfterAFullReportThatCompleted) {
    EXPECT_FALSE(Save()->isEnabled());
    EXPECT_EQ(Save()->text(), QStringLiteral("Сохранить в Excel…"));
    Click("SaveXlsxButton");  // disabled: no dialog
    EXPECT_TRUE(dialogs_->saveDialogStarts.empty());

    Open(Sample);
    EXPECT_FALSE(Save()->isEnabled());  // a source alone is no report
    Click("Button3");
    EXPECT_TRUE(Save()->isEnabled());

    // A run that stops with an error leaves nothing to save.
    Open(WriteReport(QStringLiteral("bad.txt"),
                     QStringLiteral("Итог продаж: 10\nДата: 30.01.2008\nИтог продаж: 20\nДата: 01.AB.2008\n")));
    Click("Button3");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_FALSE(Save()->isEnabled());
    Click("SaveXlsxButton");
    EXPECT_TRUE(dialogs_->saveDialogStarts.empty());

    // The next run that completes enables it again.
    Open(Sample);
    Click("Button3");
    EXPECT_TRUE(Save()->isEnabled());
}

TEST_F(SaveWorkbookTest, WritesTheWorkbookOfKkmReportWhereTheUserSays) {
    // A source in a folder named in Cyrillic.
    const QString sources = folder_.filePath(QStringLiteral("Отчёты"));
    ASSERT_TRUE(QDir().mkdir(sources));
    const QString source = sources + QStringLiteral("/Касса за зиму.txt");
    ASSERT_TRUE(QFile::copy(Sample, source));
    Open(source);
    Click("Button3");

    // Cancelled: nothing is written.
    Click("SaveXlsxButton");
    ASSERT_EQ(dialogs_->saveDialogStarts.size(), 1u);
    EXPECT_EQ(dialogs_->saveDialogStarts[0], sources + QStringLiteral("/Касса за зиму.xlsx"));
    EXPECT_EQ(QDir(sources).entryList(QDir::Files), QStringList{QStringLiteral("Касса за зиму.txt")});

    const QString saves = folder_.filePath(QStringLiteral("Книги"));
    ASSERT_TRUE(QDir().mkdir(saves));
    const QString target = saves + QStringLiteral("/Зима 2008.xlsx");
    dialogs_->saveAnswers.push_back(target);
    Click("SaveXlsxButton");
    EXPECT_TRUE(dialogs_->errors.empty());
    const QByteArray written = ReadBytes(target);
    EXPECT_TRUE(written.startsWith(QByteArrayLiteral("PK\x03\x04")));
    // The workbook names the source file: kkm-report's of the same file.
    EXPECT_EQ(written, CommandLineWorkbook(source));
    EXPECT_EQ(QDir(saves).entryList(QDir::Files), QStringList{QStringLiteral("Зима 2008.xlsx")});

    // The next save proposes the source's name in the folder saved to last.
    Click("SaveXlsxButton");
    ASSERT_EQ(dialogs_->saveDialogStarts.size(), 3u);
    EXPECT_EQ(dialogs_->saveDialogStarts[2], saves + QStringLiteral("/Касса за зиму.xlsx"));
}

TEST_F(SaveWorkbookTest, FollowsTheSourceOnShow) {
    const QString january = WriteReport(QStringLiteral("january.txt"),
                                        QStringLiteral("Итог продаж: 10\nИтог возвратов: 1\nДата: 30.01.2008\n"));
    const QString february = WriteReport(QStringLiteral("february.txt"),
                                         QStringLiteral("Итог продаж: 20\nИтог возвратов: 2\nДата: 03.02.2008\n"));
    Open(january);
    Click("Button3");
    ASSERT_TRUE(Save()->isEnabled());

    // Another source on show: the report of the first is not saved under
    // its name.
    Open(february);
    EXPECT_FALSE(Save()->isEnabled());
    Click("Button3");
    ASSERT_TRUE(Save()->isEnabled());
    Click("SaveXlsxButton");
    ASSERT_EQ(dialogs_->saveDialogStarts.size(), 1u);
    EXPECT_EQ(dialogs_->saveDialogStarts.back(), folder_.filePath(QStringLiteral("february.xlsx")));

    // A load that fails leaves the source on show, but the button waits
    // for a run; the name proposed is still that of the source on show,
    // though the file field names the one that failed.
    Open(folder_.filePath(QStringLiteral("missing.txt")));
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_FALSE(Save()->isEnabled());
    EXPECT_TRUE(form_->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text().endsWith(QStringLiteral("missing.txt")));
    Click("Button3");
    ASSERT_TRUE(Save()->isEnabled());
    Click("SaveXlsxButton");
    ASSERT_EQ(dialogs_->saveDialogStarts.size(), 2u);
    EXPECT_EQ(dialogs_->saveDialogStarts.back(), folder_.filePath(QStringLiteral("february.xlsx")));
}

// The busy cursor is on while a file loads and a report runs, and off
// again before any box, whether the work completed or failed.
TEST_F(SaveWorkbookTest, BusyWhileWorkingOnlyThen) {
    QList<bool> busyAtChange;
    for (const char* area : {"RichEdit2", "RichEdit3"}) {
        QObject::connect(form_->findChild<QPlainTextEdit*>(QString::fromLatin1(area)), &QPlainTextEdit::textChanged,
                         [&busyAtChange] { busyAtChange.append(QGuiApplication::overrideCursor() != nullptr); });
    }
    Open(Sample);
    Click("Button3");
    ASSERT_FALSE(busyAtChange.isEmpty());
    EXPECT_FALSE(busyAtChange.contains(false));
    dialogs_->saveAnswers.push_back(folder_.filePath(QStringLiteral("book.xlsx")));
    Click("SaveXlsxButton");
    Open(folder_.filePath(QStringLiteral("missing.txt")));  // fails
    Open(WriteReport(QStringLiteral("bad.txt"), QStringLiteral("Итог продаж: 10\nДата: 01.AB.2008\n")));
    Click("Button3");  // stops with an error
    dialogs_->saveAnswers.push_back(folder_.filePath(QStringLiteral("no such folder/book.xlsx")));
    Open(Sample);
    Click("Button3");
    Click("SaveXlsxButton");  // fails

    EXPECT_EQ(dialogs_->infos.size(), 2u);
    EXPECT_EQ(dialogs_->errors.size(), 3u);
    EXPECT_EQ(dialogs_->shownBusy, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SaveWorkbookTest, AWriteThatFailsShowsTheErrorAndKeepsTheTarget) {
    Open(Sample);
    Click("Button3");
    ASSERT_TRUE(Save()->isEnabled());

    const QString folder = folder_.filePath(QStringLiteral("a folder.xlsx"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = folder_.filePath(QStringLiteral("no such folder/book.xlsx"));
    for (const QString& target : {folder, missing}) {
        dialogs_->errors.clear();
        dialogs_->saveAnswers.push_back(target);
        Click("SaveXlsxButton");
        ASSERT_EQ(dialogs_->errors.size(), 1u) << target.toStdString();
        EXPECT_TRUE(dialogs_->errors[0].text.startsWith(
            QStringLiteral("Cannot write file \"%1\". ").arg(QDir::toNativeSeparators(target))))
            << dialogs_->errors[0].text.toStdString();
        EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(QStringLiteral("no such folder"))));
    // The window goes on: the button still saves.
    EXPECT_TRUE(Save()->isEnabled());
}


// Saved onto the report's own source, by its name or a link to it, or onto
// a file the user may not write (mode 0444, after the dialog's "Replace?"):
// refused with the reason, and the file kept as it was.
TEST_F(SaveWorkbookTest, NeverReplacesTheSourceNorAFileTheUserMayNotWrite) {
    const QString source = folder_.filePath(QStringLiteral("Касса.txt"));
    ASSERT_TRUE(QFile::copy(Sample, source));
    const QByteArray report = ReadBytes(source);
    Open(source);
    Click("Button3");
    ASSERT_TRUE(Save()->isEnabled());

    QStringList targets{source};
#ifndef _WIN32
    // (Windows' QFile::link makes a shortcut, a file of its own.)
    const QString link = folder_.filePath(QStringLiteral("latest.txt"));
    if (QFile::link(source, link)) targets << link;
#endif
    for (const QString& target : targets) {
        dialogs_->errors.clear();
        dialogs_->saveAnswers.push_back(target);
        Click("SaveXlsxButton");
        ASSERT_EQ(dialogs_->errors.size(), 1u) << target.toStdString();
        EXPECT_EQ(dialogs_->errors[0].text,
                  QStringLiteral("\"%1\" is the report's source: a source is never replaced by the workbook.")
                      .arg(QDir::toNativeSeparators(target)));
        EXPECT_EQ(ReadBytes(source), report);
    }

    const QString readOnly = folder_.filePath(QStringLiteral("Книга.xlsx"));
    {
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the book she keeps");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    dialogs_->errors.clear();
    dialogs_->saveAnswers.push_back(readOnly);
#ifndef _WIN32
    // Root may write any file: the save is made as an unprivileged user,
    // who owns the file and may write its folder.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(readOnly.toLocal8Bit().constData(), 65534, 65534), 0);
        ASSERT_EQ(chmod(folder_.path().toLocal8Bit().constData(), 0777), 0);
        ASSERT_EQ(seteuid(65534), 0);
    }
#endif
    Click("SaveXlsxButton");
#ifndef _WIN32
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
#endif
    const QString reason = kkm::test::AccessDeniedReason() + u'.';
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text,
              QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(readOnly), reason));
    EXPECT_EQ(ReadBytes(readOnly), QByteArrayLiteral("the book she keeps"));
    QStringList names{QStringLiteral("Касса.txt"), QStringLiteral("Книга.xlsx")};
    if (targets.size() > 1) names << QStringLiteral("latest.txt");
    names.sort();
    QStringList left = QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, names) << "a temporary file is left";
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

#ifdef Q_OS_LINUX
namespace {

// The address space the process holds now, in bytes (VmSize).
rlim_t AddressSpaceInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').front().toULongLong() * 1024;
    }
    return 0;
}

// The rows of the window under a memory limit run in a copy of this test
// program started for them (an offscreen window of its own), which sets the
// limit once its window holds the report: what the window asks for after
// that must fit in what is left.
constexpr char LimitedRow[] = "KKM_WINDOW_MEMORY_ROW";

}  // namespace

// Run by MemoryRunOutLeavesTheWindow in a child only.
TEST_F(SaveWorkbookTest, MemoryRowInAChild) {
    const QByteArray row = qgetenv(LimitedRow);
    if (row.isEmpty()) GTEST_SKIP() << "a row of MemoryRunOutLeavesTheWindow, run by it in a child";
    const QString temporary = folder_.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const QString book = folder_.filePath(QStringLiteral("book.xlsx"));
    const QByteArray old = QByteArrayLiteral("the workbook she keeps");
    {
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    constexpr int Records = 30000;
    QString text;
    for (int record = 0; record < Records; ++record) {
        text += QStringLiteral("Итог продаж: 1\nИтог возвратов продаж: 0\nДата: %1.%2.2008\n")
                    .arg(1 + record % 28, 2, 10, QLatin1Char('0'))
                    .arg(1 + (record / 28) % 12, 2, 10, QLatin1Char('0'));
    }
    const QString source = WriteReport(QStringLiteral("records.txt"), text);
    Open(source);
    ASSERT_TRUE(dialogs_->errors.empty());
    Click("Button3");
    ASSERT_TRUE(Save()->isEnabled());
    const auto* shown = form_->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit3"));
    const QString shownBefore = shown->toPlainText();

    // Qt paints large areas with a pool of threads, started as it needs
    // them: under the limit a new thread cannot be made, and the paint
    // would wait for it for ever. The window is hidden while the limit
    // holds, so that what is tested is the save, not the painting.
    form_->hide();
    QCoreApplication::processEvents();
    // What the window may still take: 8 MiB, far less than the workbook of
    // its records needs. The allocator gives what it frees back to the
    // system (as MemoryRunOutLeavesTheWindow starts this program), so the
    // address space held is what is in use.
    malloc_trim(0);
    const rlimit limit{AddressSpaceInUse() + (8u << 20), RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    dialogs_->saveAnswers.push_back(book);
    Click("SaveXlsxButton");
    ASSERT_EQ(dialogs_->errors.size(), 1u);
    EXPECT_EQ(dialogs_->errors[0].text,
              QStringLiteral("not enough memory to make the workbook (%1 records)").arg(Records));
    EXPECT_EQ(dialogs_->errors[0].caption, form_->ApplicationTitle());
    EXPECT_EQ(ReadBytes(book), old);
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // The window goes on with what it showed, and may save again.
    EXPECT_EQ(shown->toPlainText(), shownBefore);
    EXPECT_TRUE(Save()->isEnabled());
}

// The window's save when memory runs out: the window stays, with what it
// shows, its box says so in words, the old file is kept and nothing is
// left. The row is MemoryRowInAChild in a copy of this program.
TEST(WindowMemory, AWorkbookBeyondTheMemoryLeftLeavesTheWindow) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit (its shadow memory)";
#else
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(LimitedRow), QStringLiteral("save"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Large blocks mapped apart and unmapped when freed, the heap's free top
    // given back, one arena: no free memory is held out of the address
    // space's count.
    environment.insert(QStringLiteral("MALLOC_MMAP_THRESHOLD_"), QStringLiteral("65536"));
    environment.insert(QStringLiteral("MALLOC_TRIM_THRESHOLD_"), QStringLiteral("65536"));
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SaveWorkbookTest.MemoryRowInAChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
#endif
}
#endif
