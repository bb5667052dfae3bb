// The locale watch: a change of the regional settings reaches every
// top-level widget as a LocaleChange event, and on Windows Qt then reads
// the user's new settings.
#include <gtest/gtest.h>

#include <QEvent>
#include <QLocale>
#include <QWidget>

#include "LocaleWatch.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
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
// One regional setting of the user, changed for a test and put back after.
class UserSetting {
public:
    UserSetting(LCTYPE type, const wchar_t* value) : type_(type) {
        wchar_t old[128] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, type, old, 128);
        old_ = old;
        ok_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value) != 0;
    }
    ~UserSetting() {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, type_, old_.c_str());
        TLocaleWatch::RegionalSettingsChanged();
    }
    UserSetting(const UserSetting&) = delete;
    UserSetting& operator=(const UserSetting&) = delete;
    bool Ok() const { return ok_; }

private:
    LCTYPE type_;
    std::wstring old_;
    bool ok_ = false;
};

// Windows announces the change with WM_SETTINGCHANGE and "intl"; other
// setting changes and other messages leave the locale alone.
TEST(LocaleWatch, TakesUpTheUsersNewSettingsOnWindows) {
    TLocaleWatch watch;
    LocaleProbe probe;
    const QString mark = QLocale::system().decimalPoint();
    const UserSetting decimal(LOCALE_SDECIMAL, L"#");
    const UserSetting date(LOCALE_SSHORTDATE, L"yyyy-MM-dd");
    ASSERT_TRUE(decimal.Ok() && date.Ok());

    MSG other{};
    other.message = WM_SETTINGCHANGE;
    other.lParam = reinterpret_cast<LPARAM>(L"Environment");
    EXPECT_FALSE(watch.nativeEventFilter("windows_generic_MSG", &other, nullptr));
    EXPECT_EQ(probe.changes, 0);
    EXPECT_EQ(QLocale::system().decimalPoint(), mark);

    MSG intl = other;
    intl.lParam = reinterpret_cast<LPARAM>(L"intl");
    EXPECT_FALSE(watch.nativeEventFilter("windows_generic_MSG", &intl, nullptr));
    EXPECT_EQ(probe.changes, 1);
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral("#"));
    EXPECT_EQ(QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd"));
}
#endif

}  // namespace
