#include "LocaleWatch.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "Locale.h"

TLocaleWatch::TLocaleWatch() { QCoreApplication::instance()->installNativeEventFilter(this); }

TLocaleWatch::~TLocaleWatch() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TLocaleWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The message goes to every top-level window, so it may come more than
    // once: each pass reads the same settings.
    if (kkm::IsRegionalSettingsChange(eventType, message)) RegionalSettingsChanged();
    return false;  // Qt handles the message as well
}

void TLocaleWatch::RegionalSettingsChanged() {
    kkm::RereadSystemLocale();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QEvent event(QEvent::LocaleChange);
        QCoreApplication::sendEvent(widget, &event);
    }
}
