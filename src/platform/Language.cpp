/*
 * Cuts locale names down to a lower-case language code and answers Russian for "ru", English
 * otherwise. The functions that ask the system only gather environment variables or Qt's display
 * languages and pass them to functions that depend on their arguments alone. Nothing is kept here
 * between calls.
 */
#include "Language.h"

#include <QtGlobal>

namespace kkm {
namespace {

// The language part of a locale name: "ru" of "ru_RU.UTF-8@euro", of
// "ru-RU" and of "ru".
QString LanguageCode(const QString& name) {
    qsizetype end = 0;
    // A name with none of these separators is taken whole; an empty one gives an empty code, which
    // matches no language.
    while (end < name.size() && name[end] != u'_' && name[end] != u'-' && name[end] != u'.' && name[end] != u'@') {
        ++end;
    }
    return name.left(end).toLower();
}

// The C locale, in which gettext translates nothing and ignores LANGUAGE.
bool IsCLocale(const QString& name) {
    return name.isEmpty() || name == u"C" || name == u"POSIX" || name.startsWith(u"C.");
}

}  // namespace

LocaleVariables LocaleVariablesNow() {
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"),
            qEnvironmentVariable("LANGUAGE")};
}

UiLanguage LanguageOfVariables(const LocaleVariables& variables) {
    QString locale;
    for (const QString* name : {&variables.LcAll, &variables.LcMessages, &variables.Lang}) {
        if (!name->isEmpty()) {
            locale = *name;
            break;
        }
    }
    if (IsCLocale(locale)) return UiLanguage::English;
    if (!variables.Language.isEmpty()) {
        // Empty entries must go: IsCLocale takes an empty name for the C locale, so ":ru" would
        // stop at English instead of reaching "ru".
        for (const QString& entry : variables.Language.split(u':', Qt::SkipEmptyParts)) {
            const QString code = LanguageCode(entry);
            if (code == u"ru") return UiLanguage::Russian;
            if (code == u"en" || IsCLocale(entry)) return UiLanguage::English;
        }
        // The locale is not consulted again: LANGUAGE "de" under LANG "ru_RU.UTF-8" gives English.
        return UiLanguage::English;
    }
    return LanguageCode(locale) == u"ru" ? UiLanguage::Russian : UiLanguage::English;
}

UiLanguage LanguageOfUiLanguages(const QStringList& uiLanguages) {
    // front() needs a non-empty list.
    if (uiLanguages.isEmpty()) return UiLanguage::English;
    return LanguageCode(uiLanguages.front()) == u"ru" ? UiLanguage::Russian : UiLanguage::English;
}

UiLanguage CommandLineLanguage() {
#ifdef Q_OS_WIN
    return LanguageOfUiLanguages(QLocale::system().uiLanguages());
#else
    return LanguageOfVariables(LocaleVariablesNow());
#endif
}

// QLocale() is Qt's default locale, so QLocale::setDefault changes this answer.
UiLanguage WindowLanguage() { return LanguageOfUiLanguages(QLocale().uiLanguages()); }

QLocale LocaleOf(UiLanguage language) {
    return language == UiLanguage::Russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                           : QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace kkm
