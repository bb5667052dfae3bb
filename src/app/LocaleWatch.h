// Windows tells its programs that the user changed the regional settings
// (decimal symbol, date formats) with a message to every top-level window;
// Qt 6 does not pass that on. The watch takes the message, lets Qt read the
// settings afresh and sends each top-level widget a LocaleChange event, as
// Qt does by itself on other systems. Elsewhere it does nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

class TLocaleWatch : public QAbstractNativeEventFilter {
public:
    // Installs itself on the application; removes itself when destroyed.
    TLocaleWatch();
    ~TLocaleWatch() override;
    TLocaleWatch(const TLocaleWatch&) = delete;
    TLocaleWatch& operator=(const TLocaleWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // What the message does: Qt's system locale read afresh, and a
    // LocaleChange event for every top-level widget.
    static void RegionalSettingsChanged();
};
