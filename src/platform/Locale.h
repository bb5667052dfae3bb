// What the program takes from the user's locale and its own file name.
#pragma once

#include <QLocale>
#include <QString>

#include "Periods.h"

namespace kkm {

// The first character of the locale's decimal symbol as a Windows-1251
// byte, or '.' when the locale gives none.
char DecimalMarkOf(const QLocale& locale);

// Dates written with a Qt date format ("dd.MM.yyyy") as Windows-1251 text.
DateTextFn DateTextWithFormat(const QString& format, const QLocale& locale = QLocale());

// Dates written in the locale's short-date format.
DateTextFn LocaleDateText(const QLocale& locale);

// The executable's file name without its folder and without everything from
// its first "." on, every character after the first in lower case
// ("/opt/PROJECT1.EXE" gives "Project1").
QString ApplicationTitleFor(const QString& executablePath);

}  // namespace kkm
