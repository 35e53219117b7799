// Plays Quorvix's end of the link on a thread of its own, so that an
// uninstall window in the test's process can talk to it: answers the
// caption and the handshake, and on the request sends its records and the
// start signal.
#pragma once

#include <poll.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "uninstall/link_socket.h"

namespace qx::test {

class FakeProgram {
public:
    struct Record {
        std::uint8_t Type;
        std::string Payload;
    };

    FakeProgram() : listener_(LinkListener::Open()) {}
    ~FakeProgram()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    std::uint32_t Number() const { return listener_ ? listener_->Number() : 0; }
    // The value it answers the handshake with.
    std::uint32_t HandshakeValue = kUninstHandshakeValue;
    std::vector<Record> Records;
    // Whether the stub took every record.
    std::atomic<bool> AllTaken{false};

    void Run()
    {
        thread_ = std::thread([this] { Serve(); });
    }

private:
    void Serve()
    {
        std::unique_ptr<LinkChannel> link;
        while (!stop_ && !link) {
            pollfd p{listener_->Fd(), POLLIN, 0};
            if (::poll(&p, 1, 50) > 0)
                link = listener_->Accept();
        }
        while (!stop_ && link) {
            pollfd p{link->Fd(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            std::optional<LinkMessage> m = link->Read(2000);
            if (!m)
                return;
            if (m->Mode == LinkMode::Sent && m->Msg == kWmGetText)
                link->Reply(*m, 7, "Quorvix");
            else if (m->Mode == LinkMode::Sent)
                link->Reply(*m, m->Msg == UninstHandshakeMsg ? HandshakeValue : 0);
            else if (m->Msg == UninstRequestMsg) {
                bool taken = true;
                for (const Record& r : Records)
                    taken = SendLinkRecord(*link, Number(), r.Type, r.Payload) && taken;
                AllTaken = taken;
                SendStartUninstall(*link);
                return;  // like the program, which ends now
            }
        }
    }

    std::unique_ptr<LinkListener> listener_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace qx::test
