// How long the window's text areas take one long line: the figures behind
// the areas' capacity (AreaLineCapacity in src/app/TextArea.h).
//
//     kkm_window_line_bench [benchmark flags]
//
// An area of a real window, offscreen, with its page on show, takes one line
// of N characters (setPlainText, bypassing the capacity) and is laid out and
// painted; the time is the wait a user would have. An area lays a line out
// whole, breaking it into rows of its width; a line with no blank must be
// broken anywhere, and that costs time growing with the square of its
// length, so the line of digits is the worst case and the register-like
// line (words and blanks) the usual one. RichEdit1 is the narrowest area,
// RichEdit2 takes the loaded file, RichEdit4 the two-column summary.
//
// Then the window itself: opening a file whose one line has the capacity's
// length (taken), and one of 50 MB (refused with "Failed to Load Stream").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TextArea.h"
#include "Unit1.h"
#include "UserDialogs.h"
#include "WindowBench.h"

namespace {

using kkm::bench::BenchDialogs;
using kkm::bench::Seconds;


BenchDialogs* dialogs = nullptr;

// The one window, made at first use; main() closes it while the
// application still exists.
std::unique_ptr<TForm1> form;

TForm1& Form() {
    if (!form) {
        auto answers = std::make_unique<BenchDialogs>();
        dialogs = answers.get();
        form = std::make_unique<TForm1>(std::move(answers));
        form->show();
        QApplication::processEvents();
    }
    return *form;
}

QPlainTextEdit& ShownArea(const char* name) {
    auto* area = Form().findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    auto* pages = Form().findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(area)) pages->setCurrentIndex(i);
    }
    QApplication::processEvents();
    return *area;
}

// "Открыть файл": its click runs the handler under the window's guard.
QPushButton& Open() { return *Form().findChild<QPushButton*>(QStringLiteral("Button2")); }

// A line of `length` characters: digits alone, or words and blanks as a
// register writes them.
QString Line(bool words, qsizetype length) {
    const QString unit = words ? QStringLiteral("Итог продаж: 1234.50 ") : QStringLiteral("1234567890");
    QString line;
    line.reserve(length + unit.size());
    while (line.size() < length) line += unit;
    line.truncate(length);
    return line;
}


const char* const Areas[] = {"RichEdit1", "RichEdit2", "RichEdit4"};

// Arguments: area (0..2), words (0 or 1), length.
void BM_AreaTakesOneLine(benchmark::State& state) {
    const char* name = Areas[state.range(0)];
    const bool words = state.range(1) != 0;
    const QString line = Line(words, state.range(2));
    QPlainTextEdit& area = ShownArea(name);
    for (auto _ : state) {
        area.clear();
        state.SetIterationTime(Seconds([&] { area.setPlainText(line); }));
    }
    area.clear();
    state.SetLabel(std::string(name) + (words ? " words" : " digits"));
}

void AreaArguments(benchmark::internal::Benchmark* b) {
    for (int area = 0; area < 3; ++area) {
        for (int words = 0; words < 2; ++words) {
            for (long length = 8192; length <= 131072; length *= 2) b->Args({area, words, length});
        }
    }
}
BENCHMARK(BM_AreaTakesOneLine)->Apply(AreaArguments)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Opens a file of one line through "Открыть файл". Argument: its length.
void BM_OpenOneLine(benchmark::State& state) {
    const auto length = static_cast<qsizetype>(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("line.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        file.write(Line(false, length).toLatin1());
    }
    ShownArea("RichEdit2").clear();
    dialogs->file = path;
    for (auto _ : state) {
        dialogs->lastError.clear();
        ShownArea("RichEdit2").clear();
        state.SetIterationTime(Seconds([] { Open().click(); }));
    }
    state.SetLabel(dialogs->lastError.isEmpty() ? "taken" : dialogs->lastError.toStdString());
}
BENCHMARK(BM_OpenOneLine)
    ->Arg(static_cast<long>(kkm::AreaLineCapacity))
    ->Arg(50L * 1024 * 1024)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    form.reset();
    return 0;
}
