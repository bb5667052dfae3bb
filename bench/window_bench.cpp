// Speed of the window, offscreen, beside its floor.
//
//     kkm_window_bench [benchmark flags] FILE...
//
// For each source FILE the window opens it and presses the four report
// buttons, each as its own benchmark. Every iteration times the operation
// and then its floor: bare QPlainTextEdits, set up like the window's areas,
// giving up the text the operation reads (toPlainText) and taking the text
// it writes (setPlainText). Both are timed back to back under the same load,
// so the counter "ratio" (operation / floor) is the figure to watch; the
// benchmark's own time is the operation's.
//
// Before each timing every area and editor holds what it holds at that step
// of normal use (an empty source area before the first open, the full
// report before the brief, and so on), and the page with the operation's
// button is the one on show, so the same widgets are visible in both.
// Both timings end after the events the operation left behind (repaints)
// are processed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "UserDialogs.h"
#include "WindowBench.h"

namespace {

using kkm::bench::BenchDialogs;
using kkm::bench::Seconds;



// What produced the text an area holds now.
enum class Step { None, Open, Full, Brief, Names, Columns };

// One window and its bare editors for one source file.
class Session {
public:
    explicit Session(const QString& file) {
        auto dialogs = std::make_unique<BenchDialogs>();
        dialogs_ = dialogs.get();
        dialogs_->file = file;
        form_ = std::make_unique<TForm1>(std::move(dialogs));
        form_->show();
        for (int i = 0; i < 4; ++i) {
            auto editor = std::make_unique<QPlainTextEdit>();
            floor_.push_back(std::move(editor));
        }
        QApplication::processEvents();
    }

    QPlainTextEdit& Area(const char* name) {
        auto* area = form_->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        if (area == nullptr) {
            std::fprintf(stderr, "kkm_window_bench: the window has no %s\n", name);
            std::exit(1);
        }
        return *area;
    }

    void ShowPage(const char* page) {
        auto* pages = form_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        auto* sheet = form_->findChild<QWidget*>(QString::fromLatin1(page));
        if (pages != nullptr && sheet != nullptr) pages->setCurrentWidget(sheet);
        QApplication::processEvents();
    }

    // Bare editor `i`, set up like `area` (size, wrapping, font, undo) and
    // shown exactly when the area is.
    QPlainTextEdit& Floor(int i, QPlainTextEdit& like) {
        QPlainTextEdit& editor = *floor_[static_cast<std::size_t>(i)];
        editor.resize(like.size());
        editor.setLineWrapMode(like.lineWrapMode());
        editor.setWordWrapMode(like.wordWrapMode());
        editor.setFont(like.font());
        editor.setUndoRedoEnabled(like.isUndoRedoEnabled());
        editor.setVisible(like.isVisibleTo(form_.get()) && form_->isVisible());
        return editor;
    }

    // Puts `text` into an area unless it already holds it (the texts are
    // large; comparing them is cheaper than setting them).
    static void Hold(QPlainTextEdit& area, const QString& text) {
        if (area.document()->toPlainText() != text) area.setPlainText(text);
    }

    TForm1& Form() { return *form_; }
    BenchDialogs& Dialogs() { return *dialogs_; }

    // The texts of the steps, taken from the window the first time each
    // operation runs, for the floor.
    QString source;
    QString full;
    QString brief;
    QString named;
    QString rows;

    // Which step wrote the source, report and summary areas last.
    Step lastSource = Step::None;
    Step lastReport = Step::None;
    Step lastSummary = Step::None;

private:
    BenchDialogs* dialogs_ = nullptr;
    std::unique_ptr<TForm1> form_;
    std::vector<std::unique_ptr<QPlainTextEdit>> floor_;
};

std::vector<std::unique_ptr<Session>> sessions;

struct Timing {
    double operation = 0;
    double floor = 0;
};

void Report(benchmark::State& state, const Timing& t, std::size_t lines) {
    state.SetIterationTime(t.operation);
    state.counters["floor_ms"] = t.floor * 1e3;
    state.counters["ratio"] = t.floor > 0 ? t.operation / t.floor : 0;
    state.counters["lines"] = static_cast<double>(lines);
}

bool Failed(benchmark::State& state, Session& s) {
    if (s.Dialogs().lastError.isEmpty()) return false;
    state.SkipWithError(s.Dialogs().lastError.toStdString().c_str());
    return true;
}

// Brings the window to where it stands before `step` in normal use, with
// its own buttons where an earlier step produced an area's text (as a user
// gets there; the window may keep what an operation wrote for the next
// one). Untimed.
void Prepare(Session& s, Step step) {
    const auto press = [&s](Step before) {
        Prepare(s, before);
        switch (before) {
            case Step::Open: s.Form().Button2Click(); s.lastSource = Step::Open; break;
            case Step::Full: s.Form().Button3Click(); s.lastReport = Step::Full; break;
            case Step::Brief: s.Form().Button1Click(); s.lastReport = Step::Brief; break;
            case Step::Names: s.Form().Button4Click(); s.lastSummary = Step::Names; break;
            default: break;
        }
        QApplication::processEvents();
    };
    switch (step) {
        case Step::Open:
            s.Area("RichEdit2").clear();  // a fresh window's empty source area
            s.lastSource = Step::None;
            break;
        case Step::Full:
            if (s.lastSource != Step::Open) press(Step::Open);
            s.Area("RichEdit3").clear();
            s.lastReport = Step::None;
            break;
        case Step::Brief:
            if (s.lastReport != Step::Full) press(Step::Full);
            break;
        case Step::Names:
            if (s.lastReport != Step::Brief) press(Step::Brief);
            s.Area("RichEdit4").setPlainText(QStringLiteral("RichEdit4"));
            s.lastSummary = Step::None;
            break;
        case Step::Columns:
            if (s.lastSummary != Step::Names) press(Step::Names);
            s.Area("RichEdit5").setPlainText(QStringLiteral("RichEdit5"));
            break;
        case Step::None:
            break;
    }
}

// Button2Click: the file into the source area.
Timing Open(Session& s) {
    Prepare(s, Step::Open);
    s.ShowPage("TabSheet1");
    QPlainTextEdit& area = s.Area("RichEdit2");
    Timing t;
    t.operation = Seconds([&] { s.Form().Button2Click(); });
    s.lastSource = Step::Open;
    if (s.source.isEmpty()) s.source = area.toPlainText();

    QPlainTextEdit& bare = s.Floor(0, area);
    bare.clear();
    t.floor = Seconds([&] { bare.setPlainText(s.source); });
    return t;
}

// Button3Click: the full report from the source area into the report area.
Timing Full(Session& s) {
    Prepare(s, Step::Full);
    s.ShowPage("TabSheet3");
    QPlainTextEdit& sourceArea = s.Area("RichEdit2");
    QPlainTextEdit& area = s.Area("RichEdit3");
    Timing t;
    t.operation = Seconds([&] { s.Form().Button3Click(); });
    s.lastReport = Step::Full;
    if (s.full.isEmpty()) s.full = area.toPlainText();

    QPlainTextEdit& bareSource = s.Floor(0, sourceArea);
    QPlainTextEdit& bare = s.Floor(1, area);
    Session::Hold(bareSource, s.source);
    bare.clear();
    t.floor = Seconds([&] {
        const QString read = bareSource.toPlainText();
        bare.setPlainText(s.full);
    });
    return t;
}

// Button1Click: the report area down to its month lines.
Timing Brief(Session& s) {
    Prepare(s, Step::Brief);
    s.ShowPage("TabSheet3");
    QPlainTextEdit& area = s.Area("RichEdit3");
    if (s.full.isEmpty()) s.full = area.toPlainText();
    Timing t;
    t.operation = Seconds([&] { s.Form().Button1Click(); });
    s.lastReport = Step::Brief;
    if (s.brief.isEmpty()) s.brief = area.toPlainText();

    QPlainTextEdit& bare = s.Floor(1, area);
    Session::Hold(bare, s.full);
    t.floor = Seconds([&] {
        const QString read = bare.toPlainText();
        bare.setPlainText(s.brief);
    });
    return t;
}

// Button4Click: the month lines with names into the summary area.
Timing Names(Session& s) {
    Prepare(s, Step::Names);
    s.ShowPage("TabSheet4");
    QPlainTextEdit& reportArea = s.Area("RichEdit3");
    QPlainTextEdit& area = s.Area("RichEdit4");
    if (s.brief.isEmpty()) s.brief = reportArea.toPlainText();
    Timing t;
    t.operation = Seconds([&] { s.Form().Button4Click(); });
    s.lastSummary = Step::Names;
    if (s.named.isEmpty()) s.named = area.toPlainText();

    QPlainTextEdit& bareReport = s.Floor(1, reportArea);
    QPlainTextEdit& bare = s.Floor(2, area);
    Session::Hold(bareReport, s.brief);
    bare.setPlainText(QStringLiteral("RichEdit4"));
    t.floor = Seconds([&] {
        const QString read = bareReport.toPlainText();
        bare.setPlainText(s.named);
    });
    return t;
}

// Button5Click: two columns, into the scratch area and the summary.
Timing Columns(Session& s) {
    Prepare(s, Step::Columns);
    s.ShowPage("TabSheet4");
    QPlainTextEdit& area = s.Area("RichEdit4");
    QPlainTextEdit& scratch = s.Area("RichEdit5");
    if (s.named.isEmpty()) s.named = area.toPlainText();
    Timing t;
    t.operation = Seconds([&] { s.Form().Button5Click(); });
    s.lastSummary = Step::Columns;
    if (s.rows.isEmpty()) s.rows = area.toPlainText();

    QPlainTextEdit& bare = s.Floor(2, area);
    QPlainTextEdit& bareScratch = s.Floor(3, scratch);
    Session::Hold(bare, s.named);
    bareScratch.setPlainText(QStringLiteral("RichEdit5"));
    t.floor = Seconds([&] {
        const QString read = bare.toPlainText();
        bareScratch.setPlainText(s.rows);
        bare.setPlainText(s.rows);
    });
    return t;
}

std::size_t LineCount(const QString& text) {
    return text.isEmpty() ? 0 : static_cast<std::size_t>(text.count(u'\n')) + 1;
}

void Register(const char* name, Timing (*step)(Session&), Session& session, std::size_t lines) {
    const std::string label = std::string("BM_Window_") + name + "/" + std::to_string(lines);
    benchmark::RegisterBenchmark(label.c_str(),
                                 [step, &session, lines](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const Timing t = step(session);
                                         if (Failed(state, session)) break;
                                         Report(state, t, lines);
                                     }
                                 })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QStringList files = QApplication::arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: kkm_window_bench [benchmark flags] FILE...\n");
        return 2;
    }

    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) {
            std::fprintf(stderr, "kkm_window_bench: %s: no such file\n", qPrintable(file));
            return 1;
        }
        sessions.push_back(std::make_unique<Session>(file));
        Session& s = *sessions.back();
        // The line count names the benchmarks; the first open also gives
        // the source text.
        Open(s);
        const std::size_t lines = LineCount(s.source);
        Register("Open", Open, s, lines);
        Register("FullReport", Full, s, lines);
        Register("Brief", Brief, s, lines);
        Register("Names", Names, s, lines);
        Register("Columns", Columns, s, lines);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sessions.clear();
    return 0;
}
