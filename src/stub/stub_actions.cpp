/*
 * Checks that the process behind the inherited link is the parent that started this program, and
 * carries out removal records against an install manifest. CheckParent proves the peer through
 * socket credentials and /proc. InstalledTree opens the prefix folder once and resolves each
 * record's path from that descriptor part by part, refusing links along the way; a file is
 * unlinked only while its size and SHA-256 still match the manifest. The process helpers let the
 * window wait for a process to end, and RemoveOwnFile deletes this program's file last.
 */
#include "stub/stub_actions.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/errno_map.h"
#include "platform/format_text.h"

namespace qx::stub {
namespace {

std::string Logged(const char* format, const std::string& path)
{
    // Every log entry starts with "\r\n-> ", so entries appended to the log each begin a new line.
    return kLogLineStart + FormatText(Tr("Quorvix", format), path.c_str());
}

std::string CouldNotRemove(const std::string& path, int err)
{
    return kLogLineStart + FormatText(Tr("Quorvix", kFmtCouldNotRemove), path.c_str(), static_cast<int>(ErrnoToCode(err)));
}

std::string ReadLink(const std::string& path)
{
    char buffer[PATH_MAX];
    // One byte less than the buffer is read; a failure or empty result gives "", which CheckParent
    // and RemoveOwnFile treat as no file.
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::optional<int> ParseLinkDescriptor(const char* argument)
{
    if (!argument || !*argument)
        return std::nullopt;
    long long n = 0;
    for (const char* p = argument; *p; ++p) {
        if (*p < '0' || *p > '9')
            return std::nullopt;
        // n is checked after each digit, so it never exceeds INT_MAX before the next multiply and
        // cannot overflow a long long. "0042" parses as 42; 0 to 2 are rejected below as the
        // standard descriptors.
        n = n * 10 + (*p - '0');
        if (n > INT_MAX)
            return std::nullopt;
    }
    if (n <= STDERR_FILENO)
        return std::nullopt;
    return static_cast<int>(n);
}

std::optional<TrustedParent> CheckParent(int fd)
{
    int type = 0;
    socklen_t size = sizeof type;
    // The descriptor must be a stream socket, bound in the Unix domain, whose kernel-reported peer
    // credentials come back at full size.
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
        return std::nullopt;
    sockaddr_un address{};
    socklen_t addressSize = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressSize) != 0 || address.sun_family != AF_UNIX)
        return std::nullopt;
    ucred cred{};
    size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return std::nullopt;
    const pid_t parent = ::getppid();
    // The peer must be the parent itself, with a pid above 1, and run as this process's effective
    // user.
    if (cred.pid <= 1 || cred.pid != parent || cred.uid != ::geteuid())
        return std::nullopt;
    const std::string exe = "/proc/" + std::to_string(parent) + "/exe";
    const std::string program = ReadLink(exe);
    struct stat running, file;
    // The path /proc/PID/exe reads as must be absolute, name a regular file when not followed, and
    // be the same inode as the running image, so a file put in its place since start is rejected.
    if (program.empty() || program.front() != '/' || ::stat(exe.c_str(), &running) != 0 ||
        ::lstat(program.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || !SameFile(running, file))
        return std::nullopt;
    // Still the same parent: had it ended meanwhile, this process would
    // have been handed to another.
    if (::getppid() != parent)
        return std::nullopt;
    return TrustedParent{parent, program};
}

// ---- InstalledTree ----

InstalledTree::InstalledTree(InstalledCopy installed) : installed_(std::move(installed))
{
    // A failed open leaves prefixFd_ at -1; OpenParent then fails with ENOENT for every path, so
    // nothing is removed.
    prefixFd_ = ::open(installed_.Prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

InstalledTree::~InstalledTree()
{
    if (prefixFd_ >= 0)
        ::close(prefixFd_);
}

int InstalledTree::OpenParent(const std::string& relative, std::string& leaf) const
{
    if (prefixFd_ < 0) {
        errno = ENOENT;
        return -1;
    }
    // The walk works on a duplicate, keeping prefixFd_ open; each step closes the folder before it
    // and keeps openat's errno. "share/icons/x.svg" opens share, then icons, and returns icons
    // with leaf "x.svg".
    int fd = ::fcntl(prefixFd_, F_DUPFD_CLOEXEC, 0);
    std::size_t start = 0;
    for (std::size_t slash = relative.find('/'); fd >= 0 && slash != std::string::npos;
         slash = relative.find('/', start)) {
        const std::string part = relative.substr(start, slash - start);
        // O_NOFOLLOW makes any link among the folder parts fail the walk.
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        ::close(fd);
        errno = err;
        fd = next;
        start = slash + 1;
    }
    leaf = relative.substr(start);
    return fd;
}

std::string InstalledTree::DeleteFile(const std::string& path)
{
    const std::string& prefix = installed_.Prefix;
    // The path must start with the prefix, and the rest must be the manifest itself, a listed link
    // or a listed file.
    if (path.compare(0, prefix.size(), prefix) != 0)
        return Logged(kFmtNotInstalled, path);
    const std::string relative = path.substr(prefix.size());
    const bool isManifest = relative == installed_.Manifest.Self;
    const auto& files = installed_.Manifest.Files;
    const auto entry =
        std::find_if(files.begin(), files.end(), [&](const ManifestFile& f) { return f.Path == relative; });
    const auto& links = installed_.Manifest.Links;
    const bool isLink = std::find(links.begin(), links.end(), relative) != links.end();
    if (!isManifest && !isLink && entry == files.end())
        return Logged(kFmtNotInstalled, path);

    std::string leaf;
    const int folder = OpenParent(relative, leaf);
    if (folder < 0)
        return CouldNotRemove(path, errno);
    std::string log;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW examines the entry itself, never what a link points to.
    if (::fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        log = CouldNotRemove(path, errno);
    } else if (S_ISLNK(st.st_mode)) {
        // A link put in the file's place goes as a link; what it points to
        // is never looked at.
        if (::unlinkat(folder, leaf.c_str(), 0) != 0)
            log = CouldNotRemove(path, errno);
    } else if (isLink) {
        log = Logged(kFmtChangedKept, path);  // a file where the install put a link
    } else if (!S_ISREG(st.st_mode)) {
        log = CouldNotRemove(path, EPERM);  // folders, devices: not the file that was installed
    } else {
        bool unchanged = isManifest;
        if (!unchanged) {
            // entry is valid here: a path that is neither the manifest nor a link passed only by
            // being listed. SameFile ties the opened file to the entry just examined, so size and
            // hash are those of what gets unlinked.
            const int fd = ::openat(folder, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat opened;
            unchanged = fd >= 0 && ::fstat(fd, &opened) == 0 && SameFile(opened, st) &&
                        static_cast<std::uint64_t>(opened.st_size) == entry->Size &&
                        Sha256OfDescriptor(fd) == entry->Sha256;
            if (fd >= 0)
                ::close(fd);
        }
        if (!unchanged)
            log = Logged(kFmtChangedKept, path);
        else if (::unlinkat(folder, leaf.c_str(), 0) != 0)
            log = CouldNotRemove(path, errno);
    }
    ::close(folder);
    return log;
}

std::string InstalledTree::RemoveFolder(const std::string& path)
{
    const std::string& prefix = installed_.Prefix;
    // A path outside the prefix becomes "" and is refused; trailing slashes are dropped so
    // "share/doc/" matches a listed "share/doc".
    std::string relative = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : std::string();
    while (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    const auto& folders = installed_.Manifest.Folders;
    if (relative.empty() || std::find(folders.begin(), folders.end(), relative) == folders.end())
        return Logged(kFmtNotInstalled, path);
    std::string leaf;
    const int parent = OpenParent(relative, leaf);
    struct stat st;
    // AT_REMOVEDIR removes only an empty folder; any failure, a non-empty folder included, is
    // logged as the folder being kept.
    const bool removed = parent >= 0 && ::fstatat(parent, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                         S_ISDIR(st.st_mode) && ::unlinkat(parent, leaf.c_str(), AT_REMOVEDIR) == 0;
    if (parent >= 0)
        ::close(parent);
    return removed ? std::string() : Logged(kFmtFolderKept, path);
}

// ---- Processes and the program's own file ----

int OpenProcessForWaiting(std::uint32_t pid)
{
#ifdef SYS_pidfd_open
    // 0 and numbers above INT_MAX are refused before the cast to the signed pid_t.
    if (pid == 0 || pid > INT_MAX)
        return -1;
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    (void)pid;
    return -1;
#endif
}

bool ProcessStillThere(std::uint32_t pid)
{
    if (pid == 0 || pid > INT_MAX)
        return false;
    // Signal 0 only asks whether the process exists; EPERM means it exists under another user, so
    // it still counts.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string OwnFile()
{
    return ReadLink("/proc/self/exe");
}

void RemoveOwnFile(const std::string& path)
{
    struct stat self, file;
    if (path.empty() || ::stat("/proc/self/exe", &self) != 0 || ::lstat(path.c_str(), &file) != 0)
        return;
    // The file is unlinked only when the path, not followed, is still the inode this process runs
    // from.
    if (S_ISREG(file.st_mode) && SameFile(file, self))
        ::unlink(path.c_str());
}

}  // namespace qx::stub
