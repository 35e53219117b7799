// The size of an existing file for the installation record's estimate.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

// Low 32 bits of the size of the regular file at `path`; 0 when there is no
// such file or it cannot be looked at.
std::uint32_t FileSizeOrZero(const std::string& path);

}  // namespace qx
