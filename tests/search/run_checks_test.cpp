/*
 * Tests the checks run before a search. IsSubFolder decides byte-exactly whether one path lies
 * strictly below another. CheckFolderList takes the folder entries with their recursive flags and
 * an isDir callback, and returns problems in order, each with a kind and a message.
 * TooFewFilesMessage gives a text only when fewer than two files were found.
 */
#include "search/run_checks.h"

#include <gtest/gtest.h>

#include <set>

namespace qx {
namespace {

TEST(IsSubFolder, Table)
{
    struct Case { const char* folder; const char* parent; bool inside; };
    // Each row gives a folder, a parent and whether the folder counts as inside it; a path equal
    // to its parent without a trailing slash is not inside.
    const Case cases[] = {
        {"/data/old", "/data", true},
        {"/data/old", "/data/", true},
        {"/dataX", "/data", false},
        {"/x", "/", true},
        {"/data", "/data", false},
        {"/data/", "/data/", true},
        {"/Data/old", "/data", false},  // byte-exact: case matters
        {"/data", "/data/old", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSubFolder(c.folder, c.parent), c.inside) << c.folder << " in " << c.parent;
}

TEST(CheckFolderList, NestingAndMissingMessages)
{
    std::set<std::string> dirs = {"/a", "/a/b", "/c"};
    // isDir answers from this set alone, so "/gone" is missing without any disk access.
    auto isDir = [&](const std::string& p) { return dirs.count(p) > 0; };

    auto first = CheckFolderList({{"/a", true}, {"/a/b", false}}, isDir);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Kind, FolderProblemKind::InnerScannedTwice);
    EXPECT_EQ(first[0].Message,
              "One folder (\"/a/b\") is a subdirectory of \"/a\", which is also in the list and "
              "scanned recursively. So the first folder would be scanned two times. To solve this "
              "conflict, you'll either have to delete one of the folders or uncheck the second "
              "folder's checkbox (Entry 1).");

    // The same pair in reverse order changes the kind to OuterScannedTwice and the entry number in
    // the message to 2.
    auto second = CheckFolderList({{"/a/b", false}, {"/a", true}}, isDir);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Kind, FolderProblemKind::OuterScannedTwice);
    EXPECT_NE(second[0].Message.find("(\"/a/b\") is a subdirectory of \"/a\""), std::string::npos);
    EXPECT_NE(second[0].Message.find("the second folder would be scanned"), std::string::npos);
    EXPECT_NE(second[0].Message.find("(Entry 2)."), std::string::npos);

    // The outer folder unchecked: no conflict.
    EXPECT_TRUE(CheckFolderList({{"/a", false}, {"/a/b", false}}, isDir).empty());
    // Nesting is only reported when the outer folder is recursive; a checked inner folder alone
    // causes no conflict.
    EXPECT_TRUE(CheckFolderList({{"/a/b", true}, {"/a", false}}, isDir).empty());

    // A missing first folder ends the checks with one message.
    auto missing = CheckFolderList({{"/gone", true}, {"/a", true}, {"/a/b", true}}, isDir);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Kind, FolderProblemKind::Missing);
    EXPECT_EQ(missing[0].Message, "The directory \"/gone\" doesn't exist.");

    // Several nesting messages, then at most one missing folder.
    auto several = CheckFolderList({{"/a", true}, {"/a/b", true}, {"/c", true}, {"/gone", true}}, isDir);
    // "/c" nests in nothing, so one nesting problem comes first, then the missing folder.
    ASSERT_EQ(several.size(), 2u);
    EXPECT_EQ(several[0].Kind, FolderProblemKind::InnerScannedTwice);
    EXPECT_EQ(several[1].Kind, FolderProblemKind::Missing);
}

TEST(TooFewFilesMessage, Texts)
{
    EXPECT_EQ(*TooFewFilesMessage(1), "只有一个文件.未能再次搜索.");
    EXPECT_EQ(*TooFewFilesMessage(0), "没有找到文件,也许你应当检查一下文件属性.未能再次搜索.");
    // Two or more files give no message, so the optional stays empty.
    EXPECT_FALSE(TooFewFilesMessage(2).has_value());
}

}  // namespace
}  // namespace qx
