// Qt's own texts in the user's language: the buttons of the message boxes,
// the open-file dialog, the text areas' context menu. The window's own
// texts are not translated; they stay as the window has them.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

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
