// Plain rules of the mask lists and of the size-limit controls: the syntax
// check with its notice, the extension suggestion and the unit maximum.
#pragma once

#include <string>
#include <string_view>

#include "search/mask.h"

namespace qx {

// Caption of the plain invalid-mask box: the application title.
inline constexpr const char* kApplicationTitle = "Quorvix";

// Whether `mask` compiles; if it does not, tells the user in a plain box
// (application title, OK, no icon). Other failures are passed on.
bool IsValidMaskOrTell(std::string_view mask);

// Shows the invalid-mask notice `text` in that plain box.
void ShowInvalidMaskNotice(std::string_view text);

// Whether an extension-only mask such as ".txt" is worth the suggestion to
// add "*.txt" instead: a full stop followed by one to four bytes, none of
// them a full stop, "*", "?" or a space.
bool WantsExtensionSuggestion(std::string_view mask);

// The question of the suggestion for `mask`.
std::string ExtensionSuggestionText(std::string_view mask);

// Largest spin-edit value for the size-limit unit with item index
// `unitIndex` ("B" 0, "kB" 1, "MB" 2): the limit in bytes (value shifted
// left by 10 bits per unit step) then still fits a signed 32-bit number.
int SizeLimitMaximum(int unitIndex);

}  // namespace qx
