#include "platform/dir_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_identity.h"
#include "platform/long_path.h"

namespace qx {
namespace {

// O_NONBLOCK: should the entry have been swapped for a FIFO since it was
// looked at, opening it must not wait for a writer (O_DIRECTORY refuses it).
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

EntryKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    return EntryKind::Other;
}

// Adds the entry `name` of the folder open as `dirFd`, unless it is left out.
void AddEntry(int dirFd, const char* name, bool skipDotNames, std::vector<DirEntry>& entries)
{
    if (name[0] == '.') {
        if (skipDotNames)
            return;
        if (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))
            return;
    }
    struct stat st;
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;  // gone meanwhile
    DirEntry& e = entries.emplace_back();
    e.Name = name;
    e.Kind = KindOf(st.st_mode);
    e.Uid = st.st_uid;
    e.Links = st.st_nlink;
    e.Dev = st.st_dev;
    e.Ino = st.st_ino;
    e.Size = st.st_size;
    e.MtimeSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    e.MtimeNs = MtimeNsOf(st);
}

void SortByName(std::vector<DirEntry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.Name < b.Name; });
}

}  // namespace

DirReader::DirReader(int fd) : fd_(fd)
{
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
}

DirReader::~DirReader() { Close(); }

void DirReader::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    read_ = false;
}

DirReader::DirReader(DirReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      read_(std::exchange(other.read_, false)),
      dev_(other.dev_),
      ino_(other.ino_)
{
}

DirReader& DirReader::operator=(DirReader&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        read_ = std::exchange(other.read_, false);
        dev_ = other.dev_;
        ino_ = other.ino_;
    }
    return *this;
}

DirReader DirReader::OpenPath(const std::string& path)
{
    return DirReader(OpenAnyLength(AT_FDCWD, path, kDirFlags));
}

DirReader DirReader::OpenChild(const std::string& name) const
{
    if (fd_ < 0)
        return DirReader();
    return DirReader(::openat(fd_, name.c_str(), kDirFlags | O_NOFOLLOW));
}

DirReader DirReader::OpenFoundPath(const std::string& path)
{
    return DirReader(OpenAnyLength(AT_FDCWD, path, kDirFlags | O_NOFOLLOW));
}

std::vector<DirEntry> DirReader::ReadSorted(bool skipDotNames,
                                            const std::function<bool()>& keepGoing)
{
    std::vector<DirEntry> entries;
    ReadAllSorted(skipDotNames, entries, keepGoing);  // an early stop keeps what was read
    return entries;
}

bool DirReader::ReadAllSorted(bool skipDotNames, std::vector<DirEntry>& entries,
                              const std::function<bool()>& keepGoing)
{
    constexpr unsigned kAskEvery = 256;
    entries.clear();
    if (fd_ < 0 || read_)
        return false;
    read_ = true;

    // The raw records straight into a buffer on the stack: a directory
    // stream would allocate (and free) a buffer of this size for every
    // folder, which costs more than it seems once several threads read.
    alignas(dirent64) char buffer[32768];
    unsigned count = 0;
    for (;;) {
        const ssize_t got = ::getdents64(fd_, buffer, sizeof buffer);
        if (got <= 0) {
            SortByName(entries);
            return got == 0;  // the end, or an error
        }
        for (ssize_t at = 0; at < got;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            if (keepGoing && ++count % kAskEvery == 0 && !keepGoing()) {
                SortByName(entries);
                return false;
            }
            AddEntry(fd_, d->d_name, skipDotNames, entries);
        }
    }
}

}  // namespace qx
