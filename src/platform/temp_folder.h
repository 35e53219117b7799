// The temporary folder: $TMPDIR, else /tmp.
#pragma once

#include <string>

namespace qx {

// With a trailing "/".
std::string TempFolder();

}  // namespace qx
