// Whether a file is still the one the search listed; shared by the delete
// and the move operations.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/file_identity.h"
#include "platform/file_ops.h"

namespace qx {

// A regular file with the listed device, inode, size and modification time.
inline bool SameAsListed(const struct stat& st, const FileIdentity& listed)
{
    return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == listed.Dev &&
           static_cast<std::uint64_t>(st.st_ino) == listed.Ino && st.st_size == listed.Size &&
           MtimeNsOf(st) == listed.MtimeNs;
}

// 0 when `name` in the folder `dir` is still the listed file, else the errno
// to report (kChangedSinceListed when something else is there now).
inline int CheckListedAt(int dir, const std::string& name, const FileIdentity& listed)
{
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return SameAsListed(st, listed) ? 0 : kChangedSinceListed;
}

// Splits `path` into its folder and its name; EINVAL for a name that
// names no file of the folder ("", ".", "..").
inline int SplitListedPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return EINVAL;
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return 0;
}

}  // namespace qx
