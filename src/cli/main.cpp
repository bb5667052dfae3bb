// kkm-report: the window's report and period listing for scripts and
// machines without a display. See `kkm-report --help`.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "Program.h"

int main(int argc, char* argv[]) {
    // The arguments as the bytes they are: a file name need not be UTF-8.
    const std::vector<std::string> arguments(argv, argv + argc);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kkm-report"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KKM_VERSION));
    const kkm::cli::Outcome outcome = kkm::cli::RunProgram(arguments);
    return kkm::cli::WriteOutcome(outcome, stdout, stderr);
}
