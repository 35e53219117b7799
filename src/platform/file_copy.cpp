#include "platform/file_copy.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace qx {

namespace {

// copy_file_range cannot do this pair of files (other file systems, an old
// kernel, a file system without support): read and write instead.
bool RangeCopyUnsupported(int err)
{
    return err == EXDEV || err == ENOSYS || err == EINVAL || err == EOPNOTSUPP || err == EBADF;
}

class BlockCopier {
public:
    BlockCopier(int in, int out, std::size_t block) : in_(in), out_(out), block_(std::max<std::size_t>(block, 1)) {}

    // Copies [offset, offset + length) to the same place in `out`.
    int CopyRange(std::int64_t offset, std::int64_t length, const std::function<int()>& beforeBlock)
    {
        while (length > 0) {
            if (beforeBlock)
                if (int err = beforeBlock())
                    return err;
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(block_)));
            ssize_t n = 0;
            if (useRangeCopy_) {
                loff_t from = offset, to = offset;
                n = ::copy_file_range(in_, &from, out_, &to, want, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && RangeCopyUnsupported(errno)) {
                    useRangeCopy_ = false;
                    continue;
                }
            } else {
                n = ReadWrite(offset, want);
            }
            if (n < 0)
                return errno;
            if (n == 0)
                return ENODATA;
            offset += n;
            length -= n;
        }
        return 0;
    }

private:
    ssize_t ReadWrite(std::int64_t offset, std::size_t want)
    {
        buffer_.resize(block_);
        ssize_t n;
        do
            n = ::pread(in_, buffer_.data(), want, offset);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return n;
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(n)) {
            ssize_t w = ::pwrite(out_, buffer_.data() + done, static_cast<std::size_t>(n) - done,
                                 offset + static_cast<std::int64_t>(done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return -1;
            if (w == 0) {
                errno = EIO;
                return -1;
            }
            done += static_cast<std::size_t>(w);
        }
        return n;
    }

    int in_;
    int out_;
    std::size_t block_;
    bool useRangeCopy_ = true;
    std::vector<char> buffer_;
};

}  // namespace

int CopyContent(int in, int out, std::int64_t size, std::size_t block, const std::function<int()>& beforeBlock)
{
    BlockCopier copier(in, out, block);
    std::int64_t offset = 0;
    while (offset < size) {
        off_t data = ::lseek(in, offset, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;  // nothing but a hole up to the end
            // No hole support: all of it is data.
            if (int err = copier.CopyRange(offset, size - offset, beforeBlock))
                return err;
            break;
        }
        if (data >= size)
            break;
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        const std::int64_t end = hole < 0 ? size : std::min<std::int64_t>(hole, size);
        if (int err = copier.CopyRange(data, end - data, beforeBlock))
            return err;
        offset = end;
    }
    // The length, with a hole up to it where the source ends in one. A
    // source that lost its end meanwhile has changed: the caller compares
    // it with what was listed.
    return ::ftruncate(out, size) == 0 ? 0 : errno;
}

int CopyExtendedAttributes(int in, int out)
{
    std::vector<char> names;
    for (;;) {
        ssize_t n = ::flistxattr(in, nullptr, 0);
        if (n < 0)
            return errno == ENOTSUP ? 0 : errno;
        if (n == 0)
            return 0;
        names.resize(static_cast<std::size_t>(n));
        n = ::flistxattr(in, names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<std::size_t>(n));
            break;
        }
        if (errno != ERANGE)  // grew meanwhile: ask again
            return errno;
    }
    std::vector<char> value;
    for (std::size_t pos = 0; pos < names.size();) {
        const char* name = names.data() + pos;
        pos += std::char_traits<char>::length(name) + 1;
        ssize_t n = ::fgetxattr(in, name, nullptr, 0);
        if (n < 0)
            continue;  // gone meanwhile, or not readable by us
        value.resize(static_cast<std::size_t>(n));
        n = ::fgetxattr(in, name, value.data(), value.size());
        if (n < 0)
            continue;
        if (::fsetxattr(out, name, value.data(), static_cast<std::size_t>(n), 0) != 0) {
            if (errno == ENOSPC || errno == EDQUOT || errno == EIO)
                return errno;
            // An access ACL that cannot go along must stop the copy: without
            // it, the group bits of the mode (the ACL's mask until then)
            // would become the owning group's rights, and could give it
            // access that the ACL withheld.
            if (std::strcmp(name, kAccessAclName) == 0)
                return errno == ENOTSUP ? EOPNOTSUPP : errno;
            // Not supported by the target, or a name space (trusted.,
            // security.) the caller may not write: the file moves without it,
            // as it would with any copy tool.
        }
    }
    return 0;
}

}  // namespace qx
