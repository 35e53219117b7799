// The language of the program's texts, chosen by the desktop's language the
// way Qt programs choose: Chinese languages get the Chinese catalogue, the
// C/POSIX locale (or no language at all) the texts as the program writes
// them, every other language the English catalogue. The window,
// quorvix-find and the uninstall program share this one rule and the
// catalogues built into the program.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace qx {

enum class UiLanguage { AsWritten, Chinese, English };

// The choice for a list of languages as Qt's QLocale::uiLanguages() gives
// it, the preferred one first.
UiLanguage LanguageFor(const std::vector<std::string>& uiLanguages);

// The variables the choice reads.
struct LocaleEnvironment {
    std::string LcAll;
    std::string LcMessages;
    std::string Lang;
    std::string Language;  // the colon-separated list of preferred languages

    static LocaleEnvironment OfProcess();
};

// The desktop's languages as Qt gives them on Linux, reduced to what the
// choice looks at: the language (and territory) of each usable entry of
// LANGUAGE (an empty one standing for the locale), or else of the locale's
// messages variable; "C" when none is usable.
std::vector<std::string> DesktopLanguages(const LocaleEnvironment& env);

UiLanguage LanguageOf(const LocaleEnvironment& env);
UiLanguage SystemLanguage();

// The compiled catalogue of `language` built into the program (empty for
// AsWritten).
std::span<const unsigned char> BuiltInCatalogue(UiLanguage language);

// Puts the built-in catalogue of `language` behind Tr (the texts as written
// for AsWritten). False when the catalogue cannot be read; the texts then
// stay as written.
bool UseCatalogue(UiLanguage language);

}  // namespace qx
