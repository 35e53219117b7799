/*
 * Checks the byte formats both ends of the uninstaller link rely on. A record is one type byte, a
 * four-byte little-endian length and the payload. A message is a fixed header of kLinkHeaderSize
 * bytes carrying Msg, WParam, LParam, mode and data length, followed by the data. The tests show
 * decoders refusing bad input with an empty optional.
 */
#include "uninstall/uninstaller_link.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

using namespace std::string_literals;

TEST(LinkRecord, BytesAsBothProgramsExpectThem)
{
    // Type, length little-endian, payload with its terminating zero.
    EXPECT_EQ(EncodeLinkRecord(LinkDeleteFile, "/a\0"s), "\x0A\x03\x00\x00\x00/a\x00"s);
    EXPECT_EQ(EncodeLinkRecord(LinkWaitProcess, "\x01\x02\x03\x04"s), "\x01\x04\x00\x00\x00\x01\x02\x03\x04"s);
    const std::string big(0x10203, 'x');
    // 0x10203 is written low byte first as 03 02 01 00.
    EXPECT_EQ(EncodeLinkRecord(LinkRemoveFolder, big).substr(0, 5), "\x0B\x03\x02\x01\x00"s);

    const std::optional<LinkRecord> wait = DecodeLinkRecord("\x01\x04\x00\x00\x00\x39\x30\x00\x00"s);
    ASSERT_TRUE(wait);
    // Payload 39 30 00 00 read little-endian is 0x3039, which is 12345.
    EXPECT_EQ(RecordProcessId(*wait), 12345u);
}

TEST(LinkRecord, MalformedRecordsAndPayloadsAreRefused)
{
    // Empty input, a header one byte short, a length of 2 with one payload byte, and a length of 1
    // with two bytes, so surplus bytes are refused too.
    for (const std::string& bytes : {""s, "\x0A\x01\x00\x00"s, "\x0A\x02\x00\x00\x00/"s, "\x0A\x01\x00\x00\x00/a"s})
        EXPECT_FALSE(DecodeLinkRecord(bytes)) << bytes.size();

    struct PathCase {
        std::string Payload;
        std::optional<std::string> Path;
    };
    const std::vector<PathCase> paths = {
        {"/opt/q\0"s, "/opt/q"},
        {"/opt/q"s, std::nullopt},          // no terminating zero
        {"\0"s, std::nullopt},              // empty path
        {"/opt\0/etc\0"s, std::nullopt},    // a zero inside would shorten the path
    };
    for (const PathCase& c : paths)
        EXPECT_EQ(RecordPath(LinkRecord{LinkDeleteFile, c.Payload}), c.Path);
    // A process id needs four payload bytes; three give no value.
    EXPECT_FALSE(RecordProcessId(LinkRecord{LinkWaitProcess, "\x01\x02\x03"s}));
}

TEST(LinkMessage, HeaderRoundTripAndLimits)
{
    LinkMessage m{kWmCopyData, 7, kLinkRecordDataKind, LinkMode::Sent, "abc"};
    const std::string bytes = EncodeLinkMessage(m);
    ASSERT_EQ(bytes.size(), kLinkHeaderSize + 3);
    EXPECT_EQ(bytes.substr(0, 4), "\x4A\x00\x00\x00"s);
    const std::optional<LinkHeader> h = DecodeLinkHeader(std::string_view(bytes).substr(0, kLinkHeaderSize));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Message.Msg, kWmCopyData);
    EXPECT_EQ(h->Message.WParam, 7u);
    EXPECT_EQ(h->Message.LParam, kLinkRecordDataKind);
    EXPECT_EQ(h->Message.Mode, LinkMode::Sent);
    EXPECT_EQ(h->DataLength, 3u);

    std::string badMode = bytes.substr(0, kLinkHeaderSize);
    // Byte 12 holds the mode, and 3 is not a value the decoder accepts.
    badMode[12] = 3;
    EXPECT_FALSE(DecodeLinkHeader(badMode));
    std::string tooLong = bytes.substr(0, kLinkHeaderSize);
    // Byte 18 lies inside the little-endian length field, pushing the length past the accepted
    // limit.
    tooLong[18] = 1;  // 64 KiB + 3
    EXPECT_FALSE(DecodeLinkHeader(tooLong));
}

}  // namespace
}  // namespace qx
