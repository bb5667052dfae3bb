#include "LocaleWatch.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>

#ifdef _WIN32
#include <QtCore/private/qlocale_p.h>
#include <windows.h>

#include <cwchar>
#endif

TLocaleWatch::TLocaleWatch() { QCoreApplication::instance()->installNativeEventFilter(this); }

TLocaleWatch::~TLocaleWatch() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TLocaleWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef _WIN32
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // "intl" names the regional settings. The message goes to every
    // top-level window, so it may come more than once: each pass reads the
    // same settings.
    if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
        RegionalSettingsChanged();
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;  // Qt handles the message as well
}

void TLocaleWatch::RegionalSettingsChanged() {
#ifdef _WIN32
    // Qt keeps the locale it read at start-up. A system locale object that
    // comes and goes makes it read the user's settings again the next time
    // the system locale is asked for, which is at once.
    { const QSystemLocale refresh; }
    (void)QLocale::system();
#endif
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QEvent event(QEvent::LocaleChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}
