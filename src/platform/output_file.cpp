/*
 * Writes files from their start through a POSIX descriptor and reports errno values: Create opens
 * the file, Write sends every byte through WriteAll, and Close (also run by the destructor)
 * releases it.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qx {

OutputFile::~OutputFile()
{
    Close();
}

int OutputFile::Create(const std::string& path)
{
    // Any file already open is closed first, so one object can be reused for a new path.
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return errno;
    // Non-blocking only for the open: writes to a pipe or device should
    // wait as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    return 0;
}

int OutputFile::Write(std::string_view bytes)
{
    return fd_ < 0 ? EBADF : WriteAll(fd_, bytes.data(), bytes.size());
}

int OutputFile::Close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    // fd_ is reset before the result is returned, so a failed close is reported once and never
    // retried; EINTR counts as success.
    return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace qx

#include <sys/stat.h>

namespace qx {

int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A zero-byte write with bytes still pending would loop forever, so it is reported as EIO.
        if (n == 0)
            return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

bool PathEntryExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace qx
