// Moving files to the trash as the freedesktop.org specification lays it
// out: which trash a file goes to, what its info file says, and that a file
// that cannot be trashed stays where it is.
#include "platform/trash.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/disk_files.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

using test::Content;
using test::Exists;
using test::TempTree;

// 2023-11-14 22:13:20 UTC.
constexpr std::time_t kWhen = 1700000000;

std::string Decode(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The value of `key` in an info file.
std::string InfoValue(const std::string& infoFile, const std::string& key)
{
    const std::string text = Content(infoFile);
    const auto at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return "<missing>";
    const auto start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

struct Trashing {
    TrashSetup Setup;
    explicit Trashing(const std::string& dataHome)
    {
        Setup.DataHome = dataHome;
        Setup.Now = [] { return kWhen; };
    }
    int Trash(const std::string& path) const
    {
        const auto slash = path.rfind('/');
        const int dir = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        ::lstat(path.c_str(), &st);
        const int err = MoveToTrash(dir, path.substr(slash + 1), path, st.st_dev, Setup);
        ::close(dir);
        return err;
    }
};

TEST(Trash, PathValueEscapesEverythingButUnreservedBytesAndSlashes)
{
    EXPECT_EQ(TrashPathValue("/home/ann/a b%c\nd\xff.txt"), "/home/ann/a%20b%25c%0Ad%FF.txt");
    EXPECT_EQ(TrashPathValue("/x/Readme-1_2.~!*'()"), "/x/Readme-1_2.~!*'()");
    EXPECT_EQ(TrashPathValue("/照片"), "/%E7%85%A7%E7%89%87");
}

// The home trash: names with spaces, '%', a newline and bytes that are not
// UTF-8 keep their exact path in the info file; a name already taken in
// files/ or in info/ gets a unique one; nothing is ever replaced.
TEST(Trash, HomeTrashKeepsThePathAndNeverReplaces)
{
    TempTree tree;
    const std::string dataHome = tree.Root() + "data";
    const Trashing trashing(dataHome);
    const std::vector<std::string> names = {"a b%c\nd\xff.txt", "photo.jpg", "photo.jpg", "photo.jpg", "noext"};
    std::vector<std::string> expected = {"a b%c\nd\xff.txt", "photo.jpg", "photo.2.jpg", "photo.4.jpg", "noext"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == 1) {
            // Made by the first trashing, for the user alone.
            struct stat st;
            ASSERT_EQ(::stat((dataHome + "/Trash").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            tree.File("data/Trash/info/photo.3.jpg.trashinfo", "someone else's");  // taken in info/ only
        }
        const std::string content = "content " + std::to_string(i);
        const std::string path = tree.File("x" + std::to_string(i) + "/" + names[i], content);
        ASSERT_EQ(trashing.Trash(path), 0) << i;
        EXPECT_FALSE(Exists(path));
        const std::string inTrash = dataHome + "/Trash/files/" + expected[i];
        EXPECT_EQ(Content(inTrash), content) << i;
        const std::string info = dataHome + "/Trash/info/" + expected[i] + ".trashinfo";
        EXPECT_EQ(Content(info).rfind("[Trash Info]\nPath=", 0), 0u);
        EXPECT_EQ(Decode(InfoValue(info, "Path")), path) << i;
        struct tm local {};
        ::localtime_r(&kWhen, &local);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
        EXPECT_EQ(InfoValue(info, "DeletionDate"), date);
    }
    EXPECT_EQ(Content(dataHome + "/Trash/info/photo.3.jpg.trashinfo"), "someone else's");
}

// A file on another file system goes to the trash at its top folder.
TEST(Trash, OtherFileSystemsUseTheTrashAtTheirTop)
{
    enum class Shared { None, Sticky, NotSticky, Link };
    struct Case {
        const char* name;
        Shared shared;
        std::string trash;  // below the top folder
    };
    const std::string uid = std::to_string(::getuid());
    const Case cases[] = {
        {"no .Trash: the per-user folder", Shared::None, ".Trash-" + uid},
        {".Trash with the sticky bit", Shared::Sticky, ".Trash/" + uid},
        {".Trash without the sticky bit: refused", Shared::NotSticky, ".Trash-" + uid},
        {".Trash a link: refused", Shared::Link, ".Trash-" + uid},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const std::string top = tree.Dir("mnt");
        if (::mount("tmpfs", top.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a second file system here";
        const std::string sticky = tree.Dir("elsewhere-sticky");
        ::chmod(sticky.c_str(), 01777);
        switch (c.shared) {
        case Shared::None: break;
        case Shared::Sticky: ::mkdir((top + ".Trash").c_str(), 01777); break;
        case Shared::NotSticky: ::mkdir((top + ".Trash").c_str(), 0777); break;
        case Shared::Link: ::symlink(sticky.c_str(), (top + ".Trash").c_str()); break;
        }
        ::mkdir((top + "deep").c_str(), 0755);
        const std::string path = top + "deep/file name.txt";
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_EQ(::write(fd, "bytes", 5), 5);
            ::close(fd);
        }
        const Trashing trashing(tree.Root() + "data");
        const int err = trashing.Trash(path);
        const std::string info = top + c.trash + "/info/file name.txt.trashinfo";
        const std::string content = Content(top + c.trash + "/files/file name.txt");
        const std::string pathValue = InfoValue(info, "Path");
        struct stat own {};
        ::lstat((top + c.trash).c_str(), &own);
        const bool linkTargetUntouched = test::Entries(sticky).empty();
        ::umount2(top.c_str(), MNT_DETACH);
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(content, "bytes") << c.name;
        EXPECT_EQ(Decode(pathValue), "deep/file name.txt") << c.name;  // relative to the top folder
        EXPECT_TRUE(S_ISDIR(own.st_mode) && (own.st_mode & 0777) == 0700) << c.name;
        EXPECT_TRUE(linkTargetUntouched) << c.name;
    }
}

// Where no trash can be had (a read-only file system), the file stays.
TEST(Trash, NoTrashLeavesTheFileWhereItIs)
{
    TempTree tree;
    const std::string top = tree.Dir("mnt");
    if (::mount("tmpfs", top.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a second file system here";
    const std::string path = top + "kept.txt";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_EQ(::write(fd, "stays", 5), 5);
        ::close(fd);
    }
    const bool readOnly = ::mount("tmpfs", top.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
    const Trashing trashing(tree.Root() + "data");
    const int err = trashing.Trash(path);
    const std::string content = Content(path);
    ::umount2(top.c_str(), MNT_DETACH);
    if (!readOnly)
        GTEST_SKIP() << "cannot make the file system read-only here";
    EXPECT_EQ(err, kNoTrashHere);
    EXPECT_EQ(content, "stays");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// What glib (and with it the desktop's file manager) makes of the files:
// `gio trash --list` shows each with its original path, and `gio trash
// --restore` puts it back there with its bytes.
TEST(Trash, TheDesktopSeesAndRestoresTrashedFiles)
{
    if (std::system("command -v gio >/dev/null 2>&1 && command -v dbus-run-session >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gio or dbus-run-session is missing (scripts/install-deps)";
    TempTree tree;
    const std::string home = tree.Dir("home");
    const Trashing trashing(home + ".local/share");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"plain.txt", "plain"}, {"with space.txt", "spaced"}, {"per%cent.txt", "percent"}};
    for (const auto& [name, content] : files)
        ASSERT_EQ(trashing.Trash(tree.File("docs/" + name, content)), 0) << name;

    const std::string env = "HOME='" + home + "' XDG_DATA_HOME='" + home + ".local/share' ";
    const std::string listed = tree.Root() + "listed.txt";
    ASSERT_EQ(std::system((env + "dbus-run-session -- gio trash --list > '" + listed + "' 2>/dev/null").c_str()), 0);
    const std::string list = Content(listed);
    for (const auto& [name, content] : files)
        EXPECT_NE(list.find("\t" + tree.Root() + "docs/" + name + "\n"), std::string::npos) << list;

    std::string restore = env + "dbus-run-session -- sh -c '";
    for (const auto& [name, content] : files)
        restore += "gio trash --restore \"trash:///" + TrashPathValue(name) + "\" && ";
    restore += "true' >/dev/null 2>&1";
    ASSERT_EQ(std::system(restore.c_str()), 0);
    for (const auto& [name, content] : files)
        EXPECT_EQ(Content(tree.Root() + "docs/" + name), content) << name;
    EXPECT_TRUE(test::Entries(home + ".local/share/Trash/files").empty());
}

}  // namespace
}  // namespace qx
