#include "platform/trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/long_path.h"
#include "platform/unique_fd.h"

namespace qx {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string DataHomeOf(const TrashSetup& setup)
{
    if (!setup.DataHome.empty())
        return setup.DataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/") + "/.local/share";
}

uid_t UidOf(const TrashSetup& setup)
{
    return setup.Uid == static_cast<uid_t>(-1) ? ::getuid() : setup.Uid;
}

// The real path of an open folder (no links, no "." or "..").
std::string RealPathOf(int folderFd)
{
    std::string link = "/proc/self/fd/" + std::to_string(folderFd);
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The device of the nearest existing folder of `path` (the data home may
// not exist yet).
bool DeviceOfNearest(std::string path, std::uint64_t& dev)
{
    for (;;) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            dev = static_cast<std::uint64_t>(st.st_dev);
            return true;
        }
        const auto slash = path.rfind('/');
        if (slash == std::string::npos || path == "/")
            return false;
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
}

// The top folder of the file system that holds the real folder path `real`
// (with device `dev`): the highest folder above it on the same device.
std::string TopDirOf(const std::string& real, std::uint64_t dev)
{
    std::string top = real;
    while (top != "/") {
        const auto slash = top.rfind('/');
        const std::string parent = slash == 0 ? "/" : top.substr(0, slash);
        struct stat st;
        if (::stat(parent.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != dev)
            break;
        top = parent;
    }
    return top;
}

// A folder of the user's own (never a link), made with mode 0700 when
// missing. 0 or an errno value.
int OwnFolder(const std::string& path, uid_t uid)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode) || st.st_uid != uid)
        return EPERM;
    return 0;
}

// The home trash with its parents made as needed.
int MakeHomeTrash(const std::string& dataHome, uid_t uid)
{
    std::string path;
    std::size_t pos = 1;
    while (pos <= dataHome.size()) {
        std::size_t slash = dataHome.find('/', pos);
        if (slash == std::string::npos)
            slash = dataHome.size();
        path = dataHome.substr(0, slash);
        pos = slash + 1;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return OwnFolder(dataHome + "/Trash", uid);
}

bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-_.!~*'()/", c);
}

std::string LocalTime(std::time_t when)
{
    struct tm local {};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name the file gets in the trash on its `attempt`-th try: the name
// itself, then "stem.2.ext", "stem.3.ext" and so on.
std::string TrashName(const std::string& name, int attempt)
{
    if (attempt == 1)
        return name;
    const auto dot = name.rfind('.');
    const bool ext = dot != std::string::npos && dot > 0;
    return (ext ? name.substr(0, dot) : name) + "." + std::to_string(attempt) + (ext ? name.substr(dot) : "");
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string TrashPathValue(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

int FindTrash(int folderFd, std::uint64_t dev, const TrashSetup& setup, TrashPlace& place, std::string& topDir)
{
    const uid_t uid = UidOf(setup);
    const std::string dataHome = DataHomeOf(setup);
    std::uint64_t homeDev = 0;
    if (DeviceOfNearest(dataHome, homeDev) && homeDev == dev) {
        if (int err = MakeHomeTrash(dataHome, uid))
            return err;
        place = {dataHome + "/Trash", true};
        topDir.clear();
        return 0;
    }
    const std::string real = RealPathOf(folderFd);
    if (real.empty() || real.front() != '/')
        return kNoTrashHere;
    topDir = TopDirOf(real, dev);
    const std::string base = topDir == "/" ? "" : topDir;
    // The shared trash only when it is a real folder with the sticky bit, so
    // that users cannot remove each other's folders in it.
    struct stat shared;
    if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)) {
        const std::string own = base + "/.Trash/" + std::to_string(uid);
        if (OwnFolder(own, uid) == 0) {
            place = {own, false};
            return 0;
        }
    }
    const std::string own = base + "/.Trash-" + std::to_string(uid);
    if (OwnFolder(own, uid) != 0)
        return kNoTrashHere;
    place = {own, false};
    return 0;
}

int MoveToTrash(int folderFd, const std::string& name, const std::string& fullPath, std::uint64_t dev,
                const TrashSetup& setup)
{
    TrashPlace place;
    std::string topDir;
    if (int err = FindTrash(folderFd, dev, setup, place, topDir))
        return err;
    const uid_t uid = UidOf(setup);
    if (OwnFolder(place.Folder + "/files", uid) != 0 || OwnFolder(place.Folder + "/info", uid) != 0)
        return kNoTrashHere;
    UniqueFd files(::open((place.Folder + "/files").c_str(), kFolderFlags | O_NOFOLLOW));
    UniqueFd info(::open((place.Folder + "/info").c_str(), kFolderFlags | O_NOFOLLOW));
    if (!files.IsOpen() || !info.IsOpen())
        return kNoTrashHere;

    // The path the file had, as the trash shows and restores it: the real
    // folder (the one searched may have been reached through a link) and
    // the name; relative to the top folder outside the home trash.
    std::string original = RealPathOf(folderFd);
    if (original.empty())
        original = fullPath.substr(0, fullPath.rfind('/'));
    original += (original == "/" ? "" : "/") + name;
    if (!place.Home) {
        const std::string prefix = topDir == "/" ? "/" : topDir + "/";
        if (original.compare(0, prefix.size(), prefix) != 0)
            return kNoTrashHere;
        original = original.substr(prefix.size());
    }
    const std::time_t now = setup.Now ? setup.Now() : std::time(nullptr);
    const std::string content =
        "[Trash Info]\nPath=" + TrashPathValue(original) + "\nDeletionDate=" + LocalTime(now) + "\n";

    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string trashName = TrashName(name, attempt);
        struct stat taken;
        if (::fstatat(files.Get(), trashName.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        const std::string infoName = trashName + ".trashinfo";
        UniqueFd infoFile(::openat(info.Get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   0600));
        if (!infoFile.IsOpen()) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        auto dropInfo = [&](int err) {
            ::unlinkat(info.Get(), infoName.c_str(), 0);
            return err;
        };
        if (!WriteAll(infoFile.Get(), content) || ::fsync(infoFile.Get()) != 0)
            return dropInfo(errno ? errno : EIO);
        infoFile.Reset();
        int err = ::renameat2(folderFd, name.c_str(), files.Get(), trashName.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
            // No rename without replacing here: a hard link fails on a taken
            // name just the same, and dropping the old name completes it.
            err = ::linkat(folderFd, name.c_str(), files.Get(), trashName.c_str(), 0) == 0 ? 0 : errno;
            if (err == 0 && ::unlinkat(folderFd, name.c_str(), 0) != 0) {
                err = errno;
                ::unlinkat(files.Get(), trashName.c_str(), 0);
            }
        }
        if (err == 0) {
            ::fsync(files.Get());
            return 0;
        }
        dropInfo(err);
        if (err == EEXIST)
            continue;  // taken in the meantime
        if (err == EXDEV)
            return kNoTrashHere;  // never copied: the file stays
        return err;
    }
    return EEXIST;
}

}  // namespace qx
