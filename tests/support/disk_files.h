// Looking at files on disk from tests: whether they are there, what they
// hold, and the result row a search would have made for one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/result_row.h"

namespace qx::test {

// Whether anything (a link included) is at `path`.
bool Exists(const std::string& path);
// Whether a regular file (not a link) is at `path`.
bool IsRegular(const std::string& path);
// The whole content of a file; empty when it cannot be read.
std::string Content(const std::string& path);
// The names in a folder, without "." and "..", sorted.
std::vector<std::string> Entries(const std::string& folder);
// Overwrites the start of a file in place with `content` and gives it back
// its times: what an in-place sync that keeps times leaves behind (same
// inode, size and modification time, other bytes). False when it failed.
bool RewriteKeepingTimes(const std::string& path, const std::string& content);
// The row for the file at `path`, with the identity the search would have
// recorded (device, inode, size, modification time, and the device and
// inode of its folder).
ResultRow RowForFile(const std::string& path, std::uint8_t parity, bool checked);

}  // namespace qx::test
