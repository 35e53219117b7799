// Deleting listed files: only while they are what the search listed, and,
// where a copy is to be kept, only while that copy has the same bytes.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_ops.h"
#include "platform/folder_fd.h"
#include "platform/listed_file.h"

namespace qx {

namespace {

// Folders kept open over a run: the files of a group mostly lie in a few.
constexpr std::size_t kOpenFolders = 8;
// The bytes of both files are compared in blocks of this size.
constexpr std::size_t kCompareBlock = 1u << 20;

constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool SameFile(const FileIdentity& a, const FileIdentity& b) { return a.Dev == b.Dev && a.Ino == b.Ino; }

int LockError(int err) { return err == EWOULDBLOCK ? kInUseByAnotherRun : err; }

// Reads up to `length` bytes at `offset`; fewer only at the end of the file.
// -1 with errno on an error.
ssize_t ReadAt(int fd, unsigned char* buffer, std::size_t length, off_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, buffer + done, length - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// Opens the file `name` of `folder`, checks that it is still the listed
// file, and takes the exclusive lock of a file about to go: another Quorvix
// process keeping it as its copy holds a shared lock that refuses ours.
int OpenToRemove(int folder, const std::string& name, const FileIdentity& listed, UniqueFd& out)
{
    UniqueFd file(::openat(folder, name.c_str(), kReadFlags));
    if (!file.IsOpen())
        return errno;
    struct stat st;
    if (::fstat(file.Get(), &st) != 0)
        return errno;
    if (!SameAsListed(st, listed))
        return kChangedSinceListed;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return LockError(errno);
    out = std::move(file);
    return 0;
}

}  // namespace

int RealFileOps::ListedFolder(const std::string& path, const FileIdentity& listed, int& folder, std::string& name)
{
    std::string dir;
    if (int err = SplitListedPath(path, dir, name))
        return err;
    for (auto it = folders_.begin(); it != folders_.end(); ++it) {
        if (it->Dev == listed.FolderDev && it->Ino == listed.FolderIno && it->Path == dir) {
            std::rotate(it, it + 1, folders_.end());  // newest last
            folder = folders_.back().Fd.Get();
            return 0;
        }
    }
    UniqueFd fd;
    if (int err = OpenListedFolder(dir, listed.FolderDev, listed.FolderIno, fd))
        return err;
    if (folders_.size() == kOpenFolders)
        folders_.erase(folders_.begin());
    folders_.push_back({dir, listed.FolderDev, listed.FolderIno, std::move(fd)});
    folder = folders_.back().Fd.Get();
    return 0;
}

void RealFileOps::EndRun()
{
    kept_.reset();
    folders_.clear();
    compareBuffer_.clear();
    compareBuffer_.shrink_to_fit();
}

int RealFileOps::Remove(int folder, const std::string& name, const std::string& path, const FileIdentity& listed,
                        Removal removal)
{
    if (int err = Fault(FileStep::Unlink))
        return err;
    if (removal == Removal::Trash)
        return MoveToTrash(folder, name, path, listed.Dev, options_.Trash);
    return ::unlinkat(folder, name.c_str(), 0) == 0 ? 0 : errno;
}

int RealFileOps::DeleteListed(const std::string& path, const FileIdentity& listed, Removal removal)
{
    int folder = -1;
    std::string name;
    if (int err = ListedFolder(path, listed, folder, name))
        return err;
    if (int err = CheckListedAt(folder, name, listed))
        return err;
    // A file nobody may read cannot be held by anyone either, and goes
    // without the lock.
    UniqueFd file;
    if (int err = OpenToRemove(folder, name, listed, file); err != 0 && err != EACCES)
        return err;
    if (int err = CheckListedAt(folder, name, listed))
        return err;
    return Remove(folder, name, path, listed, removal);
}

int RealFileOps::HoldKept(const std::string& path, const FileIdentity& listed, int& fd, int& folder, std::string& name)
{
    if (int err = ListedFolder(path, listed, folder, name))
        return err == EINVAL ? err : kKeptCopyChanged;
    if (kept_ && kept_->Path == path && SameFile(kept_->Listed, listed) && kept_->Listed.Size == listed.Size &&
        kept_->Listed.MtimeNs == listed.MtimeNs) {
        fd = kept_->Fd.Get();
        return 0;
    }
    kept_.reset();
    UniqueFd file(::openat(folder, name.c_str(), kReadFlags));
    if (!file.IsOpen())
        return errno == ENOENT || errno == ELOOP ? kKeptCopyChanged : errno == EACCES ? kKeptCopyUnreadable : errno;
    struct stat st;
    if (::fstat(file.Get(), &st) != 0 || !SameAsListed(st, listed))
        return kKeptCopyChanged;
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0)
        return LockError(errno);
    kept_ = KeptCopy{path, listed, std::move(file)};
    fd = kept_->Fd.Get();
    return 0;
}

int RealFileOps::CompareContent(int victim, int kept, std::int64_t size)
{
    // The listed size is compared; whether either file has another size
    // now is told by the checks after the comparison.
    if (compareBuffer_.empty())
        compareBuffer_.resize(2 * kCompareBlock);
    unsigned char* a = compareBuffer_.data();
    unsigned char* b = a + kCompareBlock;
    off_t offset = 0;
    do {
        if (int err = Fault(FileStep::Compare))
            return err;
        const std::size_t length = static_cast<std::size_t>(std::min<std::int64_t>(kCompareBlock, size - offset));
        const ssize_t gotA = ReadAt(victim, a, length, offset);
        if (gotA < 0)
            return errno;
        if (static_cast<std::size_t>(gotA) < length)
            return kChangedSinceListed;  // shorter than listed
        const ssize_t gotB = ReadAt(kept, b, length, offset);
        if (gotB < 0)
            return kKeptCopyUnreadable;
        if (static_cast<std::size_t>(gotB) < length)
            return kKeptCopyChanged;
        if (std::memcmp(a, b, length) != 0)
            return kKeptCopyDiffers;
        offset += static_cast<off_t>(length);
    } while (offset < size);
    return 0;
}

int RealFileOps::DeleteDuplicate(const std::string& path, const FileIdentity& listed, const std::string& keptPath,
                                 const FileIdentity& keptListed, Removal removal)
{
    int folder = -1;
    std::string name;
    if (int err = ListedFolder(path, listed, folder, name))
        return err;
    if (int err = CheckListedAt(folder, name, listed))
        return err;
    if (listed.Size != keptListed.Size)
        return kKeptCopyDiffers;

    int keptFolder = -1;
    std::string keptName;
    if (SameFile(listed, keptListed)) {
        // Two names of one file: removing this one leaves the content under
        // the other, which must still be there.
        if (ListedFolder(keptPath, keptListed, keptFolder, keptName) != 0 ||
            CheckListedAt(keptFolder, keptName, keptListed) != 0)
            return kKeptCopyChanged;
        if (keptFolder == folder && keptName == name)
            return kKeptCopyChanged;  // the same name twice
        return Remove(folder, name, path, listed, removal);
    }

    UniqueFd victim;
    if (int err = OpenToRemove(folder, name, listed, victim))
        return err;

    int kept = -1;
    if (int err = HoldKept(keptPath, keptListed, kept, keptFolder, keptName))
        return err;
    if (int err = CompareContent(victim.Get(), kept, listed.Size))
        return err;

    // Nothing may have changed while the bytes were compared: both names
    // still lead to the files that were opened (same inode), and those still
    // have their listed size and modification time.
    if (CheckListedAt(keptFolder, keptName, keptListed) != 0) {
        kept_.reset();
        return kKeptCopyChanged;
    }
    if (int err = CheckListedAt(folder, name, listed))
        return err;
    return Remove(folder, name, path, listed, removal);
}

}  // namespace qx
