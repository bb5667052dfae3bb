// The language the programs' own texts are shown in: Russian for a Russian
// user, English (the language the texts are written in) for everyone else.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kkm {

enum class UiLanguage { English, Russian };

// The variables a POSIX program's messages follow, as they are set (an unset
// variable is empty).
struct LocaleVariables {
    QString LcAll;
    QString LcMessages;
    QString Lang;
    QString Language;  // a colon-separated list of languages, most wanted first
};

// The variables of this process's environment.
LocaleVariables LocaleVariablesNow();

// The language of messages by gettext's rule: the locale is LC_ALL, else
// LC_MESSAGES, else LANG, the first that is set and not empty. LANGUAGE,
// when set, overrides it, except under the C locale (none of the three set,
// or "C", "POSIX" or "C.<codeset>"), where messages are never translated.
// Its first entry with a catalogue wins: "ru..." gives Russian, "en..." and
// "C" English; others ("de:ru") are passed over, and a list with none of
// them gives English, the texts as written. Without LANGUAGE, a locale
// whose language is "ru" ("ru", "ru_RU.UTF-8", "ru_UA@euro") gives Russian,
// any other English.
UiLanguage LanguageOfVariables(const LocaleVariables& variables);

// The language of a list of display languages, most wanted first, as
// QLocale::uiLanguages() gives them ("ru-RU", "ru", "en-US"): the first
// decides.
UiLanguage LanguageOfUiLanguages(const QStringList& uiLanguages);

// kkm-report's language: the environment's variables on POSIX systems, the
// user's display language on Windows (QLocale::system().uiLanguages(),
// which Qt takes from GetUserPreferredUILanguages there).
UiLanguage CommandLineLanguage();

// The window's language: the system's display languages as Qt's own
// dialogs follow them (QLocale().uiLanguages()).
UiLanguage WindowLanguage();

// A locale of the language, for loading Qt's translations.
QLocale LocaleOf(UiLanguage language);

}  // namespace kkm
