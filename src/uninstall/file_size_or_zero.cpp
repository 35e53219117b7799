#include "uninstall/file_size_or_zero.h"

#include <sys/stat.h>

namespace qx {

std::uint32_t FileSizeOrZero(const std::string& path)
{
    // Opening a file without access rights only fails when it is missing or
    // not a file; stat tells the same without opening anything.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(st.st_size));
}

}  // namespace qx
