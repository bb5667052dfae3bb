// The check's findings worded in the user's language: the translations of
// the wordings the core gives in English (Findings.h), through the
// translators installed on the application.
#pragma once

#include "Findings.h"

namespace kkm {

// The wording of the installed translations ("Finding" scope), Windows-1251;
// English where none is installed.
const Wording& TranslatedWording();

}  // namespace kkm
