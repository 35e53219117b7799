#include "search/file_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qx {
namespace {

// Records never move once added: not while growing, and not after the last
// chunk has been trimmed (it then refuses more records instead of
// reallocating). A full last chunk is left as it is, so growing goes on.
TEST(ChunkedVector, RecordsKeepTheirAddressesThroughTrimming)
{
    struct Case {
        int Filled;
        bool GrowsAfterTrim;
    };
    for (const Case c : {Case{6, false}, Case{8, true}}) {
        SCOPED_TRACE(c.Filled);
        ChunkedVector<int, 4> v;
        std::vector<const int*> at;
        for (int i = 0; i < c.Filled; ++i) {
            v.push_back(i);
            at.push_back(&v.back());
        }
        v.shrink_to_fit();
        if (c.GrowsAfterTrim)
            v.push_back(c.Filled);
        else
            EXPECT_THROW(v.push_back(c.Filled), std::logic_error);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(c.Filled + (c.GrowsAfterTrim ? 1 : 0)));
        for (int i = 0; i < c.Filled; ++i) {
            EXPECT_EQ(&v[static_cast<std::size_t>(i)], at[static_cast<std::size_t>(i)]);
            EXPECT_EQ(v[static_cast<std::size_t>(i)], i);
        }

        // Cleared, it takes records again.
        v.clear();
        v.push_back(7);
        EXPECT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0], 7);
    }
}

}  // namespace
}  // namespace qx
