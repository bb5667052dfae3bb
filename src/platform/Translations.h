// The programs' texts in the user's language: their own catalogue
// (":/translations/kkm-report_ru.qm", built from translations/*.ts into
// both programs) and Qt's own texts (the buttons of the message boxes, the
// open-file dialog, the context menus, the command-line parser's errors).
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "Language.h"

class QTranslator;

// Where Qt's translations are looked for, in this order: the folder of the
// Qt the program runs with (on Debian, qt6-translations-l10n), then the
// copies built into the program (":/qt-translations"), for a program that
// travels without its Qt folder, as on Windows.
QStringList QtTranslationFolders();

// Loads Qt's translation of `locale`'s languages ("qtbase_ru" for ru_RU)
// from the first of `folders` that has one and installs it on the
// application, which owns it from then on. Returns the translator, or
// nothing when no folder has a translation (English needs none).
QTranslator* InstallQtTranslations(const QLocale& locale = QLocale(),
                                   const QStringList& folders = QtTranslationFolders());

namespace kkm {

// Installs the programs' own catalogue of `language` on the application,
// which owns it from then on. Returns the translator; nothing for English,
// the language the texts are written in.
QTranslator* InstallOwnTranslations(UiLanguage language);

// kkm-report's texts in its language (CommandLineLanguage()): its own and
// Qt's, both in the same language.
void InstallCommandLineTranslations();

}  // namespace kkm
