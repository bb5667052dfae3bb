#include "Locale.h"

#include <QDate>
#include <QFileInfo>

#include "Cp1251Codec.h"

#ifdef _WIN32
#include <QtCore/private/qlocale_p.h>
#include <windows.h>

#include <cwchar>
#endif

namespace kkm {

char DecimalMarkOf(const QLocale& locale) {
    const QString mark = locale.decimalPoint();
    if (mark.isEmpty()) return '.';
    const QStringView first = QStringView(mark).left(1);
    const std::string bytes = ToCp1251(first);
    // A mark that Windows-1251 cannot write (the Arabic one, say) would come
    // out as "?"; the point serves better.
    if (bytes.empty() || (bytes == "?" && first != u"?")) return '.';
    return bytes.front();
}

CalendarDate CalendarDateOf(const QDate& date) {
    return CalendarDate{static_cast<std::uint16_t>(date.year()), static_cast<std::uint16_t>(date.month()),
                        static_cast<std::uint16_t>(date.day())};
}

QDate QDateOf(CalendarDate date) { return QDate(date.Year, date.Month, date.Day); }

DateTextFn DateTextWithFormat(const QString& format, const QLocale& locale) {
    return [format, locale](CalendarDate date) { return ToCp1251(locale.toString(QDateOf(date), format)); };
}

DateTextFn LocaleDateText(const QLocale& locale) {
    return DateTextWithFormat(locale.dateFormat(QLocale::ShortFormat), locale);
}

QString ApplicationTitleFor(const QString& executablePath) {
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

bool IsRegionalSettingsChange(const QByteArray& eventType, const void* message) {
#ifdef _WIN32
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // "intl" names the regional settings.
    return msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
           std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0;
#else
    (void)eventType;
    (void)message;
    return false;
#endif
}

void RereadSystemLocale() {
#ifdef _WIN32
    // A system locale object that comes and goes makes Qt read the user's
    // settings again the next time the system locale is asked for, which is
    // at once.
    { const QSystemLocale refresh; }
    (void)QLocale::system();
#endif
}

}  // namespace kkm
