/*
 * FolderCache keeps a small set of folder descriptors and evicts the least recently used. File
 * only records a folder it sees for the first time, opens it when another file of it comes while
 * it is still recorded, and otherwise hands out the full path. ContentFile opens what File returns
 * with openat, neither following a final link nor blocking, and falls back to OpenAnyLength for
 * names the system rejects as too long. CheckRegular then keeps the size or closes anything else.
 * Reads go through pread at explicit offsets.
 */
#include "platform/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>

#include <algorithm>
#include <cerrno>

#include "platform/long_path.h"

namespace qx {

const int kCurrentFolder = AT_FDCWD;

namespace {

constexpr std::size_t kLongPath = PATH_MAX - 1;

}  // namespace

// A capacity of 0 becomes 1, so Take always has an entry to reuse.
FolderCache::FolderCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

FolderCache::~FolderCache()
{
    for (const Entry& e : entries_)
        if (e.Fd >= 0)
            ::close(e.Fd);
}

FolderCache::Entry* FolderCache::Find(const std::string& folder)
{
    for (Entry& e : entries_) {
        // Both the address and the text must match: a string freed and replaced at the same
        // address by another folder is not taken for the old one.
        if (e.Key == &folder && e.Path == folder) {
            e.LastUse = ++uses_;
            return &e;
        }
    }
    return nullptr;
}

FolderCache::Entry& FolderCache::Take(const std::string& folder)
{
    Entry* slot = nullptr;
    if (entries_.size() < capacity_) {
        slot = &entries_.emplace_back();
    } else {
        // At capacity the entry with the smallest LastUse, stamped from the ever-growing uses_, is
        // reused and its descriptor closed.
        slot = &*std::min_element(entries_.begin(), entries_.end(),
                                  [](const Entry& a, const Entry& b) { return a.LastUse < b.LastUse; });
        if (slot->Fd >= 0)
            ::close(slot->Fd);
    }
    slot->Key = &folder;
    slot->Path = folder;
    // A new entry is unopened, so a folder seen once costs no open.
    slot->Fd = -1;
    slot->LastUse = ++uses_;
    return *slot;
}

int FolderCache::Open(const std::string& folder)
{
    Entry* e = Find(folder);
    if (!e)
        e = &Take(folder);
    if (e->Fd < 0)
        e->Fd = OpenAnyLength(AT_FDCWD, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    // A folder that cannot be opened is tried again next time, as opening
    // its files by their full paths would.
    return e->Fd;
}

ContentFileRef FolderCache::File(const std::string& folder, const std::string& name)
{
    Entry* e = Find(folder);
    // A path longer than the system takes at once is opened through its
    // folder: opening the folder goes down a piece at a time.
    const bool longPath = folder.size() + name.size() >= kLongPath;
    if (e || longPath) {
        // An entry with Fd -1 was seen once; this second file opens it now.
        const int fd = e && e->Fd >= 0 ? e->Fd : Open(folder);
        if (fd >= 0)
            return ContentFileRef{fd, name.c_str()};
        // The full path of a long file would be refused anyway; Folder -1 makes ContentFile report
        // EBADF.
        if (longPath)
            return ContentFileRef{-1, name.c_str()};
    } else {
        Take(folder);  // seen once: opened if another of its files follows soon
    }
    // fullPath_ is reused, so the returned Name holds only until the next call.
    fullPath_.assign(folder).append(name);
    return ContentFileRef{kCurrentFolder, fullPath_.c_str()};
}

ContentFile::ContentFile(const ContentFileRef& ref) : ContentFile(ref, Unchecked)
{
    CheckRegular();
}

bool FailsForGood(int error)
{
    return error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR || error == ELOOP ||
           error == kNotRegularFile;
}

ContentFile::ContentFile(const ContentFileRef& ref, UncheckedTag)
{
    if (ref.Folder < 0 && ref.Folder != kCurrentFolder) {
        error_ = EBADF;  // its folder could not be opened: tried again next time
        return;
    }
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::openat(ref.Folder, ref.Name, kFlags);
    // OpenAnyLength is tried only for ENAMETOOLONG; other failures keep their errno.
    if (fd_ < 0 && errno == ENAMETOOLONG)
        fd_ = OpenAnyLength(ref.Folder, ref.Name, kFlags);
    if (fd_ < 0)
        error_ = errno;
}

bool ContentFile::CheckRegular()
{
    if (fd_ < 0)
        return false;
    struct stat st{};
    const bool statted = ::fstat(fd_, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // The error is taken before the descriptor is closed, so close cannot change the errno
        // kept.
        error_ = statted ? kNotRegularFile : errno;
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = st.st_size;
    return true;
}

ContentFile::~ContentFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void ContentFile::ExpectSequentialReads() const
{
    if (fd_ >= 0)
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool ContentFile::ReadExactly(void* buffer, std::size_t length, std::int64_t offset) const
{
    return ReadUpTo(buffer, length, offset) == length;
}

std::size_t ContentFile::ReadOnce(void* buffer, std::size_t length, std::int64_t offset) const
{
    for (;;) {
        const ssize_t got = fd_ >= 0 ? ::pread(fd_, buffer, length, offset) : -1;
        if (got < 0 && errno == EINTR)
            continue;
        // An error and the end of the file both give 0.
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

std::int64_t ContentFile::NextData(std::int64_t offset, std::int64_t end) const
{
    const off_t at = ::lseek(fd_, offset, SEEK_DATA);
    if (at >= 0)
        return std::min<std::int64_t>(at, end);
    // ENXIO means only a hole follows offset, so no data comes before end.
    return errno == ENXIO ? end : -1;
}

std::int64_t ContentFile::NextHole(std::int64_t offset, std::int64_t end) const
{
    const off_t at = ::lseek(fd_, offset, SEEK_HOLE);
    if (at >= 0)
        return std::min<std::int64_t>(at, end);
    return -1;
}

std::size_t ContentFile::ReadUpTo(void* buffer, std::size_t length, std::int64_t offset) const
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    // Loops until `length` bytes are read or pread gives 0 or an error; ReadExactly counts a
    // shorter result as failure.
    while (fd_ >= 0 && done < length) {
        const ssize_t got = ::pread(fd_, bytes + done, length - done, offset + static_cast<std::int64_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace qx
