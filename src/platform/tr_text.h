// The program's texts in the user's language. Texts are written in the
// program's own words and marked where they are defined with
// QX_TRANSLATE_NOOP (which the catalogue tools read like Qt's
// QT_TRANSLATE_NOOP); they are looked up by Tr where they are shown or put
// together. Until a translator is installed, Tr gives every text back as it
// is, which is what the C/POSIX locale shows.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#define QX_TRANSLATE_NOOP(context, text) text

namespace qx {

// Answers one text in the chosen language, or false when it has none.
using TextTranslator = std::function<bool(const char* context, const char* text, std::string& translated)>;

// Installs the translator behind Tr; an empty one restores the texts as
// written. Not to be called while other threads use Tr.
void SetTextTranslator(TextTranslator translator);

// The text in the chosen language (UTF-8). The result stays valid for the
// rest of the run (or is `text` itself), so it may stand where a constant
// did, as a printf format too.
const char* Tr(const char* context, const char* text);
std::string_view Tr(const char* context, std::string_view text);

}  // namespace qx
