#include "uninstall/uninstall_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/disk_files.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

TEST(StubFileName, OneMoreXWhileTheNameIsTaken)
{
    test::TempTree tree;
    const std::string tmp = tree.Root();
    EXPECT_EQ(StubFileName(tmp), tmp + "QXuninst");
    tree.File("QXuninst", "old");
    tree.File("QXuninstx", "old");
    EXPECT_EQ(StubFileName(tmp), tmp + "QXuninstxx");
    // A link counts as taken even when it points nowhere.
    ASSERT_EQ(::symlink("/nonexistent", (tmp + "QXuninstxx").c_str()), 0);
    EXPECT_EQ(StubFileName(tmp), tmp + "QXuninstxxx");
}

TEST(WriteStubFile, NewPrivateExecutableOnly)
{
    test::TempTree tree;
    const std::string path = tree.Root() + "QXuninst";
    ASSERT_TRUE(WriteStubFile(path, "bytes"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(test::Content(path), "bytes");

    // Never replaces a file, nor writes through a link planted in its place.
    EXPECT_FALSE(WriteStubFile(path, "other"));
    EXPECT_EQ(test::Content(path), "bytes");
    const std::string target = tree.File("target", "keep");
    ASSERT_EQ(::symlink(target.c_str(), (tree.Root() + "QXuninstx").c_str()), 0);
    EXPECT_FALSE(WriteStubFile(tree.Root() + "QXuninstx", "evil"));
    EXPECT_EQ(test::Content(target), "keep");
}


}  // namespace
}  // namespace qx
