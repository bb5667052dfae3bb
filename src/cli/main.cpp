// kkm-report: the window's report and period listing for scripts and
// machines without a display. See `kkm-report --help`.
#include <QCoreApplication>
#include <cstdio>

#include "Program.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kkm-report"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KKM_VERSION));
    const kkm::cli::Outcome outcome = kkm::cli::RunProgram(QCoreApplication::arguments());
    return kkm::cli::WriteOutcome(outcome, stdout, stderr);
}
