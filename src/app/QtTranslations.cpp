/*
 * Looks for a qtbase translation of a locale by trying a list of folders in order, and installs
 * the first one that loads on the application.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

QStringList QtTranslationFolders() {
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath), QStringLiteral(":/qt-translations")};
}

QTranslator* InstallQtTranslations(const QLocale& locale, const QStringList& folders) {
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
        // Tries each of the locale's languages in turn, most specific first
        // (qtbase_ru_RU, then qtbase_ru).
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get())) {
            // The application is already the translator's parent, so releasing it here leaves it
            // owned; one that failed is deleted before the next folder is tried.
            return translator.release();
        }
    }
    return nullptr;
}
