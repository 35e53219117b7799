/*
 * Tests the helpers that place and write the uninstall stub. StubFileName picks a free name in a
 * folder by appending x for as long as something already exists under the current name.
 * WriteStubFile creates the file with mode 0700 and refuses any existing path or link. StubFolders
 * leaves out folders where programs may not run. Each test works in a fresh TempTree whose Root
 * ends with a slash, as the string joins show.
 */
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
    // An empty folder gives the bare name; once QXuninst and QXuninstx exist, the next free
    // candidate is QXuninstxx.
    EXPECT_EQ(StubFileName(tmp), tmp + "QXuninst");
    tree.File("QXuninst", "old");
    tree.File("QXuninstx", "old");
    EXPECT_EQ(StubFileName(tmp), tmp + "QXuninstxx");
    // A link counts as taken even when it points nowhere.
    ASSERT_EQ(::symlink("/nonexistent", (tmp + "QXuninstxx").c_str()), 0);
    // A check that followed the link would find nothing at /nonexistent and hand out this name
    // again.
    EXPECT_EQ(StubFileName(tmp), tmp + "QXuninstxxx");
}

TEST(WriteStubFile, NewPrivateExecutableOnly)
{
    test::TempTree tree;
    const std::string path = tree.Root() + "QXuninst";
    ASSERT_TRUE(WriteStubFile(path, "bytes"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared: owner read, write and execute, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(test::Content(path), "bytes");

    // Never replaces a file, nor writes through a link planted in its place.
    EXPECT_FALSE(WriteStubFile(path, "other"));
    EXPECT_EQ(test::Content(path), "bytes");
    const std::string target = tree.File("target", "keep");
    ASSERT_EQ(::symlink(target.c_str(), (tree.Root() + "QXuninstx").c_str()), 0);
    // The name is a link to a real file, so writing must fail instead of going through it.
    EXPECT_FALSE(WriteStubFile(tree.Root() + "QXuninstx", "evil"));
    EXPECT_EQ(test::Content(target), "keep");
}


}  // namespace
}  // namespace qx

#include <QByteArray>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "uninstall/stub_start.h"

namespace qx {
namespace {

// A mount point of this system that is mounted noexec, or empty.
std::string NoExecMount()
{
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, options;
        // Mountinfo lines begin with mount id, parent id, device, root, mount point and per-mount
        // options, so the fifth and sixth fields are the ones used.
        fields >> id >> parent >> device >> root >> point >> options;
        // Commas around the option list make noexec match only as a whole option; mountinfo
        // escapes odd characters with backslashes, so such a point would not be usable as a
        // literal path.
        if (("," + options + ",").find(",noexec,") != std::string::npos && point.find('\\') == std::string::npos)
            return point + (point.back() == '/' ? "" : "/");
    }
    return {};
}

TEST(StubFolders, FoldersWhereProgramsMayNotRunAreNeverUsed)
{
    // A folder that cannot be examined counts as noexec, so it is never chosen.
    EXPECT_TRUE(MountedNoExec("/nonexistent/folder/"));
    const std::string noexec = NoExecMount();
    if (noexec.empty())
        GTEST_SKIP() << "no file system here is mounted noexec";
    EXPECT_TRUE(MountedNoExec(noexec));
    const QByteArray saved = qgetenv("TMPDIR");
    // TMPDIR is pointed at the noexec mount so StubFolders would offer it if it did not check
    // mounts; it is restored right after the call.
    qputenv("TMPDIR", QByteArray::fromStdString(noexec));
    const std::vector<std::string> folders = StubFolders();
    qputenv("TMPDIR", saved);
    EXPECT_EQ(std::find(folders.begin(), folders.end(), noexec), folders.end());
}

}  // namespace
}  // namespace qx
