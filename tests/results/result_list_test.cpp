#include "results/result_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qx {
namespace {

ResultRow MakeRow(std::int64_t size, std::uint8_t parity, bool checked = false)
{
    ResultRow row;
    row.Name = "f" + std::to_string(size);
    row.Folder = "/d/";
    row.Size = size;
    row.Parity = parity;
    row.Checked = checked;
    return row;
}

ResultList ListOfSizes(const std::vector<std::int64_t>& sizes)
{
    ResultList list;
    std::vector<ResultRow> rows;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        rows.push_back(MakeRow(sizes[i], static_cast<std::uint8_t>(i % 2 == 0 ? 1 : 0)));
    list.Append(std::move(rows));
    return list;
}

TEST(ResultList, CheckAndUncheckAreIdempotent)
{
    ResultList list = ListOfSizes({100, 250});

    EXPECT_TRUE(list.CheckEntry(1));
    EXPECT_FALSE(list.CheckEntry(1));
    EXPECT_EQ(list.CheckedCount(), 1u);
    EXPECT_EQ(list.CheckedSize(), 250u);

    EXPECT_FALSE(list.UncheckEntry(0));  // never checked
    EXPECT_EQ(list.CheckedCount(), 1u);
    EXPECT_EQ(list.CheckedSize(), 250u);

    EXPECT_TRUE(list.UncheckEntry(1));
    EXPECT_FALSE(list.UncheckEntry(1));
    EXPECT_EQ(list.CheckedCount(), 0u);
    EXPECT_EQ(list.CheckedSize(), 0u);
}

TEST(ResultList, CheckingKeepsParityAndStateIndex)
{
    ResultList list = ListOfSizes({1, 2});
    list.CheckEntry(0);
    list.CheckEntry(1);
    EXPECT_EQ(list.Row(0).Parity, 1);
    EXPECT_EQ(list.Row(0).StateIndex(), 3);
    EXPECT_EQ(list.Row(1).Parity, 0);
    EXPECT_EQ(list.Row(1).StateIndex(), 1);
    EXPECT_FALSE(list.ToggleEntry(0));
    EXPECT_EQ(list.Row(0).StateIndex(), 2);
}

TEST(ResultList, RecountRepairsDriftedCounters)
{
    ResultList list = ListOfSizes({10, 20, 30});
    list.CheckEntry(0);
    list.CheckEntry(2);
    list.ResetCheckedCounters();  // what the end of a search does
    list.RecountChecked();
    EXPECT_EQ(list.CheckedCount(), 2u);
    EXPECT_EQ(list.CheckedSize(), 40u);
}

TEST(ResultList, TotalsAbove4GiBAreKeptWhole)
{
    // Three files just under 2 GiB: the total of about 6 GiB must not wrap.
    const std::int64_t big = 2147483647;
    ResultList list = ListOfSizes({big, big, big});
    for (std::size_t i = 0; i < 3; ++i)
        list.CheckEntry(i);
    EXPECT_EQ(list.CheckedSize(), 3ull * 2147483647ull);
    EXPECT_EQ(list.SummaryText(), "3 文件总计大小为 6291455 kB 已选择.");
    list.UncheckEntry(1);
    EXPECT_EQ(list.CheckedSize(), 2ull * 2147483647ull);
}

TEST(ResultList, AppendCountsRowsThatComeChecked)
{
    ResultList list;
    std::vector<ResultRow> rows{MakeRow(5, 1, true), MakeRow(7, 1, false)};
    list.Append(std::move(rows));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.CheckedCount(), 1u);
    EXPECT_EQ(list.CheckedSize(), 5u);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.CheckedCount(), 0u);
    EXPECT_EQ(list.CheckedSize(), 0u);
}

TEST(ResultList, RemovingCheckedRowsTakesThemOutOfTheCounters)
{
    ResultList list = ListOfSizes({1, 2, 4, 8, 16});
    list.CheckEntry(1);
    list.CheckEntry(3);
    list.CheckEntry(4);
    list.RemoveRows({3, 0, 3, 99});  // any order, duplicates and strays ignored
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Row(0).Size, 2);
    EXPECT_EQ(list.Row(1).Size, 4);
    EXPECT_EQ(list.Row(2).Size, 16);
    EXPECT_EQ(list.CheckedCount(), 2u);
    EXPECT_EQ(list.CheckedSize(), 18u);
}

TEST(ResultList, ReorderMovesRowsWithTheirMarks)
{
    ResultList list = ListOfSizes({1, 2, 3});
    list.CheckEntry(0);
    list.Reorder({2, 0, 1});
    EXPECT_EQ(list.Row(0).Size, 3);
    EXPECT_EQ(list.Row(1).Size, 1);
    EXPECT_TRUE(list.Row(1).Checked);
    EXPECT_EQ(list.Row(2).Size, 2);
    EXPECT_EQ(list.CheckedCount(), 1u);
}

// After a sort the rows are looked up through their order; every later
// change (marks, parities, removals, appends) must reach the row shown at
// that place, and removals must keep the order of the rows that stay.
TEST(ResultList, ChangesAfterReordersReachTheRowsShown)
{
    ResultList list = ListOfSizes({1, 2, 4, 8, 16});
    list.Reorder({4, 3, 2, 1, 0});  // 16 8 4 2 1
    list.Reorder({1, 0, 2, 4, 3});  // 8 16 4 1 2
    list.CheckEntry(1);             // 16
    list.ToggleEntry(4);            // 2
    list.SetParity(0, 1);           // 8
    list.SetCheckBitRaw(2, true);   // 4, counted by the recount below
    list.RecountChecked();
    EXPECT_EQ(list.CheckedSize(), 22u);

    list.RemoveRows({2, 3});  // 4 and 1
    ResultRow extra = ListOfSizes({32}).Row(0);
    list.Append(std::move(extra));
    std::vector<std::int64_t> sizes;
    for (const ResultRow& row : list.Rows())
        sizes.push_back(row.Size);
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{8, 16, 2, 32}));
    EXPECT_EQ(list.Row(0).Parity, 1);
    EXPECT_TRUE(list.Row(1).Checked);
    EXPECT_TRUE(list.Row(2).Checked);
    EXPECT_EQ(list.CheckedCount(), 2u);
    EXPECT_EQ(list.CheckedSize(), 18u);
}

TEST(CheckedSummaryText, Texts)
{
    struct Case {
        std::uint32_t count;
        std::uint64_t size;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "未选择文件.(点击图标选择删除文件)"},
        {0, 123456, "未选择文件.(点击图标选择删除文件)"},  // the size does not matter then
        {1, 1023, "1 个文件大小为 0 kB 已选择."},
        {1, 1024, "1 个文件大小为 1 kB 已选择."},
        {2, 2048, "2 文件总计大小为 2 kB 已选择."},
        {2, 2047, "2 文件总计大小为 1 kB 已选择."},
        {3, 5ull << 30, "3 文件总计大小为 5242880 kB 已选择."},  // above 4 GiB
        {4294967295u, 0, "4294967295 文件总计大小为 0 kB 已选择."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckedSummaryText(c.count, c.size), c.text) << c.count << " / " << c.size;
}

TEST(ComputeAltGroupColor, Examples)
{
    struct Case {
        RgbColor window;
        RgbColor expected;
    };
    const Case cases[] = {
        {{255, 255, 255}, {238, 238, 238}},  // white: darkened
        {{0, 0, 0}, {34, 34, 34}},           // black: lightened
        {{0, 0, 128}, {34, 34, 162}},        // dark by every test
        {{10, 200, 10}, {10, 183, 10}},      // light because G > 90; small channels untouched
        {{16, 16, 16}, {50, 50, 50}},        // sum 48: dark
        {{230, 20, 20}, {213, 3, 3}},        // light because R > 100
        {{230, 10, 10}, {213, 10, 10}},      // channels under 17 stay
        {{240, 230, 250}, {223, 213, 233}},
        {{100, 90, 30}, {134, 124, 64}},     // every limit just not passed, sum exactly 220
        {{100, 90, 31}, {83, 73, 14}},       // sum 221: light
        {{0, 0, 156}, {0, 0, 139}},          // light because B > 155; zeros stay
        {{50, 50, 222}, {33, 33, 205}},      // light by B
        {{20, 20, 150}, {54, 54, 184}},      // dark: nothing over its limit, sum 190
    };
    for (const Case& c : cases) {
        const RgbColor got = ComputeAltGroupColor(c.window.R, c.window.G, c.window.B);
        EXPECT_EQ(got, c.expected) << c.window.R << "," << c.window.G << "," << c.window.B << " -> "
                                   << got.R << "," << got.G << "," << got.B;
    }
}

}  // namespace
}  // namespace qx
