#include "platform/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/file_copy.h"
#include "platform/file_identity.h"
#include "platform/listed_file.h"

namespace qx {

namespace {

// Opens the folder of `path`, checked to be the one the search walked, gives
// the file's name in it, and checks that the file there is still the listed
// one. 0 or the errno to report.
int OpenListedFile(const std::string& path, const FileIdentity& listed, UniqueFd& folder, std::string& name)
{
    std::string dir;
    if (int err = SplitListedPath(path, dir, name))
        return err;
    if (int err = OpenListedFolder(dir, listed.FolderDev, listed.FolderIno, folder))
        return err;
    return CheckListedAt(folder.Get(), name, listed);
}

// Makes a directory entry change durable; failures only cost durability.
void SyncFolder(int dirFd)
{
    UniqueFd fd = ReopenFolder(dirFd);
    if (fd.IsOpen())
        ::fsync(fd.Get());
}

bool NoReplaceUnsupported(int err)
{
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP;
}

bool ProcessAlive(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Six random letters and digits for a temporary file name.
std::string RandomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(std::rand());
    std::string out;
    for (unsigned char b : bytes)
        out += kChars[b % (sizeof kChars - 1)];
    return out;
}

}  // namespace

struct RealFileOps::Place {
    int Dir;
    const std::string& Name;
};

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

int RealFileOps::CheckListed(const std::string& path, const FileIdentity& listed)
{
    UniqueFd folder;
    std::string name;
    return OpenListedFile(path, listed, folder, name);
}

int RealFileOps::LinkThenUnlink(const Place& from, const Place& to)
{
    if (int err = Fault(FileStep::Link))
        return err;
    if (::linkat(from.Dir, from.Name.c_str(), to.Dir, to.Name.c_str(), 0) != 0)
        return errno;
    int err = Fault(FileStep::UnlinkSource);
    if (err == 0 && ::unlinkat(from.Dir, from.Name.c_str(), 0) != 0) {
        err = errno;
        // Someone else removed the source name meanwhile: the new name is
        // the file's only one now, and must stay.
        if (err == ENOENT)
            return 0;
    }
    if (err != 0) {
        // Both names lead to the same file: dropping the new one leaves
        // everything as it was.
        ::unlinkat(to.Dir, to.Name.c_str(), 0);
        return err;
    }
    return 0;
}

int RealFileOps::MoveListed(const std::string& from, const FileIdentity& listed, const std::string& destination,
                            const std::string& relative)
{
    UniqueFd target;
    if (int err = EnterTargetFolder(destination, relative, [this] { return Fault(FileStep::MakeFolder); }, target))
        return err;
    UniqueFd source;
    std::string name;
    if (int err = OpenListedFile(from, listed, source, name))
        return err;
    const Place src{source.Get(), name};
    const Place dst{target.Get(), name};
    if (options_.AlwaysCopy)
        return CopyAcross(src, dst, listed);

    int err = Fault(FileStep::Rename);
    if (err == 0)
        err = ::renameat2(src.Dir, name.c_str(), dst.Dir, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (err == 0)
        return 0;
    if (err == EXDEV)
        return CopyAcross(src, dst, listed);
    if (!NoReplaceUnsupported(err))
        return err;

    // The file system cannot rename without replacing: a hard link fails
    // when the target exists, which gives the same guarantee.
    err = LinkThenUnlink(src, dst);
    if (err == EXDEV)
        return CopyAcross(src, dst, listed);
    return err;
}

void RealFileOps::CleanStaleTemps(int folderFd)
{
    struct stat st;
    if (::fstat(folderFd, &st) != 0 ||
        !cleanedFolders_.insert({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}).second)
        return;
    UniqueFd readable = ReopenFolder(folderFd);
    if (!readable.IsOpen())
        return;
    DIR* dir = ::fdopendir(readable.Get());
    if (!dir)
        return;
    readable.Release();  // the stream owns it now
    const int dfd = ::dirfd(dir);
    while (struct dirent* entry = ::readdir(dir)) {
        auto owner = TempFileOwner(entry->d_name);
        if (!owner || ProcessAlive(*owner))
            continue;
        struct stat file;
        if (::fstatat(dfd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode))
            ::unlinkat(dfd, entry->d_name, 0);
    }
    ::closedir(dir);
}

int RealFileOps::CopyAcross(const Place& from, const Place& to, const FileIdentity& listed)
{
    if (int err = Fault(FileStep::OpenSource))
        return err;
    // Non-blocking: should the name have become a FIFO since it was looked
    // at, opening it must not wait for a writer.
    UniqueFd src(::openat(from.Dir, from.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!src.IsOpen())
        return errno;
    struct stat srcStat;
    if (::fstat(src.Get(), &srcStat) != 0)
        return errno;
    if (!SameAsListed(srcStat, listed))
        return kChangedSinceListed;

    // Refuse early when the target exists: saves copying a large file for
    // nothing. The final no-replace step still guards against a race.
    struct stat targetStat;
    if (::fstatat(to.Dir, to.Name.c_str(), &targetStat, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;

    CleanStaleTemps(to.Dir);
    if (int err = Fault(FileStep::CreateTemp))
        return err;
    UniqueFd tmp;
    std::string tempName;  // empty while the temporary file has no name
    if (options_.UnnamedTemp)
        tmp = UniqueFd(::openat(to.Dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!tmp.IsOpen()) {
        if (options_.UnnamedTemp && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        for (int attempt = 0; attempt < 100 && !tmp.IsOpen(); ++attempt) {
            tempName = kTempPrefix + std::to_string(::getpid()) + "-" + RandomSuffix();
            tmp = UniqueFd(::openat(to.Dir, tempName.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!tmp.IsOpen() && errno != EEXIST)
                return errno;
        }
        if (!tmp.IsOpen())
            return EEXIST;
    }
    // From here on a failure must not leave the named temporary file behind.
    auto fail = [&](int err) {
        if (!tempName.empty())
            ::unlinkat(to.Dir, tempName.c_str(), 0);
        return err;
    };

    // Copy the listed size and no more: a file that keeps growing is not
    // the listed file any longer, and must not keep the copy going forever.
    int err = CopyContent(src.Get(), tmp.Get(), listed.Size, options_.BlockSize,
                          [this] { return Fault(FileStep::Write); });
    if (err == ENODATA)
        err = kChangedSinceListed;  // shorter than listed
    if (err != 0)
        return fail(err);

    // The source must not have changed while it was copied.
    struct stat after;
    if (::fstat(src.Get(), &after) != 0)
        return fail(errno);
    if (!SameAsListed(after, listed))
        return fail(kChangedSinceListed);

    // Keep owner (where allowed), extended attributes (ACLs among them),
    // mode and times. The owner first, as changing it clears the set-id
    // bits of the mode and file capabilities.
    if (::fchown(tmp.Get(), srcStat.st_uid, srcStat.st_gid) != 0) {
        // Only the owner's own files can be given to him; not an error.
    }
    if (int xattrErr = CopyExtendedAttributes(src.Get(), tmp.Get()))
        return fail(xattrErr);
    if (int fault = Fault(FileStep::Attributes))
        return fail(fault);
    if (::fchmod(tmp.Get(), srcStat.st_mode & 07777) != 0)
        return fail(errno);
    struct timespec times[2] = {srcStat.st_atim, srcStat.st_mtim};
    if (::futimens(tmp.Get(), times) != 0)
        return fail(errno);

    if (int fault = Fault(FileStep::Fsync))
        return fail(fault);
    if (::fsync(tmp.Get()) != 0)
        return fail(errno);

    if (int fault = Fault(FileStep::Publish))
        return fail(fault);
    if (tempName.empty()) {
        // Give the unnamed file its name; linkat fails if the name exists.
        std::string self = "/proc/self/fd/" + std::to_string(tmp.Get());
        if (::linkat(AT_FDCWD, self.c_str(), to.Dir, to.Name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            err = errno;
            if (err == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
                err = ::linkat(tmp.Get(), "", to.Dir, to.Name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
        }
    } else {
        err = ::renameat2(to.Dir, tempName.c_str(), to.Dir, to.Name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        if (NoReplaceUnsupported(err)) {
            err = ::linkat(to.Dir, tempName.c_str(), to.Dir, to.Name.c_str(), 0) == 0 ? 0 : errno;
            if (err == 0)
                ::unlinkat(to.Dir, tempName.c_str(), 0);
        }
    }
    if (err != 0)
        return fail(err);
    tempName.clear();  // the file now has its final name
    SyncFolder(to.Dir);

    // The copy is in place and on disk; only now may the source go, and only
    // if the name still leads to the file that was copied.
    auto dropCopy = [&](int why) {
        struct stat placed, ours;
        if (::fstatat(to.Dir, to.Name.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(tmp.Get(), &ours) == 0 &&
            placed.st_dev == ours.st_dev && placed.st_ino == ours.st_ino) {
            ::unlinkat(to.Dir, to.Name.c_str(), 0);
            SyncFolder(to.Dir);
        }
        return why;
    };
    // A source that has gone meanwhile (another program deleted it) leaves
    // the finished copy as the only one there may be: it stays, and the file
    // has ended up where it was asked to go.
    struct stat now;
    if (::fstatat(from.Dir, from.Name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : dropCopy(errno);
    if (now.st_dev != srcStat.st_dev || now.st_ino != srcStat.st_ino || !SameAsListed(now, listed))
        return dropCopy(kChangedSinceListed);
    if (int fault = Fault(FileStep::UnlinkSource))
        return dropCopy(fault);
    if (::unlinkat(from.Dir, from.Name.c_str(), 0) != 0)
        return errno == ENOENT ? 0 : dropCopy(errno);
    SyncFolder(from.Dir);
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
