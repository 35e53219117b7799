// The window's end of the link: one peer, the end of a socket pair; read
// without ever waiting, so a peer that sends half a message or nonsense
// never holds the window; the request counts only after the handshake.
#include "uninstall/link_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>

#include "uninstall/link_server.h"

namespace qx {
namespace {

struct Served {
    std::vector<std::string> events;
    std::unique_ptr<LinkServer> server;
    std::unique_ptr<LinkChannel> peer;  // plays the uninstall program
};

std::unique_ptr<Served> Serve()
{
    auto s = std::make_unique<Served>();
    int ours = -1, theirs = -1;
    EXPECT_TRUE(MakeLinkPair(ours, theirs));
    EXPECT_TRUE(PeerIsSameUser(ours));
    s->peer = std::make_unique<LinkChannel>(theirs);
    LinkServer::Handlers handlers;
    Served* raw = s.get();
    handlers.Caption = [] { return std::string("Quorvix"); };
    handlers.Handshake = [raw] { raw->events.push_back("handshake"); };
    handlers.Request = [raw](LinkChannel& stub) {
        raw->events.push_back("request");
        SendDeleteFile(stub, 1, "/x");
        SendStartUninstall(stub);
    };
    handlers.Ended = [raw] { raw->events.push_back("ended"); };
    s->server = std::make_unique<LinkServer>(std::make_unique<LinkChannel>(ours), std::move(handlers));
    return s;
}

// The peer sends and waits for the answer while the event loop runs the
// server, as the uninstall program does against the window.
std::optional<LinkMessage> SendFromPeer(Served& s, std::uint32_t msg)
{
    LinkMessage m;
    m.Msg = msg;
    m.Mode = LinkMode::Sent;
    if (!s.peer->Write(m))
        return std::nullopt;
    std::optional<LinkMessage> reply;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        bool ended = false;
        reply = s.peer->ReadAvailable(ended);
        return reply.has_value() || ended;
    }, 5000));
    return reply;
}

TEST(LinkServer, AnswersCaptionAndHandshakeAndTakesTheRequestOnceAfterIt)
{
    std::unique_ptr<Served> s = Serve();
    LinkMessage request;
    request.Msg = UninstRequestMsg;
    // A request before the handshake is not taken.
    ASSERT_TRUE(s->peer->Post(request));
    const std::optional<LinkMessage> caption = SendFromPeer(*s, kWmGetText);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Data, "Quorvix");
    EXPECT_TRUE(s->events.empty());

    const std::optional<LinkMessage> handshake = SendFromPeer(*s, UninstHandshakeMsg);
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->LParam, kUninstHandshakeValue);
    EXPECT_EQ(s->events, std::vector<std::string>{"handshake"});

    ASSERT_TRUE(s->peer->Post(request));
    ASSERT_TRUE(s->peer->Post(request));
    QTest::qWait(100);
    EXPECT_EQ(s->events, (std::vector<std::string>{"handshake", "request"}));
    EXPECT_TRUE(s->server->RequestDone());
    // What the request sent arrives in order: the record, then the start signal.
    const std::optional<LinkMessage> record = s->peer->Read(1000);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Msg, kWmCopyData);
    EXPECT_EQ(record->Mode, LinkMode::Sent);
    const std::optional<LinkMessage> start = s->peer->Read(1000);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Msg, UninstStepMsg);

    s->peer.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s->events.back() == "ended"; }, 5000));
}

TEST(LinkServer, HalfAMessageNeverHoldsTheWindowAndNonsenseEndsTheLink)
{
    std::unique_ptr<Served> s = Serve();
    LinkMessage handshake;
    handshake.Msg = UninstHandshakeMsg;
    handshake.Mode = LinkMode::Sent;
    const std::string bytes = EncodeLinkMessage(handshake);
    ASSERT_EQ(::send(s->peer->Fd(), bytes.data(), 7, 0), 7);
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(300);
    // The event loop ran on at once each time: nothing waited for the rest.
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_TRUE(s->events.empty());
    ASSERT_EQ(::send(s->peer->Fd(), bytes.data() + 7, bytes.size() - 7, 0), ssize_t(bytes.size() - 7));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s->events.empty(); }, 5000));
    EXPECT_EQ(s->events, std::vector<std::string>{"handshake"});

    // A frame longer than the link allows ends the link.
    LinkMessage big;
    big.Msg = kWmCopyData;
    std::string header = EncodeLinkMessage(big);
    const std::uint32_t huge = kLinkMaxData + 1;
    for (int i = 0; i < 4; ++i)
        header[16 + i] = char((huge >> (8 * i)) & 0xFF);
    ASSERT_EQ(::send(s->peer->Fd(), header.data(), kLinkHeaderSize, 0), ssize_t(kLinkHeaderSize));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s->events.back() == "ended"; }, 5000));
}

}  // namespace
}  // namespace qx
