// What the program takes from the user's locale and its own file name.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

#include "Periods.h"

namespace kkm {

// The first character of the locale's decimal symbol as a Windows-1251
// byte, or '.' when the locale gives none.
char DecimalMarkOf(const QLocale& locale);

// A valid Qt date as the core's calendar date, and back.
CalendarDate CalendarDateOf(const QDate& date);
QDate QDateOf(CalendarDate date);

// Dates written with a Qt date format ("dd.MM.yyyy") as Windows-1251 text.
DateTextFn DateTextWithFormat(const QString& format, const QLocale& locale = QLocale());

// Dates written in the locale's short-date format.
DateTextFn LocaleDateText(const QLocale& locale);

// The executable's file name without its folder and without everything from
// its first "." on, every character after the first in lower case
// ("/opt/PROJECT1.EXE" gives "Project1").
QString ApplicationTitleFor(const QString& executablePath);

// Whether a native event (as a QAbstractNativeEventFilter receives it) says
// that the user changed the regional settings: Windows' WM_SETTINGCHANGE
// for "intl", which Qt 6 does not pass on. Never elsewhere, where Qt tells
// of such a change by itself.
bool IsRegionalSettingsChange(const QByteArray& eventType, const void* message);

// Makes Qt read the system's locale settings afresh the next time they are
// asked for. Qt keeps what it read at start-up on Windows; elsewhere it
// follows a change by itself and this does nothing.
void RereadSystemLocale();

}  // namespace kkm
