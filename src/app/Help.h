// F1: the guide in the user's language, opened in the system's browser. The
// guide is HTML made at build time from docs/guide.ru.md and guide.en.md
// (cmake/Help.cmake), installed with the program.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "Language.h"

class QShortcut;
class QWidget;

namespace kkm {

// Opens a URL as the system does (QDesktopServices::openUrl: the browser for
// an HTML file); tests put a fake in its place. False when it could not.
using UrlOpener = std::function<bool(const QUrl&)>;

// The guide in `language` for the program in `programFolder`: help/ beside
// the program (Windows, the build), else share/kkm-report/help above bin/ or
// above lib/kkm-report/ (an installed Linux program), the first that holds
// it; the one beside the program when none does.
QString GuideFile(const QString& programFolder, UiLanguage language);

// What the window says when the guide could not be opened.
using GuideNotOpened = std::function<void(const QString& message)>;

// F1 anywhere in `window` opens the guide in the window's language
// (WindowLanguage(), asked at each press) through `open`; when that fails
// (no program for HTML files), `notOpened` is told, with the guide's path,
// so that she can open it herself.
QShortcut* InstallGuideKey(QWidget& window, UrlOpener open, GuideNotOpened notOpened);

// The system's opener: QDesktopServices::openUrl.
bool OpenInBrowser(const QUrl& url);

}  // namespace kkm
