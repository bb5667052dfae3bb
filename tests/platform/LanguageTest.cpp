// Which language the programs' own texts take: gettext's rule over the
// locale variables for kkm-report, the first display language for the
// window and on Windows.
#include "Language.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

using kkm::UiLanguage;

const char* Name(UiLanguage language) { return language == UiLanguage::Russian ? "Russian" : "English"; }

TEST(LanguageOfVariables, FollowsGettextsRule) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        UiLanguage expected;
    };
    const Case cases[] = {
        // No variable at all: the C locale.
        {"", "", "", "", UiLanguage::English},
        // The first of LC_ALL, LC_MESSAGES and LANG that is set decides.
        {"ru_RU.UTF-8", "", "", "", UiLanguage::Russian},
        {"", "ru_RU.UTF-8", "", "", UiLanguage::Russian},
        {"", "", "ru_RU.UTF-8", "", UiLanguage::Russian},
        {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", "", UiLanguage::English},
        {"C.UTF-8", "", "ru_RU.UTF-8", "", UiLanguage::English},
        {"en_US.UTF-8", "", "ru_RU.UTF-8", "", UiLanguage::English},
        {"", "de_DE.UTF-8", "ru_RU.UTF-8", "", UiLanguage::English},
        {"", "ru_UA.KOI8-U", "en_GB.UTF-8", "", UiLanguage::Russian},
        // Any form of a Russian locale's name; a language merely starting
        // with "ru" is another language (Rusyn, rue).
        {"ru", "", "", "", UiLanguage::Russian},
        {"ru_RU", "", "", "", UiLanguage::Russian},
        {"ru_RU.CP1251", "", "", "", UiLanguage::Russian},
        {"ru_RU@euro", "", "", "", UiLanguage::Russian},
        {"rue_SK.UTF-8", "", "", "", UiLanguage::English},
        {"POSIX", "", "", "", UiLanguage::English},
        // LANGUAGE overrides the locale, first entry with a catalogue first...
        {"en_US.UTF-8", "", "", "ru", UiLanguage::Russian},
        {"ru_RU.UTF-8", "", "", "en_US:ru", UiLanguage::English},
        {"de_DE.UTF-8", "", "", "de:fr:ru_RU", UiLanguage::Russian},
        {"", "", "en_GB.UTF-8", "uk:ru", UiLanguage::Russian},
        // ... a list without one gives the texts as written...
        {"ru_RU.UTF-8", "", "", "de:fr", UiLanguage::English},
        // ... and an empty entry or list is nothing.
        {"ru_RU.UTF-8", "", "", ":", UiLanguage::English},
        {"en_US.UTF-8", "", "", "::ru", UiLanguage::Russian},
        // Under the C locale LANGUAGE is not looked at.
        {"C", "", "", "ru", UiLanguage::English},
        {"C.UTF-8", "", "ru_RU.UTF-8", "ru", UiLanguage::English},
        {"", "", "", "ru", UiLanguage::English},
    };
    for (const Case& c : cases) {
        const kkm::LocaleVariables variables{QString::fromLatin1(c.lcAll), QString::fromLatin1(c.lcMessages),
                                             QString::fromLatin1(c.lang), QString::fromLatin1(c.language)};
        EXPECT_STREQ(Name(kkm::LanguageOfVariables(variables)), Name(c.expected))
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang
            << " LANGUAGE=" << c.language;
    }
}

TEST(LanguageOfUiLanguages, TheFirstDisplayLanguageDecides) {
    struct Case {
        QStringList languages;
        UiLanguage expected;
    };
    const Case cases[] = {
        {{QStringLiteral("ru-RU"), QStringLiteral("ru")}, UiLanguage::Russian},
        {{QStringLiteral("ru")}, UiLanguage::Russian},
        {{QStringLiteral("en-US"), QStringLiteral("ru-RU")}, UiLanguage::English},
        {{QStringLiteral("de-DE"), QStringLiteral("ru-RU")}, UiLanguage::English},
        {{QStringLiteral("uk-UA")}, UiLanguage::English},
        {{}, UiLanguage::English},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Name(kkm::LanguageOfUiLanguages(c.languages)), Name(c.expected))
            << c.languages.join(u',').toStdString();
    }
}

}  // namespace
