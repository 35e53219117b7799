#include "uninstall/link_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/temp_folder.h"

namespace qx {
namespace {

bool MakeAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int NewSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Waits until `fd` is readable; false on timeout or error.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

std::string LinkFolder()
{
    // A runtime folder that is named but missing counts as none; both
    // programs decide this the same way, so they meet in the same place.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime || !*runtime || ::stat(runtime, &st) != 0 || !S_ISDIR(st.st_mode))
        return TempFolder();
    std::string folder = runtime;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string LinkSocketPath(std::uint32_t number)
{
    return LinkFolder() + "quorvix-link-" + std::to_string(number);
}

bool PeerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == ::geteuid();
}

// ---- LinkChannel ----

LinkChannel::~LinkChannel()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool LinkChannel::Write(const LinkMessage& message)
{
    const std::string bytes = EncodeLinkMessage(message);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool LinkChannel::ReadExactly(char* buffer, std::size_t size, int timeoutMs)
{
    std::size_t done = 0;
    while (done < size) {
        if (!WaitReadable(fd_, timeoutMs))
            return false;
        const ssize_t n = ::recv(fd_, buffer + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<LinkMessage> LinkChannel::Read(int timeoutMs)
{
    char header[kLinkHeaderSize];
    if (!ReadExactly(header, sizeof header, timeoutMs))
        return std::nullopt;
    std::optional<LinkHeader> h = DecodeLinkHeader(std::string_view(header, sizeof header));
    if (!h)
        return std::nullopt;
    h->Message.Data.resize(h->DataLength);
    if (h->DataLength > 0 && !ReadExactly(h->Message.Data.data(), h->DataLength, timeoutMs))
        return std::nullopt;
    return std::move(h->Message);
}

std::optional<LinkMessage> LinkChannel::Send(LinkMessage message, int timeoutMs)
{
    message.Mode = LinkMode::Sent;
    if (!Write(message))
        return std::nullopt;
    for (;;) {
        std::optional<LinkMessage> m = Read(timeoutMs);
        if (!m)
            return std::nullopt;
        if (m->Mode == LinkMode::Reply)
            return m;
        queued_.push_back(std::move(*m));
    }
}

bool LinkChannel::Post(LinkMessage message)
{
    message.Mode = LinkMode::Posted;
    return Write(message);
}

bool LinkChannel::Reply(const LinkMessage& to, std::uint32_t result, std::string data)
{
    LinkMessage r;
    r.Msg = to.Msg;
    r.LParam = result;
    r.Mode = LinkMode::Reply;
    r.Data = std::move(data);
    return Write(r);
}

std::optional<LinkMessage> LinkChannel::TakeQueued()
{
    if (queued_.empty())
        return std::nullopt;
    LinkMessage m = std::move(queued_.front());
    queued_.pop_front();
    return m;
}

// ---- LinkListener ----

std::unique_ptr<LinkListener> LinkListener::Open()
{
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::uint32_t> numbers(1, 0x7FFFFFFF);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::uint32_t number = numbers(random);
        const std::string path = LinkSocketPath(number);
        sockaddr_un addr;
        if (!MakeAddress(path, addr))
            return nullptr;
        const int fd = NewSocket();
        if (fd < 0)
            return nullptr;
        // An existing name (another instance's socket, or anything someone
        // put there) is never replaced: try another number.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EADDRINUSE)
                continue;
            return nullptr;
        }
        // Connections are only possible after listen(), so nobody gets in
        // while the mode is still the umask's.
        if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 4) != 0) {
            ::close(fd);
            ::unlink(path.c_str());
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        return std::unique_ptr<LinkListener>(new LinkListener(fd, number, path));
    }
    return nullptr;
}

LinkListener::~LinkListener()
{
    ::close(fd_);
    ::unlink(path_.c_str());
}

std::unique_ptr<LinkChannel> LinkListener::Accept()
{
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (!PeerIsSameUser(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LinkChannel>(fd);
}

std::unique_ptr<LinkChannel> LinkConnect(std::uint32_t number)
{
    if (number == 0)
        return nullptr;
    sockaddr_un addr;
    if (!MakeAddress(LinkSocketPath(number), addr))
        return nullptr;
    const int fd = NewSocket();
    if (fd < 0)
        return nullptr;
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            break;
        if (errno == EINTR)
            continue;
        ::close(fd);
        return nullptr;
    }
    // Whoever listens under that name must be this user's program, or the
    // stub would take its orders from a stranger.
    if (!PeerIsSameUser(fd)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<LinkChannel>(fd);
}

}  // namespace qx
