// The link between Quorvix and its uninstall program: the message numbers,
// the link records the program sends, and the frames that carry window
// messages over the link's socket. Plain C++; the uninstall program is built
// from this file too, so both sides read and write the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

class LinkChannel;

// Message numbers, as the two programs have always used them.
inline constexpr std::uint32_t kWmGetText = 0x000D;
inline constexpr std::uint32_t kWmCopyData = 0x004A;
inline constexpr std::uint32_t kWmUser = 0x0400;
inline constexpr std::uint32_t UninstHandshakeMsg = kWmUser + 143;  // stub -> program, sent
inline constexpr std::uint32_t UninstRequestMsg = kWmUser + 144;    // stub -> program, posted
inline constexpr std::uint32_t UninstStepMsg = kWmUser + 145;       // program -> stub, posted

// The product's web page: named in the installation record, and shown by an
// uninstall program that refuses to act.
inline constexpr const char* kProductWebAddress = "https://quorvix.plenarch.example/";

// The program's answer to the handshake; the stub goes on only with this value.
inline constexpr std::uint32_t kUninstHandshakeValue = 0x5158554E;
// The data kind of a WM_COPYDATA that carries one link record.
inline constexpr std::uint32_t kLinkRecordDataKind = 2;

// Record types.
inline constexpr std::uint8_t LinkWaitProcess = 1;
inline constexpr std::uint8_t LinkDeleteFile = 10;
inline constexpr std::uint8_t LinkRemoveFolder = 11;

// One link record: type, payload length n as 4 bytes little-endian, payload.
struct LinkRecord {
    std::uint8_t Type = 0;
    std::string Payload;
};

// The record's n + 5 bytes.
std::string EncodeLinkRecord(std::uint8_t type, std::string_view payload);
// Null when the bytes are not exactly one record (too short, or a length
// field that disagrees with the size).
std::optional<LinkRecord> DecodeLinkRecord(std::string_view bytes);
// The process identifier of a wait record (n = 4, little-endian).
std::optional<std::uint32_t> RecordProcessId(const LinkRecord& record);
// The path of a delete or remove record: non-empty bytes followed by exactly
// one zero byte, the last byte of the payload.
std::optional<std::string> RecordPath(const LinkRecord& record);

// A window message as it travels over the socket: a header of five 32-bit
// little-endian words (message, wParam, lParam, mode, data length) followed
// by the data. For WM_COPYDATA lParam is the data kind and the data is the
// copied block; a reply carries the result in lParam and, for WM_GETTEXT,
// the text as data.
enum class LinkMode : std::uint32_t { Posted = 0, Sent = 1, Reply = 2 };

struct LinkMessage {
    std::uint32_t Msg = 0;
    std::uint32_t WParam = 0;
    std::uint32_t LParam = 0;
    LinkMode Mode = LinkMode::Posted;
    std::string Data;
};

inline constexpr std::size_t kLinkHeaderSize = 20;
// No message of the link carries more than a path; anything larger is a
// broken or hostile peer.
inline constexpr std::uint32_t kLinkMaxData = 64 * 1024;

std::string EncodeLinkMessage(const LinkMessage& message);
// The header's fields (Data left empty) and the length of the data that
// follows; null for an unknown mode or a length above kLinkMaxData.
struct LinkHeader {
    LinkMessage Message;
    std::uint32_t DataLength = 0;
};
std::optional<LinkHeader> DecodeLinkHeader(std::string_view header);

// The program's side of the link, sending to the stub's connection.
// SendLinkRecord sends one record as WM_COPYDATA (data kind 2, wParam the
// sender); the stub answers each, but the program does not wait for the
// answers. False when the record could not be written.
bool SendLinkRecord(LinkChannel& target, std::uint32_t sender, std::uint8_t type, std::string_view payload);
bool SendWaitForProcess(LinkChannel& target, std::uint32_t sender, std::uint32_t processId);
bool SendDeleteFile(LinkChannel& target, std::uint32_t sender, const std::string& path);
bool SendRemoveFolder(LinkChannel& target, std::uint32_t sender, const std::string& path);
// Posts the start signal (UninstStepMsg, both parameters 0).
bool SendStartUninstall(LinkChannel& target);

}  // namespace qx
