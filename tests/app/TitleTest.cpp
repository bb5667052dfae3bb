// The application's title is the name of the program's file as it was
// started: "PROJECT1.EXE" gives "Project1" in the title of every message
// box. The test starts a copy of this test program under that name.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>

#include "Unit1.h"

namespace {

const char ChildVariable[] = "KKM_PRINT_APPLICATION_TITLE";

// Run only inside the copy: prints the title the window took.
TEST(ApplicationTitle, PrintedByTheStartedCopy) {
    if (!qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "runs inside ComesFromTheProgramsFileName";
    const TForm1 form;
    std::printf("title=%s\n", form.ApplicationTitle().toUtf8().constData());
    std::fflush(stdout);
}

TEST(ApplicationTitle, ComesFromTheProgramsFileName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("PROJECT1.EXE"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(copy, {QStringLiteral("--gtest_filter=ApplicationTitle.PrintedByTheStartedCopy")});
    ASSERT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The copy's standard output is text: its lines may end in CR LF.
    const QByteArray out = process.readAllStandardOutput().replace("\r\n", "\n");
    EXPECT_TRUE(out.contains("title=Project1\n")) << out.toStdString();
}

}  // namespace
