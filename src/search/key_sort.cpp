#include "search/key_sort.h"

#include <array>
#include <cstddef>

namespace qx {

namespace {

constexpr int kTimeBytes = 4;
constexpr int kSizeBytes = 8;
constexpr int kDigits = kTimeBytes + kSizeBytes;

// Digit d of a key, least significant first: the four bytes of Time, then
// the eight of Size with its sign bit flipped so that unsigned order is
// signed order.
inline unsigned Digit(const SizeTimeKey& key, int d)
{
    if (d < kTimeBytes)
        return (key.Time >> (8 * d)) & 0xFF;
    const std::uint64_t size = static_cast<std::uint64_t>(key.Size) ^ (std::uint64_t{1} << 63);
    return static_cast<unsigned>(size >> (8 * (d - kTimeBytes))) & 0xFF;
}

}  // namespace

void SortSizeTimeKeys(std::vector<SizeTimeKey>& keys)
{
    const std::size_t n = keys.size();
    if (n < 2)
        return;
    // Every digit's counts in one pass over the keys.
    std::vector<std::array<std::size_t, 256>> counts(kDigits);
    for (auto& c : counts)
        c.fill(0);
    for (const SizeTimeKey& key : keys)
        for (int d = 0; d < kDigits; ++d)
            ++counts[static_cast<std::size_t>(d)][Digit(key, d)];

    std::vector<SizeTimeKey> other(n);
    std::vector<SizeTimeKey>* from = &keys;
    std::vector<SizeTimeKey>* to = &other;
    for (int d = 0; d < kDigits; ++d) {
        std::array<std::size_t, 256>& count = counts[static_cast<std::size_t>(d)];
        if (count[Digit(keys.front(), d)] == n)
            continue;  // every key has this byte: the pass would change nothing
        std::size_t at = 0;
        for (std::size_t& c : count) {
            const std::size_t here = c;
            c = at;
            at += here;
        }
        for (const SizeTimeKey& key : *from)
            (*to)[count[Digit(key, d)]++] = key;
        std::swap(from, to);
    }
    if (from != &keys)
        keys.swap(other);
}

}  // namespace qx
