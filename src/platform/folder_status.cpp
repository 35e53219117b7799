/*
 * Answers questions about a user-named path through stat and realpath, which follow links; a
 * failing call gives false or nothing.
 */
#include "platform/folder_status.h"

#include <sys/stat.h>

#include <cstdlib>

namespace qx {

bool IsExistingDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<std::string> ResolvedPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return std::nullopt;
    std::string resolved(real);
    // realpath with a null buffer allocates the result, so it is freed after being copied.
    std::free(real);
    return resolved;
}

}  // namespace qx
