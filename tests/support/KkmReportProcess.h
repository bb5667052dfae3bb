// kkm-report run as a separate process, as a script would run it: the
// bytes on stdout and stderr and the exit status are what the tests check.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

namespace kkm::test {

struct Result {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the program (kkm-report unless another is named) with LC_ALL set to
// `locale`; stdout goes to `stdoutFile` when one is named, standard input
// gets `input` and then its end.
inline Result KkmReport(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8"),
                        const QString& stdoutFile = QString(), const QByteArray& input = QByteArray(),
                        const QString& program = QStringLiteral(KKM_REPORT_BIN),
                        const QString& directory = QString()) {
    QProcess process;
    if (!directory.isEmpty()) process.setWorkingDirectory(directory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    if (!stdoutFile.isEmpty()) process.setStandardOutputFile(stdoutFile);
    process.start(program, arguments);
    if (!input.isEmpty()) process.write(input);
    process.closeWriteChannel();
    Result result;
    // Two minutes is far beyond any run of the tests, even under the
    // sanitizers: a run that takes longer has hung.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "kkm-report did not finish within two minutes";
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "kkm-report crashed:\n" << process.readAllStandardError().toStdString();
        return result;
    }
    result.ExitCode = process.exitCode();
    result.Out = process.readAllStandardOutput().toStdString();
    result.Err = process.readAllStandardError().toStdString();
    return result;
}

}  // namespace kkm::test
