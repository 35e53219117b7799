// How a list with check marks is kept in two registry texts: the entries
// as one text with a line break after each, the check marks as one
// character per entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

// Every entry followed by CR LF; an empty list is "".
std::string JoinListText(const std::vector<std::string>& entries);
// Entries split at CR, LF or CR LF; a break at the very end makes no extra
// entry, an empty line between two breaks an empty one.
std::vector<std::string> SplitListText(std::string_view text);

// "1" for a checked entry, "0" for an unchecked one.
std::string CheckMarkText(const std::vector<bool>& marks);
// Whether entry `index` is checked by `marks`: exactly when its character
// is "1"; any other character and entries past the end are unchecked.
bool IsMarkedChecked(std::string_view marks, size_t index);

}  // namespace qx
