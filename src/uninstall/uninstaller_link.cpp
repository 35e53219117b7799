/*
 * Encodes and decodes the link's byte formats, with every 32-bit field stored little-endian. Link
 * records travel inside WM_COPYDATA frames: the program writes each record with Write and waits
 * for no reply, then posts UninstStepMsg as the start signal. The decoders reject any size or
 * field that disagrees with the format instead of reading past the bytes.
 */
#include "uninstall/uninstaller_link.h"

#include "uninstall/link_socket.h"

namespace qx {
namespace {

void PutU32(std::string& out, std::uint32_t v)
{
    // Low byte first: 0x01020304 becomes the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::string_view in, std::size_t at)
{
    std::uint32_t v = 0;
    // Reads the four bytes from the highest down, so it reverses PutU32; the caller must guarantee
    // four bytes exist at `at`.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

std::string EncodeLinkRecord(std::uint8_t type, std::string_view payload)
{
    std::string out;
    out.reserve(payload.size() + 5);
    out.push_back(static_cast<char>(type));
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    return out;
}

std::optional<LinkRecord> DecodeLinkRecord(std::string_view bytes)
{
    // Five bytes at least: the type byte and the four-byte length.
    if (bytes.size() < 5)
        return std::nullopt;
    const std::uint32_t n = GetU32(bytes, 1);
    // The length must match the rest exactly: with n = 2 only a 7-byte input passes, so a trailing
    // byte is rejected.
    if (bytes.size() - 5 != n)
        return std::nullopt;
    return LinkRecord{static_cast<std::uint8_t>(bytes[0]), std::string(bytes.substr(5))};
}

std::optional<std::uint32_t> RecordProcessId(const LinkRecord& record)
{
    if (record.Payload.size() != 4)
        return std::nullopt;
    return GetU32(record.Payload, 0);
}

std::optional<std::string> RecordPath(const LinkRecord& record)
{
    const std::string& p = record.Payload;
    // At least one path byte before the zero, so a payload of just "\0" (an empty path) is
    // refused.
    if (p.size() < 2 || p.back() != '\0')
        return std::nullopt;
    // A zero inside would make the stub act on a shorter path than the one
    // the record shows.
    if (p.find('\0') != p.size() - 1)
        return std::nullopt;
    return p.substr(0, p.size() - 1);
}

std::string EncodeLinkMessage(const LinkMessage& message)
{
    std::string out;
    out.reserve(kLinkHeaderSize + message.Data.size());
    PutU32(out, message.Msg);
    PutU32(out, message.WParam);
    PutU32(out, message.LParam);
    PutU32(out, static_cast<std::uint32_t>(message.Mode));
    PutU32(out, static_cast<std::uint32_t>(message.Data.size()));
    out += message.Data;
    return out;
}

std::optional<LinkHeader> DecodeLinkHeader(std::string_view header)
{
    if (header.size() != kLinkHeaderSize)
        return std::nullopt;
    LinkHeader h;
    h.Message.Msg = GetU32(header, 0);
    h.Message.WParam = GetU32(header, 4);
    h.Message.LParam = GetU32(header, 8);
    const std::uint32_t mode = GetU32(header, 12);
    // Any mode above Reply (2) is unknown and rejects the frame.
    if (mode > static_cast<std::uint32_t>(LinkMode::Reply))
        return std::nullopt;
    h.Message.Mode = static_cast<LinkMode>(mode);
    h.DataLength = GetU32(header, 16);
    // Checked here so that a reader refuses an oversized frame before it reads any of its data.
    if (h.DataLength > kLinkMaxData)
        return std::nullopt;
    return h;
}

bool SendLinkRecord(LinkChannel& target, std::uint32_t sender, std::uint8_t type, std::string_view payload)
{
    LinkMessage m;
    m.Msg = kWmCopyData;
    m.WParam = sender;
    m.LParam = kLinkRecordDataKind;
    m.Data = EncodeLinkRecord(type, payload);
    m.Mode = LinkMode::Sent;
    // The stream keeps the order, so the stub has every record before the
    // start signal; its replies are not waited for, so the window never
    // waits on the stub.
    return target.Write(m);
}

bool SendWaitForProcess(LinkChannel& target, std::uint32_t sender, std::uint32_t processId)
{
    std::string payload;
    PutU32(payload, processId);
    return SendLinkRecord(target, sender, LinkWaitProcess, payload);
}

bool SendDeleteFile(LinkChannel& target, std::uint32_t sender, const std::string& path)
{
    // size() + 1 includes the terminating zero of c_str(), the one zero byte RecordPath requires
    // at the end.
    return SendLinkRecord(target, sender, LinkDeleteFile, std::string_view(path.c_str(), path.size() + 1));
}

bool SendRemoveFolder(LinkChannel& target, std::uint32_t sender, const std::string& path)
{
    return SendLinkRecord(target, sender, LinkRemoveFolder, std::string_view(path.c_str(), path.size() + 1));
}

bool SendStartUninstall(LinkChannel& target)
{
    LinkMessage m;
    m.Msg = UninstStepMsg;
    // Only the message number is set; both parameters stay 0.
    return target.Post(m);
}

}  // namespace qx
