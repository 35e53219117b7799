#include "platform/folder_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/long_path.h"

namespace qx {

namespace {

constexpr int kPathFolder = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Flushes the entries of the folder `dirFd` (which may be O_PATH); a
// failure costs only durability.
void SyncFolderEntry(int dirFd)
{
    UniqueFd fd(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

// Whether a folder on the way below the destination may be entered: a real
// folder of the running user or of root.
int CheckTargetLevel(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return kUnsafeTargetFolder;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return kUnsafeTargetFolder;
    return 0;
}

// Creates the chosen destination with its missing parents, as a path: links
// on the way are followed, since the user named the path.
int CreateDestination(const std::string& destination, const std::function<int()>& beforeMkdir)
{
    std::size_t pos = 0;
    while (pos <= destination.size()) {
        std::size_t slash = destination.find('/', pos);
        if (slash == std::string::npos)
            slash = destination.size();
        const std::string path = destination.substr(0, slash);
        pos = slash + 1;
        if (path.empty())
            continue;  // the root
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            continue;
        }
        if (errno != ENOENT)
            return errno;
        if (beforeMkdir)
            if (int err = beforeMkdir())
                return err;
        if (::mkdir(path.c_str(), 0777) != 0) {
            if (errno != EEXIST)
                return errno;
        } else {
            const std::size_t parentEnd = path.rfind('/');
            UniqueFd parent(::open(parentEnd == 0 ? "/" : path.substr(0, parentEnd).c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (parent.IsOpen())
                ::fsync(parent.Get());
        }
    }
    return 0;
}

}  // namespace

int OpenListedFolder(const std::string& path, std::uint64_t dev, std::uint64_t ino, UniqueFd& out)
{
    UniqueFd fd(OpenAnyLength(AT_FDCWD, path, kPathFolder));
    if (!fd.IsOpen())
        return errno;
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        return errno;
    if (static_cast<std::uint64_t>(st.st_dev) != dev || static_cast<std::uint64_t>(st.st_ino) != ino)
        return kChangedSinceListed;
    out = std::move(fd);
    return 0;
}

int EnterTargetFolder(const std::string& destination, const std::string& relative,
                      const std::function<int()>& beforeMkdir, UniqueFd& out)
{
    UniqueFd current(OpenAnyLength(AT_FDCWD, destination, kPathFolder));
    if (!current.IsOpen() && errno == ENOENT) {
        if (int err = CreateDestination(destination, beforeMkdir))
            return err;
        current = UniqueFd(OpenAnyLength(AT_FDCWD, destination, kPathFolder));
    }
    if (!current.IsOpen())
        return errno;
    std::size_t pos = 0;
    while (pos < relative.size()) {
        std::size_t slash = relative.find('/', pos);
        if (slash == std::string::npos)
            slash = relative.size();
        const std::string name = relative.substr(pos, slash - pos);
        pos = slash + 1;
        if (name.empty())
            continue;
        if (name == "." || name == "..")
            return EINVAL;
        struct stat there;
        if (::fstatat(current.Get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            if (beforeMkdir)
                if (int err = beforeMkdir())
                    return err;
            if (::mkdirat(current.Get(), name.c_str(), 0777) != 0) {
                if (errno != EEXIST)
                    return errno;
            } else {
                // The new folder's entry must be on disk before the source
                // of a move goes: otherwise a crash could lose the folder,
                // and the file in it with it.
                SyncFolderEntry(current.Get());
            }
        }
        UniqueFd next(::openat(current.Get(), name.c_str(), kPathFolder | O_NOFOLLOW));
        if (!next.IsOpen()) {
            // O_NOFOLLOW with O_PATH opens a link itself; O_DIRECTORY then
            // refuses it. Either way, say what is there.
            const int err = errno;
            struct stat st;
            if (::fstatat(current.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                return S_ISLNK(st.st_mode) ? kUnsafeTargetFolder : S_ISDIR(st.st_mode) ? err : ENOTDIR;
            return err;
        }
        if (int err = CheckTargetLevel(next.Get()))
            return err;
        current = std::move(next);
    }
    out = std::move(current);
    return 0;
}

UniqueFd ReopenFolder(int dirFd)
{
    return UniqueFd(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace qx
