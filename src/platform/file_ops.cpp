#include "platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_identity.h"
#include "platform/output_file.h"

namespace qx {

namespace {

bool SameAsListed(const struct stat& st, const FileIdentity& listed)
{
    return S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_dev) == listed.Dev &&
           static_cast<std::uint64_t>(st.st_ino) == listed.Ino && st.st_size == listed.Size &&
           MtimeNsOf(st) == listed.MtimeNs;
}

// 0 when `path` is still the listed file, else the errno to report.
int CheckListed(const std::string& path, const FileIdentity& listed)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return errno;
    return SameAsListed(st, listed) ? 0 : kChangedSinceListed;
}

std::string FolderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Makes a directory entry change durable; failures only cost durability.
void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool NoReplaceUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

int RenameNoReplace(const std::string& from, const std::string& to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

bool ProcessAlive(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Closes a file descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

std::optional<long> TempFileOwner(const std::string& name)
{
    std::string prefix = kTempPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const char* p = name.c_str() + prefix.size();
    char* end = nullptr;
    long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0 || std::strlen(end + 1) != 6)
        return std::nullopt;
    return pid;
}

int RealFileOps::DeleteListed(const std::string& path, const FileIdentity& listed)
{
    if (int err = CheckListed(path, listed))
        return err;
    if (int err = Fault(FileStep::Unlink))
        return err;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int RealFileOps::CreateFolders(const std::string& folder)
{
    if (folder.empty())
        return ENOENT;
    std::string path;
    std::size_t pos = 0;
    while (pos <= folder.size()) {
        std::size_t slash = folder.find('/', pos);
        if (slash == std::string::npos)
            slash = folder.size();
        path = folder.substr(0, slash);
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
        if (int err = Fault(FileStep::MakeFolder))
            return err;
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

int RealFileOps::LinkThenUnlink(const std::string& from, const std::string& to)
{
    if (int err = Fault(FileStep::Link))
        return err;
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    int err = Fault(FileStep::UnlinkSource);
    if (err == 0 && ::unlink(from.c_str()) != 0) {
        err = errno;
        // Someone else removed the source name meanwhile: the new name is
        // the file's only one now, and must stay.
        if (err == ENOENT)
            return 0;
    }
    if (err != 0) {
        // Both names lead to the same file: dropping the new one leaves
        // everything as it was.
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

int RealFileOps::MoveListed(const std::string& from, const std::string& to, const FileIdentity& listed)
{
    if (int err = CheckListed(from, listed))
        return err;
    if (options_.AlwaysCopy)
        return CopyAcross(from, to, listed);

    int err = Fault(FileStep::Rename);
    if (err == 0)
        err = RenameNoReplace(from, to);
    if (err == 0)
        return 0;
    if (err == EXDEV)
        return CopyAcross(from, to, listed);
    if (!NoReplaceUnsupported(err))
        return err;

    // The file system cannot rename without replacing: a hard link fails
    // when the target exists, which gives the same guarantee.
    err = LinkThenUnlink(from, to);
    if (err == EXDEV)
        return CopyAcross(from, to, listed);
    return err;
}

void RealFileOps::CleanStaleTemps(const std::string& folder)
{
    if (!cleanedFolders_.insert(folder).second)
        return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    int dfd = ::dirfd(dir);
    while (struct dirent* entry = ::readdir(dir)) {
        auto owner = TempFileOwner(entry->d_name);
        if (!owner || ProcessAlive(*owner))
            continue;
        struct stat st;
        if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dfd, entry->d_name, 0);
    }
    ::closedir(dir);
}

int RealFileOps::CopyAcross(const std::string& from, const std::string& to, const FileIdentity& listed)
{
    const std::string targetFolder = FolderOf(to);

    if (int err = Fault(FileStep::OpenSource))
        return err;
    // Non-blocking: should the name have become a FIFO since it was looked
    // at, opening it must not wait for a writer.
    Fd src{::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (src.fd < 0)
        return errno;
    struct stat srcStat;
    if (::fstat(src.fd, &srcStat) != 0)
        return errno;
    if (!SameAsListed(srcStat, listed))
        return kChangedSinceListed;

    // Refuse early when the target exists: saves copying a large file for
    // nothing. The final no-replace step still guards against a race.
    struct stat targetStat;
    if (::lstat(to.c_str(), &targetStat) == 0)
        return EEXIST;

    CleanStaleTemps(targetFolder);
    if (int err = Fault(FileStep::CreateTemp))
        return err;
    Fd tmp;
    std::string tempPath;  // empty while the temporary file has no name
    if (options_.UnnamedTemp)
        tmp.fd = ::open(targetFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (tmp.fd < 0) {
        if (options_.UnnamedTemp && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        tempPath = targetFolder + (targetFolder == "/" ? "" : "/") + kTempPrefix +
                   std::to_string(::getpid()) + "-XXXXXX";
        tmp.fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
        if (tmp.fd < 0)
            return errno;
    }
    // From here on a failure must not leave the named temporary file behind.
    auto fail = [&](int err) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        return err;
    };

    // Copy the listed size and no more: a file that keeps growing is not
    // the listed file any longer, and must not keep the copy going forever.
    std::vector<char> buffer(options_.BlockSize);
    std::int64_t copied = 0;
    while (copied < listed.Size) {
        std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), listed.Size - copied));
        ssize_t n = ::read(src.fd, buffer.data(), want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            break;  // shorter than listed: found out below
        if (int err = Fault(FileStep::Write))
            return fail(err);
        if (int err = WriteAll(tmp.fd, buffer.data(), static_cast<std::size_t>(n)))
            return fail(err);
        copied += n;
    }

    // The source must not have changed while it was copied.
    struct stat after;
    if (::fstat(src.fd, &after) != 0)
        return fail(errno);
    if (copied != listed.Size || !SameAsListed(after, listed))
        return fail(kChangedSinceListed);

    // Keep owner (where allowed), mode and times; the owner first, as
    // changing it clears the set-id bits of the mode.
    if (::fchown(tmp.fd, srcStat.st_uid, srcStat.st_gid) != 0) {
        // Only the owner's own files can be given to him; not an error.
    }
    ::fchmod(tmp.fd, srcStat.st_mode & 07777);
    struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    if (::futimens(tmp.fd, times) != 0)
        return fail(errno);

    if (int err = Fault(FileStep::Fsync))
        return fail(err);
    if (::fsync(tmp.fd) != 0)
        return fail(errno);

    if (int err = Fault(FileStep::Publish))
        return fail(err);
    int err = 0;
    if (tempPath.empty()) {
        // Give the unnamed file its name; linkat fails if the name exists.
        std::string self = "/proc/self/fd/" + std::to_string(tmp.fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            err = errno;
            if (err == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
                err = ::linkat(tmp.fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
        }
    } else {
        err = RenameNoReplace(tempPath, to);
        if (NoReplaceUnsupported(err)) {
            err = ::link(tempPath.c_str(), to.c_str()) == 0 ? 0 : errno;
            if (err == 0)
                ::unlink(tempPath.c_str());
        }
    }
    if (err != 0)
        return fail(err);
    tempPath.clear();  // the file now has its final name
    SyncFolder(targetFolder);

    // The copy is in place and on disk; only now may the source go, and only
    // if the name still leads to the file that was copied.
    auto dropCopy = [&](int why) {
        struct stat placed, ours;
        if (::lstat(to.c_str(), &placed) == 0 && ::fstat(tmp.fd, &ours) == 0 &&
            placed.st_dev == ours.st_dev && placed.st_ino == ours.st_ino) {
            ::unlink(to.c_str());
            SyncFolder(targetFolder);
        }
        return why;
    };
    // A source that has gone meanwhile (another program deleted it) leaves
    // the finished copy as the only one there may be: it stays, and the file
    // has ended up where it was asked to go.
    struct stat now;
    if (::lstat(from.c_str(), &now) != 0)
        return errno == ENOENT ? 0 : dropCopy(errno);
    if (now.st_dev != srcStat.st_dev || now.st_ino != srcStat.st_ino || !SameAsListed(now, listed))
        return dropCopy(kChangedSinceListed);
    if (int fault = Fault(FileStep::UnlinkSource))
        return dropCopy(fault);
    if (::unlink(from.c_str()) != 0)
        return errno == ENOENT ? 0 : dropCopy(errno);
    SyncFolder(FolderOf(from));
    return 0;
}

std::optional<std::uint64_t> RealFileOps::AvailableBytes(const std::string& folder)
{
    if (Fault(FileStep::StatFs))
        return std::nullopt;
    struct statvfs fs;
    if (::statvfs(folder.c_str(), &fs) != 0)
        return std::nullopt;
    unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
    if (bytes > UINT64_MAX)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(bytes);
}

FileOps& SystemFileOps()
{
    static RealFileOps ops;
    return ops;
}

}  // namespace qx
