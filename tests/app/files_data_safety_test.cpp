// Delete and Move through the window on real folder trees, in the ways a
// user's files get put at risk: destinations that overlap the sources, files
// changed after the search, hard links, odd names, read-only and full file
// systems. Afterwards no file may be lost, nothing may be replaced, and the
// list must say where the files are.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "form_fixture.h"
#include "platform/file_ops.h"
#include "platform/format_text.h"
#include "results/delete_files.h"
#include "results/marking.h"
#include "results/move_files.h"
#include "support/crc_twin.h"
#include "support/disk_files.h"

namespace qx::test {
namespace {

// Where the move puts a file: below the destination, with its whole path.
std::string MovedTo(const std::string& destination, const std::string& path)
{
    return (destination.back() == '/' ? destination : destination + '/') + path.substr(1);
}

// A file system mounted for one test, gone with it.
class Mount {
public:
    Mount(const std::string& at, const char* type, unsigned long flags, const char* options) : at_(at)
    {
        mounted_ = ::mount(type, at.c_str(), type, flags, options) == 0;
    }
    ~Mount()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly(const char* type, const char* options)
    {
        return ::mount(type, at_.c_str(), type, MS_REMOUNT | MS_RDONLY, options) == 0;
    }

private:
    std::string at_;
    bool mounted_ = false;
};

class FilesDataSafetyTest : public FormTest {
protected:
    // One pair of duplicates per name, in one/ and two/ below `base`; the
    // copy in two/ is checked.
    void Pairs(const std::vector<std::string>& names, const std::string& base = "")
    {
        std::vector<ResultRow> rows;
        std::uint8_t parity = 1;
        for (const std::string& name : names) {
            const std::string content = "content of " + name + std::string(100, '.');
            keep.push_back(tree.File(base + "one/" + name, content));
            checked.push_back(tree.File(base + "two/" + name, content));
            contents.push_back(content);
            rows.push_back(RowForFile(keep.back(), parity, false));
            rows.push_back(RowForFile(checked.back(), parity, true));
            parity ^= 1;
        }
        form.ListView1->AppendRows(std::move(rows));
        form.SetFormState(false);
    }

    void Move(const std::string& destination, std::initializer_list<int> answers)
    {
        picker.Choose(destination);
        for (int a : answers)
            boxer.Answer(a);
        form.ButtonMove->click();
    }
    void Delete(std::initializer_list<int> answers)
    {
        for (int a : answers)
            boxer.Answer(a);
        form.ButtonDelete->click();
    }

    // A box with this text, or with this text followed by the files it is
    // about (the failure summaries name them).
    bool Saw(std::string_view text) const
    {
        for (const RecordedBox& b : boxer.boxes) {
            const std::string shown = b.Text.toStdString();
            if (shown == text || shown.rfind(std::string(text) + "\r\n", 0) == 0)
                return true;
        }
        return false;
    }

    // Every row left names a file that is there, unchanged since listed.
    void ExpectRowsAgreeWithDisk() const
    {
        for (const ResultRow& row : form.ResultRows()) {
            const ResultRow now = RowForFile(row.FullPath(), 0, false);
            EXPECT_TRUE(IsRegular(row.FullPath())) << row.FullPath();
            EXPECT_TRUE(now.Dev == row.Dev && now.Ino == row.Ino && now.Size == row.Size &&
                        now.MtimeNs == row.MtimeNs)
                << row.FullPath();
        }
    }
    bool Listed(const std::string& path) const
    {
        for (const ResultRow& row : form.ResultRows())
            if (row.FullPath() == path)
                return true;
        return false;
    }

    std::vector<std::string> keep, checked, contents;
};

// Destinations that overlap the sources. A file is either moved whole, its
// row gone, or left where it was, its row still there and checked; nothing
// at the target is ever replaced.
enum class Destination { Root, OwnFolder, InsideSearchedFolder, AFile, TooLong };
struct DestinationCase {
    const char* name;
    Destination destination;
    bool moved;
};

class FilesMoveDestinationTest : public FilesDataSafetyTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(FilesMoveDestinationTest, NothingLostNothingReplaced)
{
    Pairs({"a.txt", "b.txt"});
    std::string destination;
    switch (GetParam().destination) {
    case Destination::Root: destination = "/"; break;  // every target is then the source itself
    case Destination::OwnFolder: destination = tree.Root() + "two"; break;
    case Destination::InsideSearchedFolder: destination = tree.Root() + "backup/"; break;
    case Destination::AFile: destination = keep[0]; break;
    case Destination::TooLong:
        destination = tree.Root() + "deep";
        while (destination.size() < PATH_MAX)
            destination += "/" + std::string(200, 'd');
        break;
    }
    Move(destination, {IDYES, IDNO});  // confirm; keep the rows left alone in their group

    const bool moved = GetParam().moved;
    for (std::size_t i = 0; i < keep.size(); ++i) {
        EXPECT_EQ(Content(keep[i]), contents[i]);
        EXPECT_TRUE(Listed(keep[i]));
        if (moved) {
            EXPECT_FALSE(Exists(checked[i]));
            EXPECT_EQ(Content(MovedTo(destination, checked[i])), contents[i]);
            EXPECT_FALSE(Listed(checked[i]));
        } else {
            EXPECT_EQ(Content(checked[i]), contents[i]);
            EXPECT_TRUE(Listed(checked[i]));
        }
    }
    EXPECT_EQ(Saw(kMsgSomeNotMoved), !moved);
    ExpectRowsAgreeWithDisk();
    EXPECT_FALSE(form.Busy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesMoveDestinationTest,
    ::testing::Values(DestinationCase{"TheRoot", Destination::Root, false},
                      DestinationCase{"TheCheckedFilesOwnFolder", Destination::OwnFolder, true},
                      DestinationCase{"InsideTheSearchedFolder", Destination::InsideSearchedFolder, true},
                      DestinationCase{"AFileNotAFolder", Destination::AFile, false},
                      DestinationCase{"LongerThanTheSystemTakes", Destination::TooLong, false}),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

// Checked files that changed after the search are left alone, whatever they
// became, and so is whatever now stands at their place; the others go.
enum class Change { LinkToItsTwin, Folder, Fifo, SameSizeOtherContent, FolderRenamed };

std::string ChangeCaseName(const ::testing::TestParamInfo<std::tuple<Change, bool>>& info)
{
    static const char* const names[] = {"LinkToItsTwin", "Folder", "Fifo", "SameSizeOtherContent", "FolderRenamed"};
    return std::string(names[static_cast<int>(std::get<0>(info.param))]) + (std::get<1>(info.param) ? "Move" : "Delete");
}

class FilesChangedAfterSearchTest : public FilesDataSafetyTest,
                                    public ::testing::WithParamInterface<std::tuple<Change, bool>> {};

TEST_P(FilesChangedAfterSearchTest, AreLeftAlone)
{
    const auto [change, move] = GetParam();
    // a.txt is changed; b.txt sits in other folders and goes.
    Pairs({"a.txt"});
    const std::string other = tree.File("three/b.txt", "bbbb");
    const std::string otherKeep = tree.File("four/b.txt", "bbbb");
    form.ListView1->AppendRows({RowForFile(otherKeep, 0, false), RowForFile(other, 0, true)});
    form.SetFormState(false);

    const std::string& path = checked[0];
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string otherContent(contents[0].size(), 'X');
    switch (change) {
    case Change::LinkToItsTwin:
        ::unlink(path.c_str());
        ASSERT_EQ(::symlink(keep[0].c_str(), path.c_str()), 0);
        break;
    case Change::Folder:
        ::unlink(path.c_str());
        tree.File("two/a.txt/inner", "inner");
        break;
    case Change::Fifo:
        ::unlink(path.c_str());
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Change::SameSizeOtherContent: {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << otherContent;
        struct timespec times[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        break;
    }
    case Change::FolderRenamed:
        ASSERT_EQ(::rename(folder.c_str(), (folder + "-old").c_str()), 0);
        tree.File("two/a.txt", contents[0]);  // same name and content, another file
        break;
    }

    const std::string destination = tree.Root() + "backup";
    if (move)
        Move(destination, {IDYES, IDNO});
    else
        Delete({IDYES, IDNO});

    struct stat st{};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    switch (change) {
    case Change::LinkToItsTwin: EXPECT_TRUE(S_ISLNK(st.st_mode)); break;
    case Change::Folder: EXPECT_EQ(Content(path + "/inner"), "inner"); break;
    case Change::Fifo: EXPECT_TRUE(S_ISFIFO(st.st_mode)); break;
    case Change::SameSizeOtherContent: EXPECT_EQ(Content(path), otherContent); break;
    case Change::FolderRenamed:
        EXPECT_EQ(Content(path), contents[0]);
        EXPECT_EQ(Content(folder + "-old/a.txt"), contents[0]);
        break;
    }
    EXPECT_EQ(Content(keep[0]), contents[0]);
    EXPECT_FALSE(Exists(MovedTo(destination, path)));
    EXPECT_TRUE(Listed(path));
    EXPECT_FALSE(Exists(other));
    EXPECT_EQ(Exists(MovedTo(destination, other)), move);
    EXPECT_FALSE(Listed(other));
    EXPECT_TRUE(Saw(move ? kMsgSomeNotMoved : kMsgSomeNotDeleted));
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesChangedAfterSearchTest,
                         ::testing::Combine(::testing::Values(Change::LinkToItsTwin, Change::Folder, Change::Fifo,
                                                              Change::SameSizeOtherContent, Change::FolderRenamed),
                                            ::testing::Bool()),
                         ChangeCaseName);

// Two names of one file (a hard link) are one file: the search lists it
// once, so it is never a duplicate of itself and deleting one name (which
// would free nothing) is never offered.
class FilesHardLinkTest : public FilesDataSafetyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FilesHardLinkTest, TheNamesOfOneFileAreNeverItsDuplicates)
{
    const bool withCopy = GetParam();
    const std::string first = tree.File("one/a.txt", "the only content");
    const std::string second = tree.Dir("two") + "a.txt";
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    const std::string copy = withCopy ? tree.File("three/a.txt", "the only content") : std::string();
    AddFolder(tree.Root());
    form.ButtonRun->click();
    if (!withCopy) {
        EXPECT_EQ(form.ResultRowCount(), 0);
        return;
    }
    // The file under its first name, and the true copy.
    ASSERT_EQ(form.ResultRowCount(), 2);
    EXPECT_EQ(form.ResultRows()[0].FullPath(), first);
    EXPECT_EQ(form.ResultRows()[1].FullPath(), copy);
    form.ListView1->RunMarking(MarkingCommand::CheckLast);
    Delete({IDYES, IDNO});
    EXPECT_FALSE(Exists(copy));
    EXPECT_EQ(Content(first), "the only content");
    EXPECT_EQ(Content(second), "the only content");
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesHardLinkTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithACopy" : "Alone";
});

// Changes other programs make between the search and the button press (or,
// for the swapped parent, during the run itself). Whatever they are, every
// group keeps a copy, a moved file lands below the destination and nowhere
// else, and the rows left agree with the disk. a.txt (one/ kept, two/
// checked) meets the change; b.txt (four/ kept, three/ checked) shows that
// the rest of the run goes on.
enum class Outside {
    KeptRemoved,
    KeptRewrittenSameSize,
    KeptReplacedByLinkToChecked,
    KeptFolderRenamed,
    ParentSwappedForLinkDuringRun,
    DestinationHoldsLink,
    DestinationHoldsFile,
    DestinationHoldsStrangersFolder,
};
struct OutsideCase {
    const char* name;
    Outside change;
    bool move;
    bool checkedGoes;  // the checked a.txt is deleted or moved
};
void PrintTo(const OutsideCase& c, std::ostream* os)
{
    *os << c.name;
}

// Real file operations that let `before` run once, right before the first
// file is deleted or moved.
class ChangeDuringRun final : public RealFileOps {
public:
    explicit ChangeDuringRun(std::function<void()> before) : before_(std::move(before)) { TForm1::SetFileOps(this); }
    ~ChangeDuringRun() override { TForm1::SetFileOps(nullptr); }
    int DeleteListed(const std::string& path, const FileIdentity& listed, Removal removal) override
    {
        Once();
        return RealFileOps::DeleteListed(path, listed, removal);
    }
    int DeleteDuplicate(const std::string& path, const FileIdentity& listed, const std::string& keptPath,
                        const FileIdentity& keptListed, Removal removal) override
    {
        Once();
        return RealFileOps::DeleteDuplicate(path, listed, keptPath, keptListed, removal);
    }
    int MoveListed(const std::string& from, const FileIdentity& listed, const std::string& destination,
                   const std::string& relative) override
    {
        Once();
        return RealFileOps::MoveListed(from, listed, destination, relative);
    }

private:
    void Once()
    {
        if (before_)
            std::exchange(before_, nullptr)();
    }
    std::function<void()> before_;
};

class FilesOutsideChangeTest : public FilesDataSafetyTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(FilesOutsideChangeTest, EveryGroupKeepsACopyAndMovesStayBelowTheDestination)
{
    const OutsideCase c = GetParam();
    Pairs({"a.txt"});
    const std::string other = tree.File("three/b.txt", "bbbb");
    const std::string otherKeep = tree.File("four/b.txt", "bbbb");
    form.ListView1->AppendRows({RowForFile(otherKeep, 0, false), RowForFile(other, 0, true)});
    form.SetFormState(false);

    const std::string destination = tree.Root() + "backup";
    const std::string checkedFolder = tree.Root() + "two";
    const std::string targetFolder = MovedTo(destination, checkedFolder);  // where two/ goes
    const std::string elsewhere = tree.Dir("elsewhere");
    std::string staleRow;  // a row whose file the change replaced
    std::unique_ptr<ChangeDuringRun> during;
    switch (c.change) {
    case Outside::KeptRemoved: ::unlink(keep[0].c_str()); break;
    case Outside::KeptRewrittenSameSize:
        std::ofstream(keep[0], std::ios::binary | std::ios::trunc) << std::string(contents[0].size(), 'X');
        staleRow = keep[0];
        break;
    case Outside::KeptReplacedByLinkToChecked:
        ::unlink(keep[0].c_str());
        ASSERT_EQ(::symlink(checked[0].c_str(), keep[0].c_str()), 0);
        staleRow = keep[0];
        break;
    case Outside::KeptFolderRenamed: {
        const std::string folder = tree.Root() + "one";
        ASSERT_EQ(::rename(folder.c_str(), (folder + "-old").c_str()), 0);
        tree.File("one/a.txt", contents[0]);  // same name and content, another file
        staleRow = keep[0];
        break;
    }
    case Outside::ParentSwappedForLinkDuringRun:
        during = std::make_unique<ChangeDuringRun>([&] {
            ASSERT_EQ(::rename(checkedFolder.c_str(), (checkedFolder + "-real").c_str()), 0);
            tree.File("elsewhere/a.txt", contents[0]);
            ASSERT_EQ(::symlink(elsewhere.c_str(), checkedFolder.c_str()), 0);
        });
        staleRow = checked[0];
        break;
    case Outside::DestinationHoldsLink:
        std::filesystem::create_directories(targetFolder.substr(0, targetFolder.rfind('/')));
        ASSERT_EQ(::symlink(elsewhere.c_str(), targetFolder.c_str()), 0);
        break;
    case Outside::DestinationHoldsFile:
        tree.File("backup/" + targetFolder.substr(destination.size() + 1), "a file, not a folder");
        break;
    case Outside::DestinationHoldsStrangersFolder:
        tree.Dir("backup/" + targetFolder.substr(destination.size() + 1));
        if (::chown(targetFolder.c_str(), 12345, 12345) != 0)
            GTEST_SKIP() << "cannot give a folder to another user here";
        break;
    }

    if (c.move)
        Move(destination, {IDYES, IDNO});
    else
        Delete({IDYES, IDNO});

    // The checked copy: gone for good, moved below the destination, or
    // still where it was with its row.
    const std::string movedTo = MovedTo(destination, checked[0]);
    const std::string checkedNow = c.change == Outside::ParentSwappedForLinkDuringRun ? checkedFolder + "-real/a.txt"
                                                                                       : checked[0];
    if (c.checkedGoes) {
        EXPECT_FALSE(Exists(checkedNow));
        EXPECT_EQ(c.move ? Content(movedTo) : std::string(), c.move ? contents[0] : "");
        EXPECT_FALSE(Listed(checked[0]));
    } else {
        EXPECT_EQ(Content(checkedNow), contents[0]);
        EXPECT_FALSE(IsRegular(movedTo));
        EXPECT_TRUE(Listed(checked[0]));
        EXPECT_TRUE(Saw(c.move ? kMsgSomeNotMoved : kMsgSomeNotDeleted));
    }
    // Nothing lands outside the destination, nor in what a stranger put
    // there; a file standing in the way is not touched.
    if (c.change == Outside::ParentSwappedForLinkDuringRun) {
        EXPECT_EQ(Entries(elsewhere), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(Content(elsewhere + "a.txt"), contents[0]);
    } else {
        EXPECT_TRUE(Entries(elsewhere).empty());
    }
    if (c.change == Outside::DestinationHoldsStrangersFolder) {
        EXPECT_TRUE(Entries(targetFolder).empty());
    }
    if (c.change == Outside::DestinationHoldsFile) {
        EXPECT_EQ(Content(targetFolder), "a file, not a folder");
    }
    // The other pair went its way.
    EXPECT_FALSE(Exists(other));
    EXPECT_EQ(Content(MovedTo(destination, other)), c.move ? "bbbb" : "");
    EXPECT_EQ(Content(otherKeep), "bbbb");
    EXPECT_FALSE(Listed(other));
    // Rows left name their files as listed, except the one whose file the
    // change itself replaced.
    for (const ResultRow& row : form.ResultRows()) {
        if (row.FullPath() == staleRow || (c.change == Outside::KeptRemoved && row.FullPath() == keep[0]))
            continue;
        const ResultRow now = RowForFile(row.FullPath(), 0, false);
        EXPECT_TRUE(IsRegular(row.FullPath()) && now.Dev == row.Dev && now.Ino == row.Ino && now.Size == row.Size &&
                    now.MtimeNs == row.MtimeNs)
            << row.FullPath();
    }
    EXPECT_FALSE(form.Busy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesOutsideChangeTest,
    ::testing::Values(
        // Delete: with no kept copy left as listed, the checked one is the
        // last and stays.
        OutsideCase{"KeptRemovedDelete", Outside::KeptRemoved, false, false},
        OutsideCase{"KeptRewrittenSameSizeDelete", Outside::KeptRewrittenSameSize, false, false},
        OutsideCase{"KeptReplacedByLinkToCheckedDelete", Outside::KeptReplacedByLinkToChecked, false, false},
        OutsideCase{"KeptFolderRenamedDelete", Outside::KeptFolderRenamed, false, false},
        OutsideCase{"ParentSwappedForLinkDuringRunDelete", Outside::ParentSwappedForLinkDuringRun, false, false},
        // Move: a moved file still exists, so kept copies do not matter...
        OutsideCase{"KeptRemovedMove", Outside::KeptRemoved, true, true},
        OutsideCase{"KeptReplacedByLinkToCheckedMove", Outside::KeptReplacedByLinkToChecked, true, true},
        // ...but it never goes through a link or into a stranger's folder.
        OutsideCase{"ParentSwappedForLinkDuringRunMove", Outside::ParentSwappedForLinkDuringRun, true, false},
        OutsideCase{"DestinationHoldsLinkMove", Outside::DestinationHoldsLink, true, false},
        OutsideCase{"DestinationHoldsFileMove", Outside::DestinationHoldsFile, true, false},
        OutsideCase{"DestinationHoldsStrangersFolderMove", Outside::DestinationHoldsStrangersFolder, true, false}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

// Names that are not valid text, or hold a line break, are bytes to the file
// operations: found, moved and deleted like any other.
TEST_F(FilesDataSafetyTest, OddNamesFoundMovedAndDeleted)
{
    const std::vector<std::string> names = {"line\nbreak.txt", "not-utf8-\xff\xfe.txt"};
    for (const std::string& name : names)
        for (const char* copy : {"one", "two"})
            tree.File(std::string(copy) + "/" + name, "same: " + name);
    AddFolder(tree.Root());
    form.ButtonRun->click();
    ASSERT_EQ(form.ResultRowCount(), 4);
    form.ListView1->RunMarking(MarkingCommand::CheckLast);
    const std::string destination = tree.Root() + "dest-\xff";
    Move(destination, {IDYES, IDNO});
    for (const std::string& name : names) {
        EXPECT_EQ(Content(tree.Root() + "one/" + name), "same: " + name);
        EXPECT_EQ(Content(MovedTo(destination, tree.Root() + "two/" + name)), "same: " + name);
    }
    ASSERT_EQ(form.ResultRowCount(), 2);
    ExpectRowsAgreeWithDisk();

    // The two rows left stand alone in their groups: check both and delete.
    form.ListView1->RunMarking(MarkingCommand::CheckAll);
    Delete({IDYES, IDYES});  // every copy checked: go on; confirm
    EXPECT_EQ(form.ResultRowCount(), 0);
    for (const std::string& name : names)
        EXPECT_FALSE(Exists(tree.Root() + "one/" + name));
}

// Real file systems that refuse: read-only ones on either side, a full one,
// and one without unnamed temporary files. They need the right to mount.
TEST_F(FilesDataSafetyTest, ReadOnlyDestinationAnsweredNo)
{
    Mount ro(tree.Dir("ro"), "tmpfs", MS_RDONLY, "size=64k");
    if (!ro.Mounted())
        GTEST_SKIP() << "cannot mount here";
    Pairs({"a.txt", "b.txt"});
    Move(tree.Root() + "ro", {IDYES, IDNO});
    EXPECT_TRUE(Saw(kMsgNoWriteAccess));
    EXPECT_FALSE(Saw(kMsgSomeNotMoved));
    EXPECT_EQ(form.ResultRowCount(), 4);
    ExpectRowsAgreeWithDisk();
}

TEST_F(FilesDataSafetyTest, SourceOnAReadOnlyFileSystem)
{
    Mount src(tree.Dir("src"), "tmpfs", 0, "size=64k");
    if (!src.Mounted())
        GTEST_SKIP() << "cannot mount here";
    Pairs({"a.txt"}, "src/");
    ASSERT_TRUE(src.MakeReadOnly("tmpfs", "size=64k"));
    Delete({IDYES});
    EXPECT_TRUE(Saw(kMsgSomeNotDeleted));
    // Across file systems the copy is made but the source cannot go: the
    // copy is taken back.
    Move(tree.Root() + "dest", {IDYES, IDYES});
    EXPECT_FALSE(Exists(MovedTo(tree.Root() + "dest", checked[0])));
    EXPECT_TRUE(Saw(kMsgSomeNotMoved));
    EXPECT_EQ(form.ResultRowCount(), 2);
    ExpectRowsAgreeWithDisk();
}

TEST_F(FilesDataSafetyTest, DestinationFillsUpInTheMiddle)
{
    Mount small(tree.Dir("small"), "tmpfs", 0, "size=64k");
    if (!small.Mounted())
        GTEST_SKIP() << "cannot mount here";
    std::vector<ResultRow> rows;
    std::vector<std::string> sources;
    for (int i = 0; i < 4; ++i) {
        const std::string content(30000, static_cast<char>('a' + i));
        const std::string k = tree.File("one/f" + std::to_string(i), content);
        sources.push_back(tree.File("two/f" + std::to_string(i), content));
        rows.push_back(RowForFile(k, static_cast<std::uint8_t>(i & 1), false));
        rows.push_back(RowForFile(sources.back(), static_cast<std::uint8_t>(i & 1), true));
    }
    form.ListView1->AppendRows(std::move(rows));
    form.SetFormState(false);
    Move(tree.Root() + "small", {IDYES, IDYES, IDNO});  // confirm; low space: go on; keep single rows
    int moved = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string target = MovedTo(tree.Root() + "small", sources[i]);
        EXPECT_NE(Exists(sources[i]), Exists(target)) << sources[i];
        if (Exists(target)) {
            EXPECT_EQ(Content(target), std::string(30000, static_cast<char>('a' + i)));
            ++moved;
        }
        EXPECT_EQ(Listed(sources[i]), Exists(sources[i]));
    }
    EXPECT_GE(moved, 1);
    EXPECT_LT(moved, 4);
    ASSERT_GE(boxer.boxes.size(), 3u);
    EXPECT_EQ(boxer.boxes[2].Caption, "Error");
    ExpectRowsAgreeWithDisk();
}

TEST_F(FilesDataSafetyTest, DestinationWithoutUnnamedTempFilesOrFreeSpaceFigure)
{
    Mount ram(tree.Dir("ram"), "ramfs", 0, nullptr);
    if (!ram.Mounted())
        GTEST_SKIP() << "cannot mount here";
    Pairs({"a.txt"});
    Move(tree.Root() + "ram", {IDYES, IDYES, IDNO});  // confirm; "not allowed to write": go on
    const std::string target = MovedTo(tree.Root() + "ram", checked[0]);
    EXPECT_EQ(Content(target), contents[0]);
    EXPECT_FALSE(Exists(checked[0]));
    EXPECT_EQ(Entries(target.substr(0, target.rfind('/'))), std::vector<std::string>{"a.txt"});
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// A delete goes only against a copy with the same bytes, through the window
// after a real search: forged CRC-32 twins never form a group, a kept copy
// rewritten behind the program's back stops the delete, a lone last row
// gets the all-copies warning, and a file the system will not let go is
// named with the system's reason.
enum class Trust { ForgedTwins, KeptRewrittenTimesRestored, LoneLastRow, ImmutableFile };

class FilesTrustTest : public FilesDataSafetyTest, public ::testing::WithParamInterface<Trust> {
protected:
    std::string Failures() const
    {
        for (const RecordedBox& b : boxer.boxes)
            if (b.Text.toStdString().rfind(kMsgSomeNotDeleted, 0) == 0)
                return b.Text.toStdString();
        return {};
    }
};

TEST_P(FilesTrustTest, NoGroupLosesItsLastCopyUnasked)
{
    std::string data(4000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 13);
    switch (GetParam()) {
    case Trust::ForgedTwins: {
        tree.File("one/a.bin", data);
        tree.File("two/a.bin", CrcTwin(data));
        AddFolder(tree.Root());
        form.ButtonRun->click();
        EXPECT_EQ(form.ResultRowCount(), 0);  // "no duplicates found"
        break;
    }
    case Trust::KeptRewrittenTimesRestored: {
        const std::string kept = tree.File("one/a.bin", data);
        const std::string checked = tree.File("two/a.bin", data);
        AddFolder(tree.Root());
        form.ButtonRun->click();
        ASSERT_EQ(form.ResultRowCount(), 2);
        form.ListView1->RunMarking(MarkingCommand::CheckLast);
        ASSERT_TRUE(RewriteKeepingTimes(kept, "rewritten"));
        Delete({IDYES});
        EXPECT_EQ(Content(checked), data);
        EXPECT_NE(Failures().find(checked + ": kept copy differs"), std::string::npos) << Failures();
        EXPECT_NE(Failures().find(kMsgKeptCopyLine), std::string::npos);
        EXPECT_TRUE(Listed(checked));
        break;
    }
    case Trust::LoneLastRow: {
        tree.File("one/a", "aaaa");
        tree.File("two/a", "aaaa");
        tree.File("one/b", "bb");
        tree.File("two/b", "bb");
        AddFolder(tree.Root());
        form.ButtonRun->click();
        ASSERT_EQ(form.ResultRowCount(), 4);
        const std::string secondB = form.ResultRows()[3].FullPath();
        form.ListView1->ToggleRow(3);
        Delete({IDYES, IDNO});  // confirm; keep the single row
        ASSERT_EQ(form.ResultRowCount(), 3);
        // The single b row is now the last row of the list: checking it
        // checks the last copy of b.
        const std::string loneB = form.ResultRows()[2].FullPath();
        form.ListView1->ToggleRow(2);
        boxer.boxes.clear();
        Delete({IDNO});  // the all-copies warning: No
        ASSERT_FALSE(boxer.boxes.empty());
        EXPECT_EQ(boxer.boxes[0].Text.toStdString(), kMsgDeleteAllCopies);
        EXPECT_TRUE(Exists(loneB));
        EXPECT_FALSE(Exists(secondB));
        break;
    }
    case Trust::ImmutableFile: {
        tree.File("one/a", "same");
        const std::string checked = tree.File("two/a", "same");
        if (std::system(("chattr +i '" + checked + "' 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "cannot make a file immutable here";
        AddFolder(tree.Root());
        form.ButtonRun->click();
        ASSERT_EQ(form.ResultRowCount(), 2);
        form.ListView1->RunMarking(MarkingCommand::CheckLast);
        Delete({IDYES});
        EXPECT_TRUE(Exists(checked));
        std::system(("chattr -i '" + checked + "'").c_str());
        EXPECT_NE(Failures().find(checked + ": Operation not permitted"), std::string::npos) << Failures();
        EXPECT_EQ(Failures().find(kMsgKeptCopyLine), std::string::npos);  // not about the kept copy
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesTrustTest,
                         ::testing::Values(Trust::ForgedTwins, Trust::KeptRewrittenTimesRestored, Trust::LoneLastRow,
                                           Trust::ImmutableFile),
                         [](const ::testing::TestParamInfo<Trust>& info) {
                             switch (info.param) {
                             case Trust::ForgedTwins: return "ForgedCrcTwins";
                             case Trust::KeptRewrittenTimesRestored: return "KeptRewrittenTimesRestored";
                             case Trust::LoneLastRow: return "LoneLastRow";
                             case Trust::ImmutableFile: return "ImmutableFile";
                             }
                             return "";
                         });

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// With "move deleted files to the trash" ticked, Delete puts the checked
// files into the user's trash (here a data folder of the test's own), says
// so in its confirmation, and keeps every guard of a delete: a file whose
// kept copy changed stays where it is.
class FilesTrashTest : public FilesDataSafetyTest {
protected:
    void SetUp() override
    {
        FilesDataSafetyTest::SetUp();
        const char* old = std::getenv("XDG_DATA_HOME");
        oldDataHome_ = old ? std::optional<std::string>(old) : std::nullopt;
        dataHome_ = tree.Dir("data");
        ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldDataHome_)
            ::setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::string dataHome_;
    std::optional<std::string> oldDataHome_;
};

TEST_F(FilesTrashTest, CheckedFilesGoToTheTrashGuardedLikeADelete)
{
    const std::string keptA = tree.File("one/a.txt", "aaaa aaaa");
    const std::string checkedA = tree.File("two/a.txt", "aaaa aaaa");
    const std::string keptB = tree.File("one/b.txt", "bbbb");
    const std::string checkedB = tree.File("two/b.txt", "bbbb");
    AddFolder(tree.Root() + "one/");
    AddFolder(tree.Root() + "two/");
    form.CheckBoxTrash->setChecked(true);
    form.ButtonRun->click();
    ASSERT_EQ(form.ResultRowCount(), 4);
    form.ListView1->RunMarking(MarkingCommand::CheckLast);
    // b's kept copy is rewritten behind the program's back, size and times kept.
    ASSERT_TRUE(RewriteKeepingTimes(keptB, "BBBB"));

    Delete({IDYES, IDNO});
    ASSERT_FALSE(boxer.boxes.empty());
    EXPECT_EQ(boxer.boxes[0].Text.toStdString(), FormatText(kFmtTrashConfirm, 2ULL, 0ULL));
    EXPECT_FALSE(Exists(checkedA));
    EXPECT_EQ(Content(dataHome_ + "Trash/files/a.txt"), "aaaa aaaa");
    EXPECT_NE(Content(dataHome_ + "Trash/info/a.txt.trashinfo").find("\nPath=" + checkedA + "\n"), std::string::npos);
    EXPECT_EQ(Content(checkedB), "bbbb");  // its kept copy differs now
    EXPECT_FALSE(Exists(dataHome_ + "Trash/files/b.txt"));
    EXPECT_TRUE(Saw(kMsgSomeNotDeleted));
    EXPECT_TRUE(Exists(keptA));
}

}  // namespace
}  // namespace qx::test
