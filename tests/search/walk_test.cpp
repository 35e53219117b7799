#include "search/walk.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos_time.h"
#include "search/abort_flag.h"
#include "search/mask.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

class RecordingHost : public SearchHost {
public:
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    std::string FitPath(std::string_view path, PathSlot slot) override
    {
        EXPECT_EQ(slot, PathSlot::Walk);
        return "<" + std::string(path) + ">";
    }
    void SetPercentText(std::string_view text) override { percents.emplace_back(text); }
    void SetAnimation(Animation clip) override { animations.push_back(clip); }
    void ProcessMessages() override
    {
        ++steps;
        if (abortAfter > 0 && steps == abortAfter)
            AbortFlag = true;
    }

    std::vector<std::string> statuses;
    std::vector<std::string> percents;
    std::vector<Animation> animations;
    int steps = 0;
    int abortAfter = 0;  // raise the abort flag at this message-loop step
};

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override { AbortFlag = false; }
    void TearDown() override { AbortFlag = false; }

    WalkOptions Options(std::vector<FolderItem> folders)
    {
        WalkOptions o;
        o.Folders = std::move(folders);
        return o;
    }
    FolderItem Top(const std::string& relative, bool recursive)
    {
        return FolderItem{tree.Root() + relative, recursive};
    }

    // The collected files relative to the tree's root, in table order.
    std::vector<std::string> Walk(const WalkOptions& o)
    {
        BuildFileList(o, table, host);
        std::vector<std::string> names;
        for (const TFileInfos& f : table.Files) {
            std::string full = f.FullPath();
            names.push_back(full.rfind(tree.Root(), 0) == 0 ? full.substr(tree.Root().size()) : full);
        }
        return names;
    }

    void Sized(const std::string& relative, off_t size)
    {
        const std::string path = tree.File(relative, "");
        ASSERT_EQ(::truncate(path.c_str(), size), 0);
    }

    test::TempTree tree;
    FileTable table;
    RecordingHost host;
};

using Names = std::vector<std::string>;

TEST_F(WalkTest, SubfoldersOnlyWhenCheckedDepthFirstInByteOrder)
{
    for (const char* f : {"top/b.txt", "top/B.txt", "top/a/x", "top/a/deep/y", "top/a/w", "top/c", "top/é"})
        tree.File(f, "1");
    tree.Dir("top/empty");

    EXPECT_EQ(Walk(Options({Top("top", false)})), (Names{"top/B.txt", "top/b.txt", "top/c", "top/é"}));
    // Each subfolder's files stand where the subfolder itself was met.
    EXPECT_EQ(Walk(Options({Top("top", true)})),
              (Names{"top/B.txt", "top/a/deep/y", "top/a/w", "top/a/x", "top/b.txt", "top/c", "top/é"}));
    // Folder entries in list order, a trailing '/' optional.
    EXPECT_EQ(Walk(Options({Top("top/a/", false), Top("top/a/deep", false)})),
              (Names{"top/a/w", "top/a/x", "top/a/deep/y"}));
}

TEST_F(WalkTest, HiddenAndSystemEntriesAndTheirFolders)
{
    tree.File("t/.hidden", "1");
    tree.File("t/.dot/in", "1");
    tree.File("t/plain", "1");
    tree.File("t/sys", "1");
    tree.File("t/sysdir/in", "1");
    tree.File("t/user", "1");
    tree.File("t/mine", "1");
    // A system account owns "sys" and "sysdir"; an ordinary user owns
    // "user"; "mine" belongs to the user running the walk. Giving files away
    // takes root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other accounts";
    ASSERT_EQ(::chown((tree.Root() + "t/sys").c_str(), 2, 2), 0);
    ASSERT_EQ(::chown((tree.Root() + "t/sysdir").c_str(), 2, 2), 0);
    ASSERT_EQ(::chown((tree.Root() + "t/user").c_str(), 1000, 1000), 0);
    ASSERT_EQ(::chown((tree.Root() + "t/mine").c_str(), ::getuid(), ::getgid()), 0);

    struct Case { bool hidden; bool system; Names expected; };
    const Case cases[] = {
        {false, false, {"t/.dot/in", "t/.hidden", "t/mine", "t/plain", "t/sys", "t/sysdir/in", "t/user"}},
        {true, false, {"t/mine", "t/plain", "t/sys", "t/sysdir/in", "t/user"}},
        {false, true, {"t/.dot/in", "t/.hidden", "t/mine", "t/plain", "t/user"}},
        {true, true, {"t/mine", "t/plain", "t/user"}},
    };
    for (const Case& c : cases) {
        WalkOptions o = Options({Top("t", true)});
        o.SkipHidden = c.hidden;
        o.SkipSystem = c.system;
        EXPECT_EQ(Walk(o), c.expected) << "hidden " << c.hidden << " system " << c.system;
    }
}

TEST_F(WalkTest, AHiddenTopFolderIsStillWalked)
{
    tree.File(".top/a", "1");
    WalkOptions o = Options({Top(".top", false)});
    o.SkipHidden = true;
    EXPECT_EQ(Walk(o), (Names{".top/a"}));
}

TEST_F(WalkTest, SizeLimitNamesTheFilesToLeaveOut)
{
    Sized("s/0000", 0);
    Sized("s/1023", 1023);
    Sized("s/1024", 1024);
    Sized("s/1025", 1025);
    Sized("s/big", 5 << 20);
    Sized("s/huge", (3000LL << 20) + 1);  // sparse: takes no disk space
    const Names all{"s/0000", "s/1023", "s/1024", "s/1025", "s/big", "s/huge"};

    struct Case { SizeLimitOp op; std::int64_t value; int unit; Names expected; };
    const Case cases[] = {
        {SizeLimitOp::Less, 1, 1, {"s/1024", "s/1025", "s/big", "s/huge"}},
        {SizeLimitOp::Greater, 1, 1, {"s/0000", "s/1023", "s/1024"}},
        {SizeLimitOp::Equal, 0, 0, {"s/1023", "s/1024", "s/1025", "s/big", "s/huge"}},
        {SizeLimitOp::Equal, 1024, 0, {"s/0000", "s/1023", "s/1025", "s/big", "s/huge"}},
        {SizeLimitOp::Less, 5, 2, {"s/big", "s/huge"}},
        // The limit is a 64-bit byte count: files above 3000 MB stay.
        {SizeLimitOp::Less, 3000, 2, {"s/huge"}},
        {SizeLimitOp::Greater, 3000, 2, {"s/0000", "s/1023", "s/1024", "s/1025", "s/big"}},
        {SizeLimitOp::Equal, (3000LL << 20) + 1, 0, {"s/0000", "s/1023", "s/1024", "s/1025", "s/big"}},
        {SizeLimitOp::Greater, 2147483647, 2, all},
        // A value beyond any unit's range must not wrap around.
        {SizeLimitOp::Less, INT64_MAX / 2, 2, {}},
        {SizeLimitOp::Greater, INT64_MAX / 2, 2, all},
    };
    for (const Case& c : cases) {
        WalkOptions o = Options({Top("s", false)});
        o.LimitSize = true;
        o.LimitOp = c.op;
        o.LimitValue = c.value;
        o.LimitUnit = c.unit;
        EXPECT_EQ(Walk(o), c.expected) << static_cast<int>(c.op) << " " << c.value << " unit " << c.unit;
    }
    // With the limit off the same options filter nothing.
    WalkOptions off = Options({Top("s", false)});
    off.LimitOp = SizeLimitOp::Less;
    off.LimitValue = 3000;
    off.LimitUnit = 2;
    EXPECT_EQ(Walk(off), all);
}

TEST_F(WalkTest, FilesOfAnySizeAreCollectedWithTheirFullSize)
{
    // Sparse files: no disk space is used.
    Sized("g/a_max", 2147483647);
    Sized("g/b_2g", 2147483648LL);
    Sized("g/c_5g", (5LL << 30) + 3);
    EXPECT_EQ(Walk(Options({Top("g", false)})), (Names{"g/a_max", "g/b_2g", "g/c_5g"}));
    ASSERT_EQ(table.Files.size(), 3u);
    EXPECT_EQ(table.Files[0].Size, 2147483647);
    EXPECT_EQ(table.Files[1].Size, 2147483648LL);
    EXPECT_EQ(table.Files[2].Size, (5LL << 30) + 3);
}

// The 64-bit size lives in what used to be padding: a file's record is no
// larger than with the 32-bit size it had before.
struct RecordWith32BitSize {
    std::string Name;
    const std::string* Path;
    std::int32_t Size;
    std::uint32_t Time, CRC, Sample;
    std::uint8_t State;
    std::uint64_t Dev, Ino;
    std::int64_t MtimeNs;
};
static_assert(sizeof(TFileInfos) <= sizeof(RecordWith32BitSize));

TEST_F(WalkTest, MasksFilterFileNamesOnlyExcludeWins)
{
    tree.File("m/a.txt", "1");
    tree.File("m/b.TXT", "1");
    tree.File("m/c.dat", "1");
    tree.File("m/keep.txt", "1");
    tree.File("m/logs.txt/inner.dat", "1");  // a folder whose name matches an include mask
    tree.File("m/sub/d.txt", "1");

    struct Case { std::vector<std::string> include; std::vector<std::string> exclude; Names expected; };
    const Case cases[] = {
        {{}, {}, {"m/a.txt", "m/b.TXT", "m/c.dat", "m/keep.txt", "m/logs.txt/inner.dat", "m/sub/d.txt"}},
        {{"*.txt"}, {}, {"m/a.txt", "m/b.TXT", "m/keep.txt", "m/sub/d.txt"}},
        {{}, {"*.txt"}, {"m/c.dat", "m/logs.txt/inner.dat"}},
        {{"*.txt"}, {"keep*"}, {"m/a.txt", "m/b.TXT", "m/sub/d.txt"}},
        {{"*.txt", "*.dat"}, {"a.*", "*.dat"}, {"m/b.TXT", "m/keep.txt", "m/sub/d.txt"}},
        {{}, {"sub*", "m*"}, {"m/a.txt", "m/b.TXT", "m/c.dat", "m/keep.txt", "m/logs.txt/inner.dat", "m/sub/d.txt"}},
    };
    for (const Case& c : cases) {
        WalkOptions o = Options({Top("m", true)});
        o.IncludeMasks = c.include;
        o.ExcludeMasks = c.exclude;
        EXPECT_EQ(Walk(o), c.expected) << ::testing::PrintToString(c.include) << " / "
                                       << ::testing::PrintToString(c.exclude);
    }
}

TEST_F(WalkTest, AnInvalidMaskCollectsNothing)
{
    tree.File("m/a.txt", "1");
    table.Files.push_back(TFileInfos{});  // left over from an earlier run
    WalkOptions o = Options({Top("m", false)});
    o.IncludeMasks = {"*.txt", "[a"};
    EXPECT_THROW(BuildFileList(o, table, host), EMaskException);
    EXPECT_EQ(table.FileCount(), 0u);
}

TEST_F(WalkTest, LinksDevicesAndFifosAreNeitherCollectedNorFollowed)
{
    tree.File("l/real", "1");
    tree.File("outside/o", "1");
    ASSERT_EQ(::symlink((tree.Root() + "l/real").c_str(), (tree.Root() + "l/to_file").c_str()), 0);
    ASSERT_EQ(::symlink((tree.Root() + "outside").c_str(), (tree.Root() + "l/to_dir").c_str()), 0);
    ASSERT_EQ(::symlink((tree.Root() + "l").c_str(), (tree.Root() + "l/loop").c_str()), 0);
    ASSERT_EQ(::symlink("/nonexistent", (tree.Root() + "l/dangling").c_str()), 0);
    // Opening a FIFO without a writer would block the walk for good.
    ASSERT_EQ(::mkfifo((tree.Root() + "l/fifo").c_str(), 0644), 0);
    if (::geteuid() == 0) {  // only root may make a device node
        ASSERT_EQ(::mknod((tree.Root() + "l/null").c_str(), S_IFCHR | 0644, ::makedev(1, 3)), 0);
    }

    EXPECT_EQ(Walk(Options({Top("l", true)})), (Names{"l/real"}));
}

TEST_F(WalkTest, EveryFileIsCollectedOnceUnderTheFirstNameMet)
{
    tree.File("x/single", "1");
    tree.File("x/sub/deep", "1");
    tree.File("x/linked", "1");
    ASSERT_EQ(::link((tree.Root() + "x/linked").c_str(), (tree.Root() + "x/linked2").c_str()), 0);
    tree.Dir("y");
    ASSERT_EQ(::link((tree.Root() + "x/linked").c_str(), (tree.Root() + "y/other").c_str()), 0);
    // A link given as a folder entry is the user's choice: it is opened,
    // and reaches the very folder "x" again.
    ASSERT_EQ(::symlink((tree.Root() + "x").c_str(), (tree.Root() + "alias").c_str()), 0);

    // The names of a hard-linked file are one file: deleting one of them
    // would free nothing. The first name in walk order stands for it.
    EXPECT_EQ(Walk(Options({Top("x", false), Top("y", false)})), (Names{"x/linked", "x/single"}));
    EXPECT_EQ(Walk(Options({Top("y", false), Top("x", false)})), (Names{"y/other", "x/single"}));
    // Through the alias every file of "x" is the same file again: none of
    // it may be listed as a duplicate of itself.
    EXPECT_EQ(Walk(Options({Top("x", true), Top("y", false), Top("alias", true)})),
              (Names{"x/linked", "x/single", "x/sub/deep"}));
    // The alias alone is walked like any folder.
    EXPECT_EQ(Walk(Options({Top("alias", false)})), (Names{"alias/linked", "alias/single"}));
}

TEST_F(WalkTest, ManyNamesOfOneFileAreOneFile)
{
    // Enough names to make the walk's bookkeeping grow several times.
    const std::string first = tree.File("h/n0000", "1");
    for (int i = 1; i < 1500; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "n%04d", i);
        ASSERT_EQ(::link(first.c_str(), (tree.Root() + "h/" + name).c_str()), 0);
    }
    tree.File("h/z", "1");
    ASSERT_EQ(::symlink((tree.Root() + "h").c_str(), (tree.Root() + "again").c_str()), 0);
    EXPECT_EQ(Walk(Options({Top("h", false), Top("again", false)})), (Names{"h/n0000", "h/z"}));
}

TEST_F(WalkTest, MissingOrUnreadableFoldersContributeNothing)
{
    tree.File("ok/a", "1");
    tree.File("not_a_folder", "1");
    EXPECT_EQ(Walk(Options({Top("missing", true), Top("not_a_folder", true), Top("ok", true)})),
              (Names{"ok/a"}));
}

// Every level of a deep tree is walked even when there are far fewer
// descriptors than levels: folders high up give theirs back and are reopened
// when the walk returns to them for their next subfolder or file.
TEST_F(WalkTest, DeepTreesLoseNoLevelWithFewDescriptors)
{
    std::string deep;
    Names expected;
    for (int level = 0; level < 200; ++level) {
        deep += "x/";
        // "a" comes before the subfolder "x", "z" after the whole subtree.
        if (level % 50 == 0)
            tree.File("d/" + deep + "a", "1");
    }
    tree.File("d/" + deep + "end", "1");
    for (int level = 200; level > 0; --level) {
        std::string at;
        for (int k = 0; k < level; ++k)
            at += "x/";
        if (level % 50 == 1)
            tree.File("d/" + at + "z", "1");
    }
    std::string at;
    for (int level = 0; level < 200; ++level) {
        at += "x/";
        if (level % 50 == 0)
            expected.push_back("d/" + at + "a");
    }
    expected.push_back("d/" + at + "end");
    for (int level = 200; level > 0; --level) {
        std::string up;
        for (int k = 0; k < level; ++k)
            up += "x/";
        if (level % 50 == 1)
            expected.push_back("d/" + up + "z");
    }

    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    for (rlim_t limit : {saved.rlim_cur, rlim_t{40}}) {
        struct rlimit lowered = saved;
        lowered.rlim_cur = std::min(limit, saved.rlim_cur);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        const Names got = Walk(Options({Top("d", true)}));
        ::setrlimit(RLIMIT_NOFILE, &saved);
        EXPECT_EQ(got, expected) << "descriptor limit " << lowered.rlim_cur;
    }
}

// Times outside the stamp's years clamp to its nearest end, also those too
// far off to count in nanoseconds (after 2262), which must not wrap around.
TEST_F(WalkTest, ModificationTimesOutsideTheStampRangeClampToTheNearestEnd)
{
    constexpr std::uint32_t kFirst = (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
    constexpr std::uint32_t kLast = (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
    struct Case { const char* name; std::int64_t seconds; std::uint32_t stamp; };
    const Case cases[] = {
        {"a_1901", -2147483648LL, kFirst},
        {"b_2150", 5680281600LL, kLast},
        {"c_2300", 10413792000LL, kLast},
        {"d_9999", 253370764800LL, kLast},
    };
    for (const Case& c : cases) {
        tree.File(std::string("t/") + c.name, "1");
        tree.SetMtime(std::string("t/") + c.name, c.seconds);
    }
    ASSERT_EQ(Walk(Options({Top("t", false)})).size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        struct stat st;
        ASSERT_EQ(::stat(table.Files[k].FullPath().c_str(), &st), 0);
        if (st.st_mtim.tv_sec != cases[k].seconds)
            continue;  // this file system cannot store the time
        EXPECT_EQ(table.Files[k].Time, cases[k].stamp) << cases[k].name;
    }
}

TEST_F(WalkTest, RecordsShareTheirFolderAndCarryTheFileIdentity)
{
    tree.File("r/a", "abc");
    tree.File("r/b", "");
    tree.File("r/s/c", "12345");
    tree.SetMtime("r/a", 1000000000);
    Walk(Options({Top("r", true)}));
    ASSERT_EQ(table.FileCount(), 3u);
    const TFileInfos& a = table.Files[0];
    const TFileInfos& b = table.Files[1];
    const TFileInfos& c = table.Files[2];
    EXPECT_EQ(a.Folder, b.Folder);  // one record per folder
    EXPECT_EQ(a.Path(), tree.Root() + "r/");
    EXPECT_EQ(c.Path(), tree.Root() + "r/s/");
    EXPECT_EQ(table.Folders.size(), 2u);
    EXPECT_EQ(a.Name, "a");
    EXPECT_EQ(a.Size, 3);
    EXPECT_EQ(b.Size, 0);
    EXPECT_EQ(c.Size, 5);
    EXPECT_EQ(a.Time, DosStampFromUnix(1000000000));
    EXPECT_EQ(a.MtimeNs, 1000000000LL * 1000000000LL);
    struct stat st;
    ASSERT_EQ(::stat((tree.Root() + "r/s/c").c_str(), &st), 0);
    EXPECT_EQ(c.Dev(), st.st_dev);
    EXPECT_EQ(c.Ino, st.st_ino);
    // And the folder each was found in, which delete and move check again.
    ASSERT_EQ(::stat((tree.Root() + "r/s").c_str(), &st), 0);
    EXPECT_EQ(c.Folder->Dev, st.st_dev);
    EXPECT_EQ(c.Folder->Ino, st.st_ino);
    ASSERT_EQ(::stat((tree.Root() + "r").c_str(), &st), 0);
    EXPECT_EQ(a.Folder->Ino, st.st_ino);
    EXPECT_EQ(a.State, 0);
    EXPECT_EQ(a.CRC, 0u);
    EXPECT_EQ(table.Files.capacity(), table.Files.size());  // trimmed
}

TEST_F(WalkTest, StatusTextsPercentAndAnimation)
{
    tree.File("st/a", "1");
    tree.File("st/sub/b", "1");
    WalkOptions o = Options({Top("st", true)});
    Walk(o);
    const std::string prefix = std::string(kStatusWalkPrefix) + "\t" + std::string(kStatusPathLabel) + " ";
    EXPECT_EQ(host.statuses, (Names{std::string(kStatusWalkStart), prefix + "<" + tree.Root() + "st/>",
                                    prefix + "<" + tree.Root() + "st/sub/>"}));
    EXPECT_EQ(host.percents, (Names{"?%"}));
    EXPECT_EQ(host.animations, (std::vector<Animation>{Animation::FindFolder}));
    // One message-loop step per delivered entry: "a", "sub", "sub/b".
    EXPECT_EQ(host.steps, 3);

    host.statuses.clear();
    o.DetailedStatus = false;
    Walk(o);
    EXPECT_EQ(host.statuses, (Names{std::string(kStatusWalkStart)}));
}

TEST_F(WalkTest, AbortStopsAtTheNextEntryAndTrimsTheTable)
{
    for (int i = 0; i < 10; ++i)
        tree.File("ab/f" + std::to_string(i), "1");
    tree.File("later/z", "1");
    host.abortAfter = 4;  // raised while the fourth entry is being handled
    const Names got = Walk(Options({Top("ab", true), Top("later", true)}));
    EXPECT_EQ(got, (Names{"ab/f0", "ab/f1", "ab/f2", "ab/f3"}));
    EXPECT_EQ(table.Files.capacity(), table.Files.size());
    EXPECT_EQ(host.steps, 4);
}

}  // namespace
}  // namespace qx
