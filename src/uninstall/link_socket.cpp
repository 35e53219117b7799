/*
 * Carries framed messages over a Unix stream socket pair: a fixed-size header decoded by
 * DecodeLinkHeader, then DataLength bytes of data. Read and Send wait with poll up to a timeout
 * and read straight from the socket; ReadAvailable never waits and gathers bytes in incoming_
 * until TakeWholeMessage can cut off a whole frame. Messages that Send meets before its reply wait
 * in queued_ for TakeQueued.
 */
#include "uninstall/link_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qx {
namespace {

// Waits until `fd` is readable; false on timeout or error.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        // An interrupted poll is retried with the full timeout again; any event, hang-up included,
        // returns true and leaves recv to tell which.
        const int r = ::poll(&p, 1, timeoutMs);
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

bool MakeLinkPair(int& ours, int& theirs)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    ours = fds[0];
    theirs = fds[1];
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    // A failed call or a result of another size counts as a different user, never as the same one.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred)
        return false;
    return cred.uid == ::geteuid();
}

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
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE; MSG_DONTWAIT
        // makes a full socket buffer fail the write rather than block.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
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
        // The timeout holds for each wait, not the whole read; EAGAIN after poll just waits again,
        // and 0 from recv means the peer closed.
        if (!WaitReadable(fd_, timeoutMs))
            return false;
        const ssize_t n = ::recv(fd_, buffer + done, size - done, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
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

std::optional<LinkMessage> LinkChannel::TakeWholeMessage(bool& malformed)
{
    if (incoming_.size() < kLinkHeaderSize)
        return std::nullopt;
    // A header DecodeLinkHeader refuses marks the stream malformed, since no later frame boundary
    // can be found after it.
    std::optional<LinkHeader> h = DecodeLinkHeader(std::string_view(incoming_).substr(0, kLinkHeaderSize));
    if (!h) {
        malformed = true;
        return std::nullopt;
    }
    if (incoming_.size() < kLinkHeaderSize + h->DataLength)
        return std::nullopt;
    h->Message.Data = incoming_.substr(kLinkHeaderSize, h->DataLength);
    // Only this frame's bytes are dropped; any that follow stay for the next call.
    incoming_.erase(0, kLinkHeaderSize + h->DataLength);
    return std::move(h->Message);
}

std::optional<LinkMessage> LinkChannel::ReadAvailable(bool& ended)
{
    bool malformed = false;
    // A frame already buffered comes out first, so each call returns at most one message.
    if (std::optional<LinkMessage> m = TakeWholeMessage(malformed))
        return m;
    // Never more than one frame's worth waits here: a peer cannot make the
    // buffer grow beyond the largest message the link allows.
    while (!malformed && incoming_.size() < kLinkHeaderSize + kLinkMaxData) {
        char buffer[4096];
        // room caps each recv so incoming_ never holds more than one header plus kLinkMaxData
        // bytes.
        const std::size_t room = std::min(sizeof buffer, kLinkHeaderSize + kLinkMaxData - incoming_.size());
        const ssize_t n = ::recv(fd_, buffer, room, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // A 0 from recv is the peer's orderly close; any other error ends the link as well.
        if (n <= 0) {
            ended = true;
            break;
        }
        incoming_.append(buffer, static_cast<std::size_t>(n));
        if (std::optional<LinkMessage> m = TakeWholeMessage(malformed))
            return m;
    }
    if (malformed)
        ended = true;
    return std::nullopt;
}

std::optional<LinkMessage> LinkChannel::Send(LinkMessage message, int timeoutMs)
{
    message.Mode = LinkMode::Sent;
    if (!Write(message))
        return std::nullopt;
    for (;;) {
        // Anything but a Reply that arrives first, a request from the peer for instance, is kept
        // in queued_; the first Reply ends the wait whatever its Msg.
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

}  // namespace qx
