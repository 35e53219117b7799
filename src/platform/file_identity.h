// The modification time that identifies a file, as the walk records it and
// delete and move compare it.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace qx {

// Nanoseconds since the epoch. Computed unsigned, so that times after 2262
// wrap instead of overflowing: it is only ever compared, never converted.
inline std::int64_t MtimeNsOf(const struct stat& st)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
                                     static_cast<std::uint64_t>(st.st_mtim.tv_nsec));
}

}  // namespace qx
