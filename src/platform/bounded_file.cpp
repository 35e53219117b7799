/*
 * Reads a whole file into a string only after checking, on the opened descriptor itself, that it
 * is a regular file within the byte limit. The limit is checked again while the data arrives.
 */
#include "platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace qx {

BoundedRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& bytes, bool followLink)
{
    bytes.clear();
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting, and O_NOFOLLOW makes a
    // final link fail with ELOOP, which counts as NotAFile.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    UniqueFd fd(::open(path.c_str(), flags));
    if (!fd.IsOpen())
        return errno == ENOENT                  ? BoundedRead::Missing
               : errno == ELOOP && !followLink ? BoundedRead::NotAFile
                                               : BoundedRead::Unreadable;
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        return BoundedRead::Unreadable;
    if (!S_ISREG(st.st_mode))
        return BoundedRead::NotAFile;
    // The type and size come from the descriptor that is read, not from the name, which may lead
    // elsewhere by now.
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > maxBytes)
        return BoundedRead::TooLarge;
    for (;;) {
        char buffer[64 * 1024];
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return BoundedRead::Unreadable;
        }
        if (n == 0)
            return BoundedRead::Read;
        // With a limit of 100, a file of 90 bytes at fstat that has grown to 120 when read ends
        // here as TooLarge.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {  // it grew meanwhile
            bytes.clear();
            return BoundedRead::TooLarge;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace qx
