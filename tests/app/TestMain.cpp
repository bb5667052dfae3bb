// One QApplication for all window tests, offscreen unless told otherwise,
// with the Russian locale so that dates read dd.MM.yyyy and the decimal
// mark is ",", and a default font of 8 points: the face the window was laid
// out for, so that the window keeps its stored layout unless a test sets
// another size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <cstdio>

// Qt keeps caches for the life of the process that the leak checker would
// report; the tests' own memory errors are still caught.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says on every window it shows that it cannot pass
// size hints on; nothing to do with the tests.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("does not support propagateSizeHints"))) return;
    if (standardHandler != nullptr) {
        standardHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

}  // namespace

int main(int argc, char** argv) {
    standardHandler = qInstallMessageHandler(QuietOffscreenNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication application(argc, argv);
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    QApplication::setFont(font);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
