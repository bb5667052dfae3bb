#include "Locale.h"

#include <QDate>
#include <QFileInfo>

#include "Cp1251Codec.h"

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

DateTextFn DateTextWithFormat(const QString& format, const QLocale& locale) {
    return [format, locale](CalendarDate date) {
        return ToCp1251(locale.toString(QDate(date.Year, date.Month, date.Day), format));
    };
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

}  // namespace kkm
