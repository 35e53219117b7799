// The language of the program's texts, chosen by the desktop's language the
// way Qt programs choose: Chinese languages get the Chinese catalogue, the
// C/POSIX locale (or no language at all) the texts as the program writes
// them, every other language the English catalogue.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace qx {

enum class UiLanguage { AsWritten, Chinese, English };

// The choice for a list of languages as QLocale::uiLanguages() gives it,
// the preferred one first.
UiLanguage LanguageFor(const QStringList& uiLanguages);
UiLanguage SystemLanguage();

// Loads the catalogue of `language` and puts it behind Tr (and, with an
// application, behind Qt's own texts too, with Qt's Chinese catalogue for
// the standard buttons wherever the window is Chinese). Returns false when
// the catalogue could not be loaded; the texts then stay as written.
bool UseLanguage(UiLanguage language, QCoreApplication* app = nullptr);
UiLanguage CurrentLanguage();

// Tr for Qt code: the text of `context` in the chosen language.
QString TrQ(const char* context, const char* text);

}  // namespace qx
