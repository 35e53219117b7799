// The comparison's keys by size and date, sorted without comparisons.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

struct SizeTimeKey {
    std::int64_t Size = 0;
    std::uint32_t Time = 0;
    std::uint32_t File = 0;  // table index

    bool operator<(const SizeTimeKey& o) const
    {
        return Size != o.Size ? Size < o.Size : Time != o.Time ? Time < o.Time : File < o.File;
    }
    bool SameKey(const SizeTimeKey& o) const { return Size == o.Size && Time == o.Time; }
};

// Sorts `keys` by (Size, Time), keeping the order among equal keys: for keys
// made in table order, the result is exactly the order of operator<. A
// byte-wise radix sort that passes only over the bytes in which the keys
// differ (two for a tree of files under 64 KiB with no date criterion),
// where a comparison sort of a million keys took a tenth of a second.
void SortSizeTimeKeys(std::vector<SizeTimeKey>& keys);

}  // namespace qx
