// Folder arguments made absolute and normalised before the folder checks.
#pragma once

#include <optional>
#include <string>

namespace qx::cli {

// `path` made absolute against `workingFolder` (itself absolute) and
// normalised lexically: no "." parts, ".." removes the part before it (never
// above "/"), no doubled or trailing "/" (except the root "/" itself).
std::string NormaliseFolder(const std::string& path, const std::string& workingFolder);

// The process's working folder; nothing when it cannot be read (removed).
std::optional<std::string> WorkingFolder();

}  // namespace qx::cli
