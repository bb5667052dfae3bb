// The locale watch: a change of the regional settings reaches every
// top-level widget as a LocaleChange event.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLocale>
#include <QWidget>

#include "LocaleWatch.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A top-level widget that counts the LocaleChange events it is sent.
class LocaleProbe : public QWidget {
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) ++changes;
        QWidget::changeEvent(event);
    }
};

TEST(LocaleWatch, TellsEveryTopLevelWidget) {
    LocaleProbe first;
    LocaleProbe second;
    TLocaleWatch::RegionalSettingsChanged();
    EXPECT_EQ(first.changes, 1);
    EXPECT_EQ(second.changes, 1);
}

#ifdef _WIN32
// Windows announces the change with WM_SETTINGCHANGE and "intl"; a change of
// other settings is no locale change.
TEST(LocaleWatch, TakesWindowsMessageForTheRegionalSettings) {
    TLocaleWatch watch;
    LocaleProbe probe;
    MSG other{};
    other.message = WM_SETTINGCHANGE;
    other.lParam = reinterpret_cast<LPARAM>(L"Environment");
    EXPECT_FALSE(watch.nativeEventFilter("windows_generic_MSG", &other, nullptr));
    EXPECT_EQ(probe.changes, 0);

    MSG intl = other;
    intl.lParam = reinterpret_cast<LPARAM>(L"intl");
    EXPECT_FALSE(watch.nativeEventFilter("windows_generic_MSG", &intl, nullptr));
    EXPECT_EQ(probe.changes, 1);

    MSG paint{};
    paint.message = WM_PAINT;
    EXPECT_FALSE(watch.nativeEventFilter("windows_generic_MSG", &paint, nullptr));
    EXPECT_EQ(probe.changes, 1);
}
#endif

}  // namespace
