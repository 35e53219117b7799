/*
 * Tests ApplyMarking, which sets or clears check marks on a ResultList by command. A command can
 * act on whole duplicate groups (runs of rows with equal parity) or on the selected rows. MakeList
 * builds a list from a string of letters, and Marks renders the checks back as a string, so each
 * table case reads as groups, marks before and marks after. Every case also checks that the
 * running checked count and size agree with a full recount, and that no parity changes. The
 * separate tests pin how the counters move and which commands need a selection.
 */
#include "results/marking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// A list written as letters, one per row: a change of letter starts a new
// group (parities alternate from 1, as after a search). Row i is 100 * (i + 1)
// bytes. `marks` ("0"/"1" per row, or empty) gives the checks set beforehand.
ResultList MakeList(const std::string& groups, const std::string& marks)
{
    ResultList list;
    std::vector<ResultRow> rows;
    // Parity starts at 0 and flips before the first row and at each change of letter, so the first
    // group has parity 1. For "AABBAA" this gives 1,1,0,0,1,1: three groups drawn with two
    // parities.
    std::uint8_t parity = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i == 0 || groups[i] != groups[i - 1])
            parity ^= 1;
        ResultRow row;
        // The letter plus the index keeps every name unique, even between rows of one group.
        row.Name = std::string(1, groups[i]) + std::to_string(i);
        row.Folder = "/x/";
        // Sizes 100, 200, 300 and so on make checked totals easy to add up: checking rows 0 to 2
        // gives 600.
        row.Size = static_cast<std::int64_t>(100 * (i + 1));
        row.Parity = parity;
        rows.push_back(row);
    }
    list.Append(std::move(rows));
    // Marks go through CheckEntry so the running counters are raised the way a user's click raises
    // them.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i] == '1')
            list.CheckEntry(i);
    }
    return list;
}

std::string Marks(const ResultList& list)
{
    std::string marks;
    for (const ResultRow& row : list.Rows())
        marks += row.Checked ? '1' : '0';
    return marks;
}

// `name` becomes the test name suffix, so it holds only letters, digits and underscores.
struct MarkingCase {
    const char* name;
    const char* groups;
    const char* before;
    MarkingCommand command;
    std::vector<std::size_t> selected;
    const char* after;
};

class MarkingTable : public ::testing::TestWithParam<MarkingCase> {};

TEST_P(MarkingTable, MarksAndCountersAfterTheCommand)
{
    const MarkingCase& c = GetParam();
    ResultList list = MakeList(c.groups, c.before);
    std::vector<std::uint8_t> paritiesBefore;
    for (const ResultRow& row : list.Rows())
        paritiesBefore.push_back(row.Parity);

    ApplyMarking(list, c.command, c.selected);

    EXPECT_EQ(Marks(list), c.after);
    // The running counters must agree with a full recount.
    const std::uint32_t count = list.CheckedCount();
    const std::uint64_t size = list.CheckedSize();
    list.RecountChecked();
    EXPECT_EQ(count, list.CheckedCount());
    EXPECT_EQ(size, list.CheckedSize());
    // Marking never changes groups.
    for (std::size_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Row(i).Parity, paritiesBefore[i]) << "row " << i;
}

using MC = MarkingCommand;

// For "AAABBC", CheckFirst checks every row of a group except the last one, and CheckLast every
// row except the first one. A gives 110 or 011, B gives 10 or 01, and the single C gives 0 either
// way. That makes "110100" and "011010".
INSTANTIATE_TEST_SUITE_P(
    Commands, MarkingTable,
    ::testing::Values(
        // Groups of 3, 2, 1: the single row C is never checked by either.
        MarkingCase{"FirstCopies_3_2_1", "AAABBC", "", MC::CheckFirst, {}, "110100"},
        MarkingCase{"LaterCopies_3_2_1", "AAABBC", "", MC::CheckLast, {}, "011010"},
        MarkingCase{"FirstCopies_Empty", "", "", MC::CheckFirst, {}, ""},
        MarkingCase{"LaterCopies_Empty", "", "", MC::CheckLast, {}, ""},
        MarkingCase{"FirstCopies_OneRow", "A", "", MC::CheckFirst, {}, "0"},
        MarkingCase{"LaterCopies_OneRow", "A", "", MC::CheckLast, {}, "0"},
        MarkingCase{"FirstCopies_Pair", "AA", "", MC::CheckFirst, {}, "10"},
        MarkingCase{"LaterCopies_Pair", "AA", "", MC::CheckLast, {}, "01"},
        MarkingCase{"FirstCopies_Singles", "ABC", "", MC::CheckFirst, {}, "000"},
        MarkingCase{"LaterCopies_SingleFirst", "ABBB", "", MC::CheckLast, {}, "0011"},
        MarkingCase{"FirstCopies_SingleLast", "AAAB", "", MC::CheckFirst, {}, "1100"},
        // Only adds marks: rows checked before stay checked, so whole groups
        // can end up checked.
        MarkingCase{"FirstCopies_KeepsLastRowsChecked", "AAABBC", "001011", MC::CheckFirst, {},
                    "111111"},
        MarkingCase{"LaterCopies_KeepsFirstRowsChecked", "AAABBC", "100100", MC::CheckLast, {},
                    "111110"},
        // Groups are runs of equal parity, whatever the rows hold otherwise.
        MarkingCase{"FirstCopies_ThreeGroupsTwoParities", "AABBAA", "", MC::CheckFirst, {},
                    "101010"},
        MarkingCase{"CheckAll", "AAABBC", "010001", MC::CheckAll, {}, "111111"},
        MarkingCase{"CheckAll_Empty", "", "", MC::CheckAll, {}, ""},
        MarkingCase{"CheckNone", "AAABBC", "110101", MC::CheckNone, {}, "000000"},
        MarkingCase{"CheckSelected", "AAABBC", "010000", MC::CheckSelected, {0, 1, 4}, "110010"},
        MarkingCase{"UncheckSelected", "AAABBC", "111111", MC::UncheckSelected, {1, 5},
                    "101110"},
        MarkingCase{"UncheckSelected_LeavesOthers", "AAB", "101", MC::UncheckSelected, {1},
                    "101"}),
    [](const ::testing::TestParamInfo<MarkingCase>& info) { return std::string(info.param.name); });

// Row 1 was checked already, so the count goes from 1 to 3, not 4. The size is 100 + 200 + 300 =
// 600.
TEST(Marking, CheckSelectedCountsOnlyNewMarks)
{
    ResultList list = MakeList("AAABBC", "010000");
    ASSERT_EQ(list.CheckedCount(), 1u);
    ApplyMarking(list, MC::CheckSelected, {0, 1, 2});
    EXPECT_EQ(list.CheckedCount(), 3u);  // raised by 2
    EXPECT_EQ(list.CheckedSize(), 600u);
}

// SetCheckedCounters plants wrong totals. CheckAll must end at 3 rows and 100 + 200 + 300 = 600
// bytes, and CheckNone at zero, so both set the counters outright instead of adding to the wrong
// values.
TEST(Marking, CheckAllAndCheckNoneMakeDriftedCountersExact)
{
    ResultList list = MakeList("AAB", "100");
    list.SetCheckedCounters(77, 123456);  // wrong on purpose
    ApplyMarking(list, MC::CheckAll, {});
    EXPECT_EQ(list.CheckedCount(), 3u);
    EXPECT_EQ(list.CheckedSize(), 600u);

    list.SetCheckedCounters(5, 5);
    ApplyMarking(list, MC::CheckNone, {});
    EXPECT_EQ(list.CheckedCount(), 0u);
    EXPECT_EQ(list.CheckedSize(), 0u);
}

// Only the two selection commands need selected rows; the four list-wide commands work without
// one.
TEST(Marking, OnlySelectionCommandsNeedASelection)
{
    EXPECT_TRUE(NeedsSelection(MC::CheckSelected));
    EXPECT_TRUE(NeedsSelection(MC::UncheckSelected));
    for (MC c : {MC::CheckAll, MC::CheckNone, MC::CheckFirst, MC::CheckLast})
        EXPECT_FALSE(NeedsSelection(c));
}

}  // namespace
}  // namespace qx
