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
    if (dir_)
        ::closedir(static_cast<DIR*>(dir_));  // closes fd_ too
    else if (fd_ >= 0)
        ::close(fd_);
    dir_ = nullptr;
    fd_ = -1;
}

DirReader::DirReader(DirReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      dir_(std::exchange(other.dir_, nullptr)),
      dev_(other.dev_),
      ino_(other.ino_)
{
}

DirReader& DirReader::operator=(DirReader&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        dir_ = std::exchange(other.dir_, nullptr);
        dev_ = other.dev_;
        ino_ = other.ino_;
    }
    return *this;
}

DirReader DirReader::OpenPath(const std::string& path)
{
    return DirReader(::open(path.c_str(), kDirFlags));
}

DirReader DirReader::OpenChild(const std::string& name) const
{
    if (fd_ < 0)
        return DirReader();
    return DirReader(::openat(fd_, name.c_str(), kDirFlags | O_NOFOLLOW));
}

std::vector<DirEntry> DirReader::ReadSorted(bool skipDotNames,
                                            const std::function<bool()>& keepGoing)
{
    constexpr unsigned kAskEvery = 256;
    std::vector<DirEntry> entries;
    if (fd_ < 0 || dir_)
        return entries;
    DIR* dir = ::fdopendir(fd_);
    if (!dir)
        return entries;
    dir_ = dir;

    for (unsigned count = 1;; ++count) {
        if (keepGoing && count % kAskEvery == 0 && !keepGoing())
            break;
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d)
            break;  // the end, or an error: keep what was read
        const char* name = d->d_name;
        if (name[0] == '.') {
            if (skipDotNames)
                continue;
            if (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))
                continue;
        }
        struct stat st;
        if (::fstatat(fd_, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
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
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.Name < b.Name; });
    return entries;
}

}  // namespace qx
