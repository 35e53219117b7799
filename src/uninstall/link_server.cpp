#include "uninstall/link_server.h"

namespace qx {
namespace {

// Texts are answered with at most this many characters, as a window
// caption read into a 100-byte buffer.
constexpr std::size_t kMaxCaptionBytes = 99;
// What one turn of the event loop answers at most, so that a peer sending
// without pause cannot hold the window.
constexpr int kMessagesPerTurn = 64;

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

LinkServer::LinkServer(std::unique_ptr<LinkChannel> channel, Handlers handlers)
    : channel_(std::move(channel)), handlers_(std::move(handlers))
{
    notifier_ = std::make_unique<QSocketNotifier>(channel_->Fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

LinkServer::~LinkServer() = default;

void LinkServer::OnReadable()
{
    for (int i = 0; i < kMessagesPerTurn && channel_; ++i) {
        bool ended = false;
        std::optional<LinkMessage> message = channel_->ReadAvailable(ended);
        if (message)
            Handle(*message);
        if (ended) {
            End();
            return;
        }
        if (!message)
            return;
    }
}

void LinkServer::Handle(const LinkMessage& message)
{
    if (message.Mode == LinkMode::Reply)
        return;  // the stub's answers to the records: nothing waits for them
    if (message.Mode == LinkMode::Sent) {
        bool written = true;
        switch (message.Msg) {
        case UninstHandshakeMsg:
            if (!handshakeDone_) {
                handshakeDone_ = true;
                if (handlers_.Handshake)
                    handlers_.Handshake();
            }
            written = channel_->Reply(message, kUninstHandshakeValue);
            break;
        case kWmGetText: {
            const std::string caption = handlers_.Caption ? TruncatedText(handlers_.Caption()) : std::string();
            written = channel_->Reply(message, static_cast<std::uint32_t>(caption.size()), caption);
            break;
        }
        default:
            written = channel_->Reply(message, 0);
            break;
        }
        if (!written)
            End();
        return;
    }
    if (message.Msg == UninstRequestMsg && handshakeDone_ && !requestDone_) {
        requestDone_ = true;
        if (handlers_.Request)
            handlers_.Request(*channel_);
    }
}

void LinkServer::End()
{
    if (!channel_)
        return;
    notifier_.reset();
    channel_.reset();
    if (handlers_.Ended)
        handlers_.Ended();
}

}  // namespace qx
