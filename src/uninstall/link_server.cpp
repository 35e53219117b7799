#include "uninstall/link_server.h"

#include <algorithm>

namespace qx {
namespace {

// A message has arrived in full long before this when the peer behaves.
constexpr int kFrameTimeoutMs = 2000;
// Texts are answered with at most this many characters, as a window
// caption read into a 100-byte buffer.
constexpr std::size_t kMaxCaptionBytes = 99;

std::string TruncatedText(const std::string& text)
{
    if (text.size() <= kMaxCaptionBytes)
        return text;
    std::size_t end = kMaxCaptionBytes;
    // Never cut a multibyte character in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::unique_ptr<LinkServer> LinkServer::Open(Handlers handlers)
{
    std::unique_ptr<LinkListener> listener = LinkListener::Open();
    if (!listener)
        return nullptr;
    return std::unique_ptr<LinkServer>(new LinkServer(std::move(listener), std::move(handlers)));
}

LinkServer::LinkServer(std::unique_ptr<LinkListener> listener, Handlers handlers)
    : listener_(std::move(listener)), handlers_(std::move(handlers))
{
    listenNotifier_ = std::make_unique<QSocketNotifier>(listener_->Fd(), QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this, [this] { AcceptPending(); });
}

LinkServer::~LinkServer() = default;

void LinkServer::AcceptPending()
{
    // The listener is non-blocking: take every waiting connection. Strangers
    // are closed inside Accept, so keep going past them.
    for (int i = 0; i < 16; ++i) {
        std::unique_ptr<LinkChannel> channel = listener_->Accept();
        if (!channel)
            return;
        LinkChannel* raw = channel.get();
        auto notifier = std::make_unique<QSocketNotifier>(raw->Fd(), QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, raw] { ReadFrom(raw); });
        connections_.push_back({std::move(channel), std::move(notifier)});
    }
}

void LinkServer::ReadFrom(LinkChannel* channel)
{
    std::optional<LinkMessage> message = channel->Read(kFrameTimeoutMs);
    // Messages that came in while a sent one waited for its reply are
    // answered right after.
    while (message) {
        if (!Handle(*channel, *message))
            break;
        message = channel->TakeQueued();
        if (!message)
            return;
    }
    Drop(channel);
}

bool LinkServer::Handle(LinkChannel& channel, const LinkMessage& message)
{
    if (message.Mode == LinkMode::Reply)
        return true;  // a late reply nobody waits for any more
    if (message.Mode == LinkMode::Sent) {
        switch (message.Msg) {
        case UninstHandshakeMsg:
            return channel.Reply(message, kUninstHandshakeValue);
        case kWmGetText: {
            const std::string caption = handlers_.Caption ? TruncatedText(handlers_.Caption()) : std::string();
            return channel.Reply(message, static_cast<std::uint32_t>(caption.size()), caption);
        }
        default:
            return channel.Reply(message, 0);
        }
    }
    if (message.Msg == UninstRequestMsg && handlers_.Request)
        handlers_.Request(channel, message.WParam);
    return true;
}

void LinkServer::Drop(LinkChannel* channel)
{
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [channel](const Connection& c) { return c.Channel.get() == channel; });
    if (it != connections_.end())
        connections_.erase(it);
}

}  // namespace qx
