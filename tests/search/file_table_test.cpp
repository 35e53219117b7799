#include "search/file_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qx {
namespace {

std::vector<const int*> Addresses(const ChunkedVector<int, 4>& v)
{
    std::vector<const int*> at;
    for (std::size_t i = 0; i < v.size(); ++i)
        at.push_back(&v[i]);
    return at;
}

// Growing never moves a record. Once trimming has shrunk a partly filled
// last chunk, that chunk refuses more records instead of reallocating; a
// full last chunk is left as it is, so growing goes on in a new one.
TEST(ChunkedVector, RecordsNeverMoveWhileGrowingOrAfterTrimming)
{
    struct Case {
        int Filled;
        bool GrowsAfterTrim;
    };
    for (const Case c : {Case{6, false}, Case{8, true}}) {
        SCOPED_TRACE(c.Filled);
        ChunkedVector<int, 4> v;
        std::vector<const int*> grown;
        for (int i = 0; i < c.Filled; ++i) {
            v.push_back(i);
            grown.push_back(&v.back());
        }
        EXPECT_EQ(Addresses(v), grown);

        v.shrink_to_fit();
        const std::vector<const int*> trimmed = Addresses(v);
        if (c.GrowsAfterTrim)
            v.push_back(c.Filled);
        else
            EXPECT_THROW(v.push_back(c.Filled), std::logic_error);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(c.Filled + (c.GrowsAfterTrim ? 1 : 0)));
        std::vector<const int*> now = Addresses(v);
        now.resize(trimmed.size());
        EXPECT_EQ(now, trimmed);
        for (int i = 0; i < c.Filled; ++i)
            EXPECT_EQ(v[static_cast<std::size_t>(i)], i);

        // Cleared, it takes records again.
        v.clear();
        v.push_back(7);
        EXPECT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0], 7);
    }
}

}  // namespace
}  // namespace qx
