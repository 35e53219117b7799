// The main window's end of the uninstaller link: listens on the link socket
// and answers the uninstall program's messages from the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uninstall/link_socket.h"

namespace qx {

class LinkServer : public QObject {
    Q_OBJECT
public:
    // The window's caption (WM_GETTEXT) and its answer to the request
    // (UninstRequestMsg, with the stub's window number).
    struct Handlers {
        std::function<std::string()> Caption;
        std::function<void(LinkChannel& stub, std::uint32_t stubWindow)> Request;
    };

    // Null when the socket cannot be created.
    static std::unique_ptr<LinkServer> Open(Handlers handlers);
    ~LinkServer() override;

    // The link's number: what the uninstall program gets as its argument.
    std::uint32_t Number() const { return listener_->Number(); }
    const std::string& SocketPath() const { return listener_->Path(); }

private:
    struct Connection {
        std::unique_ptr<LinkChannel> Channel;
        std::unique_ptr<QSocketNotifier> Notifier;
    };

    LinkServer(std::unique_ptr<LinkListener> listener, Handlers handlers);
    void AcceptPending();
    void ReadFrom(LinkChannel* channel);
    // False when the connection is to be dropped.
    bool Handle(LinkChannel& channel, const LinkMessage& message);
    void Drop(LinkChannel* channel);

    std::unique_ptr<LinkListener> listener_;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    Handlers handlers_;
    std::vector<Connection> connections_;
};

}  // namespace qx
