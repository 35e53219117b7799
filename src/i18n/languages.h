// The language of the window's texts: the rule and the catalogues of
// platform/ui_language.h, with Qt's own texts (the standard buttons) to match.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui_language.h"

class QCoreApplication;

namespace qx {

// The choice for a list of languages as QLocale::uiLanguages() gives it,
// the preferred one first.
UiLanguage LanguageFor(const QStringList& uiLanguages);

// Puts the catalogue of `language` behind Tr and, with an application,
// Qt's Chinese catalogue behind Qt's own texts wherever the window is
// Chinese. Returns false when the catalogue could not be loaded; the texts
// then stay as written.
bool UseLanguage(UiLanguage language, QCoreApplication* app = nullptr);
UiLanguage CurrentLanguage();

// Tr for Qt code: the text of `context` in the chosen language.
QString TrQ(const char* context, const char* text);

}  // namespace qx
