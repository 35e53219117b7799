/*
 * Tests FolderCache and ContentFile. The cache keeps a bounded number of folder descriptors open,
 * counted through /proc/self/fd, and File hands out a ContentFileRef that names a file either by
 * full path with kCurrentFolder or by name inside an open folder descriptor. A folder is opened
 * only for its second file. ContentFile opens only regular files, and it reads at an offset either
 * exactly or up to a length.
 */
#include "platform/content_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_tree.h"

namespace qx {
namespace {

// The count includes the descriptor opendir itself holds and the dot entries, so only differences
// between two counts taken the same way are compared; an unreadable directory gives 0.
int OpenDescriptors()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d))
            ++n;
        ::closedir(d);
    }
    return n;
}

TEST(FolderCache, KeepsTheLastFoldersOpenAndNoMore)
{
    test::TempTree tree;
    std::vector<std::string> folders;
    for (int k = 0; k < 6; ++k)
        folders.push_back(tree.Dir("d" + std::to_string(k)));
    // Taken after the folders exist, so the difference is only what the cache holds.
    const int before = OpenDescriptors();
    {
        // With room for three, opening six folders leaves exactly three extra descriptors; once
        // the cache goes out of scope the count is back to before, so destruction closes them all.
        FolderCache cache(3);
        const int first = cache.Open(folders[0]);
        ASSERT_GE(first, 0);
        EXPECT_EQ(cache.Open(folders[0]), first);  // the same folder: no second open
        for (const std::string& f : folders)
            EXPECT_GE(cache.Open(f), 0) << f;
        EXPECT_EQ(OpenDescriptors(), before + 3);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(FolderCache, AFolderIsOpenedForItsSecondFileOnly)
{
    test::TempTree tree;
    const std::string a = tree.Dir("a");
    const std::string b = tree.Dir("b");
    tree.File("a/1", "one");
    tree.File("a/2", "two");
    tree.File("b/1", "three");
    const std::string one = "1", two = "2";
    FolderCache cache(2);
    const int before = OpenDescriptors();

    // The first file of a folder goes by its full path; nothing stays open.
    ContentFileRef ref = cache.File(a, one);
    EXPECT_EQ(ref.Folder, kCurrentFolder);
    EXPECT_EQ(std::string(ref.Name), a + "1");
    EXPECT_TRUE(ContentFile(ref).IsOpen());
    EXPECT_EQ(OpenDescriptors(), before);
    // The next one of the same folder by name in the folder, now open.
    ref = cache.File(a, two);
    EXPECT_GE(ref.Folder, 0);
    EXPECT_EQ(std::string(ref.Name), "2");
    EXPECT_TRUE(ContentFile(ref).IsOpen());
    EXPECT_EQ(OpenDescriptors(), before + 1);
    ref = cache.File(b, one);
    EXPECT_EQ(ref.Folder, kCurrentFolder);
    EXPECT_EQ(std::string(ref.Name), b + "1");
}

TEST(FolderCache, AFolderThatCannotBeOpenedIsTriedAgain)
{
    test::TempTree tree;
    const std::string later = tree.Root() + "later/";
    FolderCache cache;
    // A missing folder gives -1, and the failure is not remembered: the same path opens once the
    // folder exists.
    EXPECT_EQ(cache.Open(later), -1);
    tree.Dir("later");
    EXPECT_GE(cache.Open(later), 0);
}

TEST(ContentFile, OpensRegularFilesByNameOnly)
{
    test::TempTree tree;
    const std::string folder = tree.Dir("f");
    tree.File("f/data", "0123456789");
    ASSERT_EQ(::symlink("data", (folder + "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
    tree.Dir("f/sub");
    FolderCache cache;
    const int fd = cache.Open(folder);

    // Only the regular file opens.
    struct Case { const char* name; bool opens; };
    const Case cases[] = {
        {"data", true},
        {"link", false},   // a link is not followed
        {"fifo", false},   // neither blocks nor is read
        {"sub", false},
        {"missing", false},
    };
    for (const Case& c : cases) {
        const ContentFile file(ContentFileRef{fd, c.name});
        EXPECT_EQ(file.IsOpen(), c.opens) << c.name;
    }
    // A folder of -1 gives a file that is not open, while kCurrentFolder with a whole path opens
    // it.
    EXPECT_FALSE(ContentFile(ContentFileRef{-1, "data"}).IsOpen());
    const std::string whole = folder + "data";
    EXPECT_TRUE(ContentFile(ContentFileRef{kCurrentFolder, whole.c_str()}).IsOpen());
}

TEST(ContentFile, ShortReadsAtTheEnd)
{
    test::TempTree tree;
    const std::string folder = tree.Dir("f");
    tree.File("f/data", "0123456789");
    FolderCache cache;
    const ContentFile file(ContentFileRef{cache.Open(folder), "data"});
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Size(), 10);
    char buffer[16] = {};
    // Four bytes from offset 3 of "0123456789" are "3456"; from offset 8 only two remain, so the
    // exact read fails, while ReadUpTo returns the count it got: 10 of 16 from offset 0, and 0
    // past the end.
    EXPECT_TRUE(file.ReadExactly(buffer, 4, 3));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_FALSE(file.ReadExactly(buffer, 4, 8));
    EXPECT_EQ(file.ReadUpTo(buffer, 16, 0), 10u);
    EXPECT_EQ(file.ReadUpTo(buffer, 4, 20), 0u);
}

}  // namespace
}  // namespace qx
