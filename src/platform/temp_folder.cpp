/*
 * Returns $TMPDIR when it is set and not empty, else /tmp, always ending in '/'.
 */
#include "platform/temp_folder.h"

#include <cstdlib>

namespace qx {

std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace qx
