// Plays Quorvix's end of the link on a thread of its own, so that an
// uninstall window in the test's process can talk to it: answers the
// caption and the handshake, and on the request sends its records and the
// start signal.
#pragma once

#include <poll.h>
#include <unistd.h>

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

    FakeProgram()
    {
        int ours = -1, theirs = -1;
        if (MakeLinkPair(ours, theirs)) {
            link_ = std::make_unique<LinkChannel>(ours);
            stubEnd_ = std::make_unique<LinkChannel>(theirs);
        }
    }
    ~FakeProgram()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    // The uninstall program's end of the link (taken once).
    std::unique_ptr<LinkChannel> StubEnd() { return std::move(stubEnd_); }
    // The value it answers the handshake with.
    std::uint32_t HandshakeValue = kUninstHandshakeValue;
    std::vector<Record> Records;
    // Whether every record went out.
    std::atomic<bool> AllSent{false};

    void Run()
    {
        thread_ = std::thread([this] { Serve(); });
    }

private:
    void Serve()
    {
        while (!stop_ && link_) {
            pollfd p{link_->Fd(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            std::optional<LinkMessage> m = link_->Read(2000);
            if (!m)
                return;
            if (m->Mode == LinkMode::Sent && m->Msg == kWmGetText)
                link_->Reply(*m, 7, "Quorvix");
            else if (m->Mode == LinkMode::Sent)
                link_->Reply(*m, m->Msg == UninstHandshakeMsg ? HandshakeValue : 0);
            else if (m->Msg == UninstRequestMsg) {
                bool sent = true;
                for (const Record& r : Records)
                    sent = SendLinkRecord(*link_, 1, r.Type, r.Payload) && sent;
                AllSent = sent;
                SendStartUninstall(*link_);
                return;  // like the program, which ends now
            }
        }
    }

    std::unique_ptr<LinkChannel> link_;
    std::unique_ptr<LinkChannel> stubEnd_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace qx::test
