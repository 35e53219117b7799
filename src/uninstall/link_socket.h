// The socket under the uninstaller link: one end of a socket pair that
// Quorvix makes for the one uninstall program it starts, which inherits the
// other end (its descriptor number on the command line where a window
// handle used to go). No socket has a name in the file system, so no other
// program can reach either end. Plain POSIX, shared with the uninstall
// program.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "uninstall/uninstaller_link.h"

namespace qx {

// One connection: whole messages in both directions, a sent message waiting
// for its reply. Closes the socket when it goes.
class LinkChannel {
public:
    explicit LinkChannel(int fd) : fd_(fd) {}
    ~LinkChannel();
    LinkChannel(const LinkChannel&) = delete;
    LinkChannel& operator=(const LinkChannel&) = delete;

    int Fd() const { return fd_; }
    // Writes a whole message without waiting for room: false when the peer
    // is gone or does not read (the link's messages are small, so a socket
    // buffer that is full means a peer that stopped).
    bool Write(const LinkMessage& message);
    // One whole message, waiting at most `timeoutMs` for it (-1: no limit);
    // null at the end of the connection, on a timeout or a malformed frame.
    std::optional<LinkMessage> Read(int timeoutMs);
    // Sends a message and waits for its reply; messages that arrive in the
    // meantime are kept for TakeQueued.
    std::optional<LinkMessage> Send(LinkMessage message, int timeoutMs);
    bool Post(LinkMessage message);
    // Answers a sent message.
    bool Reply(const LinkMessage& to, std::uint32_t result, std::string data = {});
    std::optional<LinkMessage> TakeQueued();

    // Without waiting: takes what the socket holds now and returns the whole
    // messages received so far, one per call. `ended` turns true at the end
    // of the connection or on a malformed or oversized frame.
    std::optional<LinkMessage> ReadAvailable(bool& ended);

private:
    bool ReadExactly(char* buffer, std::size_t size, int timeoutMs);
    std::optional<LinkMessage> TakeWholeMessage(bool& malformed);

    int fd_ = -1;
    std::deque<LinkMessage> queued_;
    std::string incoming_;  // bytes of messages not yet whole (ReadAvailable)
};

// A connected pair, both ends closed on exec; false when none could be made.
bool MakeLinkPair(int& ours, int& theirs);

// Whether the process at the other end of a connected socket runs as the
// same user as this one (SO_PEERCRED).
bool PeerIsSameUser(int fd);

}  // namespace qx
