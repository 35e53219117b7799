// The main window's end of the uninstaller link: the one connection to the
// uninstall program it started, read without ever waiting (whole messages
// are put together from what has arrived) and answered from the event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "uninstall/link_socket.h"

namespace qx {

class LinkServer : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        // The window's caption (WM_GETTEXT).
        std::function<std::string()> Caption;
        // The stub has started and asks whether it talks to its program
        // (UninstHandshakeMsg); runs before the answer goes out.
        std::function<void()> Handshake;
        // The request (UninstRequestMsg), taken only after the handshake.
        std::function<void(LinkChannel& stub)> Request;
        // The connection ended or broke.
        std::function<void()> Ended;
    };

    // Serves `channel`, the program's end of the pair the stub was started with.
    LinkServer(std::unique_ptr<LinkChannel> channel, Handlers handlers);
    ~LinkServer() override;

    bool HandshakeDone() const { return handshakeDone_; }
    bool RequestDone() const { return requestDone_; }

private:
    void OnReadable();
    void Handle(const LinkMessage& message);
    void End();

    std::unique_ptr<LinkChannel> channel_;
    std::unique_ptr<QSocketNotifier> notifier_;
    Handlers handlers_;
    bool handshakeDone_ = false;
    bool requestDone_ = false;
};

}  // namespace qx
