// Peak memory of the window holding the largest report, and of bare Qt
// editors holding the same texts. Each mode runs in a process of its own;
// bench/run.sh compares the two peaks (ru_maxrss, as /usr/bin/time -v shows).
//
//     kkm_window_memory window FILE DIR   opens FILE, runs the full report;
//                                         then writes the texts of the source
//                                         and report areas to DIR
//     kkm_window_memory bare DIR          two bare editors take those texts
//     kkm_window_memory again FILE DIR    opens FILE, runs the full report,
//                                         "Краткий по месяцам", saves the
//                                         workbook into DIR and runs again
//
// "again" prints the peak after the first run and after the second: a
// second run should cost next to nothing more, since what the first one
// left is given up before the second builds its own.
//
// Both print their peak resident set size in KiB. The texts are written
// only after the window's peak is taken, and the bare editors read them as
// lean as Qt allows (the file's bytes are freed before the editor builds its
// document), so the bare figure is a fair floor.
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringConverter>
#include <QTabWidget>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <optional>

#include "Unit1.h"
#include "UserDialogs.h"

namespace {

class BenchDialogs final : public TUserDialogs {
public:
    QString file;
    bool failed = false;
    QString saveAs;
    std::optional<QString> ChooseFile(QWidget*, const QString&) override { return file; }
    std::optional<QString> ChooseSaveFile(QWidget*, const QString&) override { return saveAs; }
    void ShowInfo(QWidget*, const QString&, const QString&) override {}
    void ShowError(QWidget*, const QString& text, const QString&) override {
        std::fprintf(stderr, "kkm_window_memory: %s\n", qPrintable(text));
        failed = true;
    }
};

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// With KKM_MEMORY_TRACE set, the peak so far after each step, on stderr.
void Trace(const char* step) {
    if (qEnvironmentVariableIsSet("KKM_MEMORY_TRACE")) {
        std::fprintf(stderr, "%-28s peak %ld KiB\n", step, PeakKiB());
    }
}

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
}

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    bytes = QByteArray();
    return text;
}

int Window(const QString& path, const QString& dir) {
    auto dialogs = std::make_unique<BenchDialogs>();
    BenchDialogs& answers = *dialogs;
    answers.file = path;
    TForm1 form(std::move(dialogs));
    form.show();
    QApplication::processEvents();
    Trace("window shown");

    // As a user does it: open on the first page, report on the third.
    form.Button2Click();
    QApplication::processEvents();
    Trace("source opened");
    if (auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))) {
        pages->setCurrentIndex(2);
    }
    form.Button3Click();
    QApplication::processEvents();
    Trace("full report");
    if (answers.failed) return 1;
    std::printf("%ld\n", PeakKiB());
    std::fflush(stdout);

    auto* source = form.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit2"));
    auto* report = form.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit3"));
    if (source == nullptr || report == nullptr) return 1;
    return WriteText(dir + QStringLiteral("/source.txt"), source->toPlainText()) &&
                   WriteText(dir + QStringLiteral("/report.txt"), report->toPlainText())
               ? 0
               : 1;
}

int Again(const QString& path, const QString& dir) {
    auto dialogs = std::make_unique<BenchDialogs>();
    BenchDialogs& answers = *dialogs;
    answers.file = path;
    answers.saveAs = dir + QStringLiteral("/report.xlsx");
    TForm1 form(std::move(dialogs));
    form.show();
    QApplication::processEvents();
    form.Button2Click();
    if (auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))) pages->setCurrentIndex(2);
    form.Button3Click();
    QApplication::processEvents();
    const long first = PeakKiB();
    Trace("full report");
    form.Button1Click();
    QApplication::processEvents();
    Trace("brief");
    form.SaveXlsxButtonClick();
    QApplication::processEvents();
    Trace("saved");
    form.Button3Click();
    QApplication::processEvents();
    Trace("full report again");
    if (answers.failed) return 1;
    std::printf("%ld %ld\n", first, PeakKiB());
    return 0;
}

int Bare(const QString& dir) {
    QWidget window;
    window.resize(800, 480);
    auto* source = new QPlainTextEdit(&window);
    auto* report = new QPlainTextEdit(&window);
    source->setGeometry(0, 0, 400, 420);
    report->setGeometry(400, 0, 400, 420);
    // As in the window after the full report: the report on show, the
    // source on a page behind it.
    source->hide();
    window.show();
    QApplication::processEvents();
    Trace("editors shown");

    for (auto [editor, name] : {std::pair{source, "source.txt"}, std::pair{report, "report.txt"}}) {
        QString text = ReadText(dir + QLatin1Char('/') + QLatin1String(name));
        if (text.isEmpty()) return 1;
        editor->setPlainText(text);
        text = QString();
        QApplication::processEvents();
        Trace(name);
    }
    std::printf("%ld\n", PeakKiB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("window")) return Window(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("bare")) return Bare(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("again")) return Again(args[2], args[3]);
    std::fprintf(stderr, "usage: kkm_window_memory window FILE DIR | bare DIR | again FILE DIR\n");
    return 2;
}
