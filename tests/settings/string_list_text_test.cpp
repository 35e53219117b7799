/*
 * Tests the list text helpers and FileSizeOrZero. SplitListText treats CRLF, a lone LF or a lone
 * CR as one break each, and JoinListText ends every entry with CRLF. A check-mark string holds one
 * character per entry. FileSizeOrZero returns 0 for a missing path or a folder and the low 32 bits
 * of a larger file's size.
 */
#include "settings/string_list_text.h"

#include <gtest/gtest.h>

#include "uninstall/file_size_or_zero.h"
#include "support/temp_tree.h"

#include <unistd.h>

namespace qx {
namespace {

using Entries = std::vector<std::string>;

TEST(ListText, SplitsAtEveryKindOfLineBreak)
{
    // A final break adds no empty entry, so "\r\n" alone yields one empty entry. LF followed by CR
    // counts as two breaks because only CR followed by LF forms a pair.
    const struct {
        const char* Text;
        Entries Expected;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two breaks
        {"\r\n", {""}},
        {"日本\r\n", {"日本"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitListText(c.Text), c.Expected) << c.Text;
    // Even the last entry gets a CRLF, so splitting the joined text returns the same list.
    EXPECT_EQ(JoinListText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(JoinListText({}), "");
}

TEST(ListText, CheckMarksOnePerEntry)
{
    EXPECT_EQ(CheckMarkText({true, false, true}), "101");
    EXPECT_EQ(CheckMarkText({}), "");
    // Only '1' counts as checked: 'x' is unchecked, and index 4 is past the end of the string and
    // also unchecked.
    const std::string marks = "1x01";
    const bool expected[] = {true, false, false, true, false};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(IsMarkedChecked(marks, i), expected[i]) << i;
}

TEST(FileSizeOrZero, SizeOfRegularFilesOnly)
{
    test::TempTree tree;
    EXPECT_EQ(FileSizeOrZero(tree.File("a.bin", std::string(700000, 'a'))), 700000u);
    EXPECT_EQ(FileSizeOrZero(tree.File("empty", "")), 0u);
    EXPECT_EQ(FileSizeOrZero(tree.Root() + "missing"), 0u);
    EXPECT_EQ(FileSizeOrZero(tree.Dir("folder")), 0u);
    // Only the low 32 bits of a size of 4 GiB and more.
    const std::string big = tree.File("big", "");
    // Truncating to 2^32 + 5 bytes makes a large file without writing its data. Its size keeps
    // only the low 32 bits, which is 5.
    ASSERT_EQ(::truncate(big.c_str(), (off_t(1) << 32) + 5), 0);
    EXPECT_EQ(FileSizeOrZero(big), 5u);
}

}  // namespace
}  // namespace qx
