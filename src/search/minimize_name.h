// Shortens a path for a status line by replacing leading folders with "...".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qx {

// Width of a text in the caller's unit (pixels of the status line's font).
using TextMeasure = std::function<int(std::string_view)>;

// Returns `path` unchanged when it fits into `maxWidth`; otherwise replaces
// the folders after the root one by one with "..." ("/a/b/c/name" ->
// "/.../b/c/name" -> "/.../c/name" -> "/.../name" -> ".../name" -> "name")
// until the text fits. The file name is never cut, so the result may stay
// wider than `maxWidth`. For a folder path (ending in '/') the name is empty.
std::string MinimizeName(std::string_view path, const TextMeasure& measure, int maxWidth);

}  // namespace qx
