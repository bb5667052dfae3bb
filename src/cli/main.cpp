// kkm-report: the window's report and period listing for scripts and
// machines without a display. See `kkm-report --help`.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ArgumentText.h"
#include "Program.h"
#include "StandardStreams.h"
#include "Translations.h"

namespace {
const kkm::cli::Outcome* keptOutcome = nullptr;
}  // namespace

int main(int argc, char* argv[]) {
    // Before anything opens a file: a closed standard stream's descriptor
    // would be the next file's.
    kkm::ClaimClosedStandardDescriptors();
    // Reports and output pass as bytes: a CR LF read stays a CR LF, and a
    // line written ends in "\n" alone, on every system.
    kkm::UseBinaryStandardStreams();
    // The arguments as the bytes they are: a file name need not be UTF-8.
    std::vector<std::string> given(argv, argv + argc);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kkm-report"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KKM_VERSION));
    // Its own texts and Qt's (the parser's errors) in the user's language.
    kkm::InstallCommandLineTranslations();
    // The outcome holds the whole output, block by block, until it is
    // written. It is left to the end of the process rather than freed: the
    // system takes all of its memory back at once, where freeing it block by
    // block cost one unmapping call each (a third of the full view's time
    // was system time).
    // (Held by a global, it stays reachable to a leak checker.)
    keptOutcome = new kkm::cli::Outcome(kkm::cli::RunProgram(kkm::ProgramArguments(std::move(given))));
    return kkm::cli::WriteOutcome(*keptOutcome, stdout, stderr);
}
