// Paths handled as text, without asking the file system.
#pragma once

#include <string>
#include <string_view>

namespace qx {

// `path` made absolute against `base` (itself absolute) and normalised as
// text: no "." parts, ".." removes the part before it (never above "/"), no
// doubled or trailing "/" (except the root "/" itself). Links are not
// resolved and the folder need not exist.
std::string LexicallyAbsolute(const std::string& path, const std::string& base);

// Whether a folder that does not exist may be offered for creation: an
// absolute path whose second character is not '/' and that is not "/".
bool PassesPathFormTest(std::string_view path);

}  // namespace qx
