// The folders of the operating system and installed software, whose files
// the delete and move commands offer to leave alone.
#pragma once

#include <string>
#include <vector>

namespace qx {

// The system folders, as the system names them (no trailing '/'): the
// folders of the operating system (/bin, /boot, /etc, /lib, /lib32, /lib64,
// /sbin, /var/lib, /usr) and of installed software (/opt).
std::vector<std::string> GetSystemFolders();

}  // namespace qx
