// Start-up: the application, its title and the one window Form1.
#include <QApplication>
#include <QTimer>

#include "Help.h"
#include "Locale.h"
#include "LocaleWatch.h"
#include "ProgramIcon.h"
#include "StandardStreams.h"
#include "SourceDrop.h"
#include "Translations.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    // Before Qt opens anything: a closed standard stream's descriptor would
    // be the next file's.
    kkm::ClaimClosedStandardDescriptors();
    QApplication application(argc, argv);
    // The executable's name ("Project1") names the program; the window's
    // own title bar reads "Form1".
    QApplication::setApplicationName(kkm::ApplicationTitleFor(QCoreApplication::applicationFilePath()));
    // The icon of every window the program opens (the form sets its own).
    QApplication::setWindowIcon(kkm::ProgramIcon());

    // Windows announces a change of the regional settings in a way Qt 6
    // does not pass on; the watch does.
    const TLocaleWatch localeWatch;

    // The window's own messages and Qt's dialogs, context menus and standard
    // buttons in the user's language.
    kkm::InstallOwnTranslations(kkm::WindowLanguage());
    InstallQtTranslations();

    TForm1 form;
    // F1: the guide in the user's language, in the browser.
    kkm::InstallGuideKey(form, kkm::OpenInBrowser, [&form](const QString& message) { form.ShowInformation(message); });
    form.show();
    // Files and folders named on the command line ("Open with", a
    // double-click on a report) open as if chosen, once the window is up.
    const QStringList sources = SourceArguments(QCoreApplication::arguments());
    if (!sources.isEmpty()) QTimer::singleShot(0, &form, [&form, sources] { form.OpenSourcesShowingErrors(sources); });
    return QApplication::exec();
}
