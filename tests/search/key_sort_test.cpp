/*
 * Checks that SortSizeTimeKeys puts keys in exactly the order std::sort gives with operator<, over
 * shapes from empty and single-key lists to sizes spanning all of int64 and many equal sizes with
 * varied times.
 */
#include "search/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace qx {
namespace {

// Keys made in table order, as the comparison makes them, sorted both ways:
// the radix sort must give exactly the order of operator<.
TEST(SortSizeTimeKeys, GivesTheOrderOfTheComparison)
{
    // Rows are initialised in field order, so the maximum size comes before the minimum: {5000,
    // 1000, -1000, 3} draws sizes from [-1000, 1000].
    struct Shape {
        std::string Name;
        std::size_t Count;
        std::int64_t MaxSize;  // sizes drawn from [MinSize, MaxSize]
        std::int64_t MinSize;
        std::uint32_t Times;   // times drawn from [0, Times)
    };
    const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Shape shapes[] = {
        {"none", 0, 0, 0, 1},
        {"one", 1, 100, 0, 1},
        {"all equal", 1000, 0, 0, 1},
        {"sizes under 256", 5000, 255, 0, 1},
        {"sizes under 64 KiB", 20000, 65535, 0, 1},
        {"sizes of every byte", 20000, kMax, 0, 1},
        {"few sizes, many dates", 20000, 3, 0, 1u << 31},
        {"dates only", 5000, 0, 0, 17},
        {"negative and positive sizes", 5000, 1000, -1000, 3},
        {"the ends of the range", 2000, kMax, std::numeric_limits<std::int64_t>::min(), 2},
    };
    // A fixed seed makes a failing shape produce the same keys on every run.
    std::mt19937_64 random(12345);
    for (const Shape& shape : shapes) {
        std::uniform_int_distribution<std::int64_t> size(shape.MinSize, shape.MaxSize);
        // Times must be at least 1; with 0, Times - 1 wraps to the largest uint32_t.
        std::uniform_int_distribution<std::uint32_t> time(0, shape.Times - 1);
        std::vector<SizeTimeKey> keys(shape.Count);
        for (std::size_t k = 0; k < keys.size(); ++k)
            keys[k] = {size(random), time(random), static_cast<std::uint32_t>(k)};
        std::vector<SizeTimeKey> expected = keys;
        std::sort(expected.begin(), expected.end());
        SortSizeTimeKeys(keys);
        ASSERT_EQ(keys.size(), expected.size()) << shape.Name;
        for (std::size_t p = 0; p < keys.size(); ++p) {
            // ASSERT stops at the first difference, and the shape name and position identify it.
            ASSERT_EQ(keys[p].File, expected[p].File) << shape.Name << " at " << p;
            ASSERT_EQ(keys[p].Size, expected[p].Size) << shape.Name << " at " << p;
            ASSERT_EQ(keys[p].Time, expected[p].Time) << shape.Name << " at " << p;
        }
    }
}

}  // namespace
}  // namespace qx
