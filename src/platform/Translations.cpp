/*
 * Loads translation catalogues and installs them on the application object, which must exist
 * first. The command line takes its own catalogue, then Qt's, and goes on when either fails to
 * load.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

QStringList QtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/qt-translations")};
}

QTranslator* InstallQtTranslations(const QLocale& locale, const QStringList& folders) {
    for (const QString& folder : folders) {
        // With an empty folder name load() would search the working directory.
        if (folder.isEmpty()) continue;
        // Until release() the unique_ptr deletes a translator that fails to load or install;
        // afterwards its parent, the application, does.
        auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
        // Tries each of the locale's languages in turn, most specific first
        // (qtbase_ru_RU, then qtbase_ru).
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            return translator.release();
        }
    }
    return nullptr;
}

namespace kkm {

QTranslator* InstallOwnTranslations(UiLanguage language) {
    if (language != UiLanguage::Russian) return nullptr;
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/translations/kkm-report_ru.qm")) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator.release();
}

void InstallCommandLineTranslations() {
    const UiLanguage language = CommandLineLanguage();
    if (language == UiLanguage::English) return;
    InstallOwnTranslations(language);
    // The locale is passed explicitly: the default argument, QLocale(), may differ from the
    // language chosen above.
    InstallQtTranslations(LocaleOf(language));
}

}  // namespace kkm
