#include "platform/long_path.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

#include "platform/unique_fd.h"

namespace qx {

namespace {

// The longest piece handed to the system at once, with room for its NUL.
constexpr std::size_t kPiece = PATH_MAX - 1;

}  // namespace

int OpenAnyLength(int dirFd, const std::string& path, int flags, mode_t mode)
{
    if (path.size() < kPiece) {
        const int fd = ::openat(dirFd, path.c_str(), flags, mode);
        if (fd >= 0 || errno != ENAMETOOLONG)
            return fd;
    }
    UniqueFd base;
    int at = dirFd;
    std::size_t pos = 0;
    if (!path.empty() && path.front() == '/') {
        base = UniqueFd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!base.IsOpen())
            return -1;
        at = base.Get();
        pos = 1;
    }
    while (path.size() - pos >= kPiece) {
        // The longest run of whole names that fits, ending at a '/'.
        const std::size_t slash = path.rfind('/', pos + kPiece - 1);
        if (slash == std::string::npos || slash <= pos) {
            errno = ENAMETOOLONG;  // one name longer than any piece
            return -1;
        }
        const std::string piece = path.substr(pos, slash - pos);
        UniqueFd next(::openat(at, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next.IsOpen())
            return -1;
        base = std::move(next);
        at = base.Get();
        pos = slash + 1;
        while (pos < path.size() && path[pos] == '/')
            ++pos;
    }
    const std::string rest = pos < path.size() ? path.substr(pos) : std::string(".");
    return ::openat(at, rest.c_str(), flags, mode);
}

}  // namespace qx
