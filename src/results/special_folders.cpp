/*
 * Returns a fixed list of absolute system folder paths.
 */
#include "results/special_folders.h"

namespace qx {

std::vector<std::string> GetSystemFolders()
{
    // Built anew on each call; no path ends in '/'.
    return {"/usr", "/opt", "/bin", "/boot", "/etc", "/lib", "/lib32", "/lib64", "/sbin", "/var/lib"};
}

}  // namespace qx
