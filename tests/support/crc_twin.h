// Files that the CRC-32 cannot tell apart. The checksum is linear over the
// bits of a message of fixed length, so any change can be cancelled by
// solving for four other bytes.
#pragma once

#include <string>

namespace qx::test {

// Another string of the same length, CRC-32 and 4-byte middle sample as
// `data`: byte 100 changed, bytes 200 to 203 solved for the checksum.
// `data` must have at least 204 bytes and its middle must lie beyond 203.
std::string CrcTwin(const std::string& data);

}  // namespace qx::test
