// The socket under the uninstaller link: the main window listens on a
// Unix-domain socket named after a number (the number the uninstall program
// gets on its command line, where a window handle used to go), and only the
// same user may talk to it. Plain POSIX, shared with the uninstall program.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "uninstall/uninstaller_link.h"

namespace qx {

// The folder the link sockets live in: $XDG_RUNTIME_DIR when that folder
// exists, else the temporary folder. With a trailing "/".
std::string LinkFolder();
// The socket of link `number` in that folder.
std::string LinkSocketPath(std::uint32_t number);

// Whether the process at the other end of a connected socket runs as the
// same user as this one (SO_PEERCRED).
bool PeerIsSameUser(int fd);

// One connection: whole messages in both directions, a sent message waiting
// for its reply. Closes the socket when it goes.
class LinkChannel {
public:
    explicit LinkChannel(int fd) : fd_(fd) {}
    ~LinkChannel();
    LinkChannel(const LinkChannel&) = delete;
    LinkChannel& operator=(const LinkChannel&) = delete;

    int Fd() const { return fd_; }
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

private:
    bool ReadExactly(char* buffer, std::size_t size, int timeoutMs);

    int fd_ = -1;
    std::deque<LinkMessage> queued_;
};

// The listening socket: created with mode 0600 under a fresh number, removed
// when the object goes.
class LinkListener {
public:
    // Null when no socket could be created.
    static std::unique_ptr<LinkListener> Open();
    ~LinkListener();
    LinkListener(const LinkListener&) = delete;
    LinkListener& operator=(const LinkListener&) = delete;

    std::uint32_t Number() const { return number_; }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    // The next waiting connection; null when there is none or when it comes
    // from another user (that connection is closed at once).
    std::unique_ptr<LinkChannel> Accept();

private:
    LinkListener(int fd, std::uint32_t number, std::string path)
        : fd_(fd), number_(number), path_(std::move(path)) {}

    int fd_;
    std::uint32_t number_;
    std::string path_;
};

// Connects to link `number`; null when nothing listens there or the listener
// runs as another user.
std::unique_ptr<LinkChannel> LinkConnect(std::uint32_t number);

}  // namespace qx
