// Several files in the window beside one file holding the same lines,
// offscreen:
//
//     kkm_window_files_bench ROUNDS ONE_FILE FILE...
//
// Each round opens ONE_FILE and presses "Полный отчет", then opens the
// FILEs together and presses it again, each pair timed from the open to the
// end of the painting it asked for; the two take turns, so that both meet
// the same load. Prints "<one ms> <several ms> <ratio>", medians of the
// rounds, the ratio several / one.
#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Unit1.h"
#include "WindowBench.h"

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int rounds = arguments.size() > 1 ? arguments[1].toInt() : 0;
    if (arguments.size() < 4 || rounds < 1) {
        std::fprintf(stderr, "usage: kkm_window_files_bench ROUNDS ONE_FILE FILE...\n");
        return 2;
    }
    const QStringList one = {arguments[2]};
    const QStringList several = arguments.mid(3);

    auto dialogs = std::make_unique<kkm::bench::BenchDialogs>();
    kkm::bench::BenchDialogs& shown = *dialogs;
    TForm1 form(std::move(dialogs));
    form.show();
    const auto openAndRun = [&](const QStringList& files) {
        const double seconds = kkm::bench::Seconds([&] {
            form.OpenSourcesShowingErrors(files);
            form.Button3Click();
        });
        if (!shown.lastError.isEmpty()) {
            std::fprintf(stderr, "kkm_window_files_bench: %s\n", qPrintable(shown.lastError));
            std::exit(1);
        }
        return seconds * 1e3;
    };
    std::vector<double> oneTimes;
    std::vector<double> severalTimes;
    for (int round = 0; round < rounds; ++round) {
        oneTimes.push_back(openAndRun(one));
        severalTimes.push_back(openAndRun(several));
    }
    const double oneMs = Median(oneTimes);
    const double severalMs = Median(severalTimes);
    std::printf("%.0f %.0f %.2f\n", oneMs, severalMs, severalMs / oneMs);
    return 0;
}
