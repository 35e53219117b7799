/*
 * Tests moving checked files below a destination folder, keeping each file's whole folder path
 * under it. TargetFolderFor builds the target folder, and CheckFreeSpace asks about space and
 * write access. The move command, run through test::MoveRows or MoveCommand, goes through the
 * confirmation, the system-folder question, the folder dialog, folder creation, the moves, the
 * failure boxes and the question about rows left alone. FakeUi answers questions from a queue of
 * replies and records boxes, status lines and percents. FakeFileOps records "mkdir" and "move"
 * calls and fails chosen paths with chosen errno values; RealFileOps works on a TempTree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/format_text.h"
#include "results/move_files.h"
#include "results/file_failures.h"
#include "results/single_entries.h"
#include "search/abort_flag.h"
#include "safety_fakes.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

using test::Content;
using test::Exists;
using test::FakeFileOps;
using test::FakeUi;
using test::Picture;
using test::RowForFile;
using test::RowsFromPicture;
using test::TempTree;

// The confirmation box text for a number of checked files and their size in kB.
std::string ConfirmText(unsigned long long count, unsigned long long kb)
{
    return FormatText(kFmtMoveConfirm, count, kb);
}

// A destination with or without a trailing '/' gives the same result. The row's folder is added
// whole, with a doubled leading slash merged, so "//net/docs/" becomes "/keep/net/docs/". The root
// folder gives the destination itself, ending in '/'.
TEST(MoveFiles, RelativePathRule)
{
    struct Case {
        const char* destination;
        const char* folder;
        const char* expected;
    } cases[] = {
        {"/backup", "/home/u/music/rock/", "/backup/home/u/music/rock/"},
        {"/backup/", "/home/u/music/rock/", "/backup/home/u/music/rock/"},
        {"/", "/x/", "/x/"},                                   // the root as destination
        {"/keep", "/srv/share:1/docs/", "/keep/srv/share:1/docs/"},  // ':' is part of a Linux name
        {"/keep", "//net/docs/", "/keep/net/docs/"},
        {"/keep", "/", "/keep/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetFolderFor(c.destination, c.folder), c.expected) << c.destination << " + " << c.folder;
}

// keep and dup form one group with only dup checked, and the two b.txt rows form another group
// with no checks. The first Yes confirms the move. The second Yes removes keep's row, which stands
// alone after dup's row leaves the list. No row lies under "/usr", so no system-folder question
// comes.
TEST(MoveFiles, MovesKeepingTheFolderPathBelowTheDestination)
{
    TempTree tree;
    std::string keep = tree.File("src/music/rock/a.mp3", "song");
    std::string dup = tree.File("src/old/rock/a.mp3", "song");
    std::string other = tree.File("src/x/b.txt", "bbb");
    std::string other2 = tree.File("src/y/b.txt", "bbb");
    std::vector<ResultRow> rows = {RowForFile(keep, 1, false), RowForFile(dup, 1, true),
                                   RowForFile(other, 0, false), RowForFile(other2, 0, false)};
    std::string dest = tree.Root() + "backup";  // as the dialog gives it: no '/'
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes};
    ui.destination = dest;
    RealFileOps ops;
    FileRunOutcome out = test::MoveRows(rows, ui, ops, {"/usr"});

    EXPECT_EQ(out.Done, 1u);
    // dest has no trailing '/' and dup starts with one, so plain joining gives the target path.
    std::string target = dest + dup;  // dup is absolute: "/tmp/.../src/old/rock/a.mp3"
    EXPECT_EQ(Content(target), "song");
    EXPECT_FALSE(Exists(dup));
    EXPECT_TRUE(Exists(keep));
    EXPECT_EQ(Picture(rows), "b.txt b.txt");  // a.mp3 stood alone; removed on Yes
    EXPECT_TRUE(ui.Saw(FormatText("status:" "Status: moving checked files to \"%s\"...", dest.c_str())));
    EXPECT_TRUE(ui.Saw("anim:" + std::to_string(static_cast<int>(Animation::CopyFiles))));
    // One moved file out of one checked makes a single step, "100%".
    EXPECT_EQ(ui.percents, std::vector<std::string>{"100%"});
    // The run ends back in the idle state.
    EXPECT_EQ(ui.events.back(), "idle");
}

// The target already holds "old", and the move must not replace it. The source stays, its row
// stays checked ("a.txt a.txt*"), and the summary lists the source with EEXIST, whose system text
// is "File exists".
TEST(MoveFiles, NeverReplacesAnExistingFile)
{
    TempTree tree;
    std::string src = tree.File("src/a.txt", "new");
    std::string keep = tree.File("src2/a.txt", "new");
    std::string dest = tree.Root() + "dest/";
    std::string existing = tree.File("dest" + tree.Root() + "src/a.txt", "old");
    std::vector<ResultRow> rows = {RowForFile(keep, 1, false), RowForFile(src, 1, true)};
    FakeUi ui;
    ui.replies = {Reply::Yes};
    ui.destination = dest;
    RealFileOps ops;
    test::MoveRows(rows, ui, ops, {});
    EXPECT_EQ(Content(existing), "old");
    EXPECT_EQ(Content(src), "new");
    EXPECT_EQ(Picture(rows), "a.txt a.txt*");
    EXPECT_EQ(ui.Boxes().back(), "box2:" + FailureMessage(kMsgSomeNotMoved, {{src, EEXIST}}));
    EXPECT_NE(ui.Boxes().back().find(src + ": File exists"), std::string::npos);
}

// Every case stops before any file operation: no call is recorded, the rows are unchanged, and the
// busy state is never entered. The system-folder question comes before the folder dialog, so
// cancelling it leaves the dialog unshown. A cancelled dialog ends without a box. An empty or
// relative folder gets the invalid-folder box.
TEST(MoveFiles, StopsBeforeTouchingAnything)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<Reply> replies;
        std::optional<std::string> destination;
        std::vector<std::string> boxes;
        bool dialogShown;
    } cases[] = {
        {"every copy checked, No", {"AA", "bB"}, {Reply::No}, "/b", {"box1:" + std::string(kMsgMoveAllCopies)}, false},
        {"nothing checked", {"aa"}, {}, "/b", {"box3:" + std::string(kMsgMoveNothingChecked)}, false},
        {"confirmation No", {"aA"}, {Reply::No}, "/b", {"box1:" + ConfirmText(1, 1)}, false},
        {"system folders Cancel", {"aA"}, {Reply::Yes, Reply::Cancel}, "/b", {"box1:" + ConfirmText(1, 1), "system"}, false},
        {"dialog cancelled: silent", {"aA"}, {Reply::Yes}, std::nullopt, {"box1:" + ConfirmText(1, 1)}, true},
        {"no file-system folder", {"aA"}, {Reply::Yes}, "", {"box1:" + ConfirmText(1, 1), "box0:" + std::string(kMsgInvalidFolder)}, true},
        {"relative folder", {"aA"}, {Reply::Yes}, "backup", {"box1:" + ConfirmText(1, 1), "box0:" + std::string(kMsgInvalidFolder)}, true},
    };
    for (const Case& c : cases) {
        auto rows = RowsFromPicture(c.picture);
        // Only this case puts the checked row under "/usr/lib/", which lies inside the "/usr"
        // system folder passed below, so only here the system-folder question comes.
        if (std::string(c.name) == "system folders Cancel")
            rows[1].Folder = "/usr/lib/";
        const std::string before = Picture(rows);
        FakeUi ui;
        ui.replies.assign(c.replies.begin(), c.replies.end());
        ui.destination = c.destination;
        FakeFileOps ops;
        FileRunOutcome out = test::MoveRows(rows, ui, ops, {"/usr"});
        EXPECT_FALSE(out.Ran) << c.name;
        EXPECT_TRUE(ops.calls.empty()) << c.name;
        EXPECT_EQ(Picture(rows), before) << c.name;
        EXPECT_EQ(ui.Boxes(), c.boxes) << c.name;
        EXPECT_EQ(ui.Saw("choose"), c.dialogShown) << c.name;
        EXPECT_FALSE(ui.Saw("busy")) << c.name;
    }
}

// Unknown free space means no check. Free space equal to the checked size is enough. Zero free
// space brings the no-write-access question, and Yes there also sets writeAllowed. When space is
// short, the three kB figures are free space, checked size and shortfall, each rounded down: 1500
// becomes 1, 5220 becomes 5, and 3720 becomes 3.
TEST(MoveFiles, FreeSpaceCheck)
{
    const std::string lowSpace = FormatText(kFmtLowSpace, 1ULL, 5ULL, 3ULL);  // 3720 bytes short
    struct Case {
        const char* name;
        std::optional<std::uint64_t> available;
        std::uint64_t checkedSize;
        std::optional<Reply> reply;  // nothing: no question
        std::string question;
        bool result;
        bool writeAllowed;
    } cases[] = {
        {"unknown: no check", std::nullopt, 5000, std::nullopt, "", true, false},
        {"enough", 5000, 5000, std::nullopt, "", true, false},
        {"nothing writable, Yes", 0, 10, Reply::Yes, std::string(kMsgNoWriteAccess), true, true},
        {"nothing writable, No", 0, 10, Reply::No, std::string(kMsgNoWriteAccess), false, false},
        {"short, Yes", 1500, 5 * 1024 + 100, Reply::Yes, lowSpace, true, false},
        {"short, No", 1500, 5 * 1024 + 100, Reply::No, lowSpace, false, false},
        // 64 bits: 6 GiB checked against 1 GiB free is a shortfall, not a
        // wrapped-around surplus.
        {"beyond 4 GiB", std::uint64_t{1} << 30, std::uint64_t{6} << 30, Reply::No,
         FormatText(kFmtLowSpace, 1ULL << 20, 6ULL << 20, 5ULL << 20), false, false},
    };
    for (const Case& c : cases) {
        FakeUi ui;
        if (c.reply)
            ui.replies.push_back(*c.reply);
        FakeFileOps ops;
        ops.available = c.available;
        bool writeAllowed = false;
        EXPECT_EQ(CheckFreeSpace("/dest/", c.checkedSize, writeAllowed, ui, ops), c.result) << c.name;
        EXPECT_EQ(writeAllowed, c.writeAllowed) << c.name;
        EXPECT_EQ(ui.questions, c.reply ? std::vector<std::string>{c.question} : std::vector<std::string>{}) << c.name;
    }
}

TEST(MoveFiles, FreeSpaceNoStopsBeforeTheBusyState)
{
    // The single checked row is 4096 bytes but only 1024 are free. The second reply answers the
    // low-space question with No, so the run ends before busy state, folder creation or any move.
    auto rows = RowsFromPicture({"aA"}, 4096);
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::No};
    ui.destination = "/dest";
    FakeFileOps ops;
    ops.available = 1024;
    test::MoveRows(rows, ui, ops, {});
    EXPECT_TRUE(ops.calls.empty());
    EXPECT_FALSE(ui.Saw("busy"));
    EXPECT_EQ(Picture(rows), "a1 a2*");
}

TEST(MoveFiles, NoWriteAccessYesInTheFreeSpaceCheckIsNotAskedAgain)
{
    // Zero free space brings the no-write-access question during the free-space check. Because it
    // was answered Yes there, the later EACCES and EROFS move failures do not ask it again, and
    // only the summary box follows.
    auto rows = RowsFromPicture({"aA", "bB"});
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes, Reply::No};  // confirm, no-write Yes, singles No
    ui.destination = "/dest";
    FakeFileOps ops;
    ops.available = 0;
    ops.failMove["/data/a2"] = EACCES;
    ops.failMove["/data/b2"] = EROFS;
    test::MoveRows(rows, ui, ops, {});
    EXPECT_EQ(ui.Boxes(), (std::vector<std::string>{
                              "box1:" + ConfirmText(2, 2), "box1:" + std::string(kMsgNoWriteAccess),
                              "box2:" + FailureMessage(kMsgSomeNotMoved, {{"/data/a2", EACCES}, {"/data/b2", EROFS}})}));
}

// The failure table of the move loop: rows a2, b2, c2, d2 checked; the one
// named fails with the errno; the replies answer the questions that follow
// the confirmation (the last one is the single-row question, if it comes).
TEST(MoveFiles, FailureCodes)
{
    const std::string summary = "box2:" + std::string(kMsgSomeNotMoved);
    const std::string noWrite = "box1:" + std::string(kMsgNoWriteAccess);
    struct Case {
        const char* name;
        std::map<std::string, int> failMove;
        std::map<std::string, int> failFolder;
        std::vector<Reply> replies;
        std::vector<std::string> moved;   // sources moved, in order
        std::vector<std::string> boxes;   // after the confirmation
        std::string picture;              // rows afterwards
    } cases[] = {
        {"target exists: go on, summary", {{"/data/b2", EEXIST}}, {}, {Reply::No},
         {"/data/a2", "/data/c2", "/data/d2"}, {summary, "box1:" + std::string(kMsgRemoveSingles)},
         "a1 | b1 b2* | c1 | d1"},
        {"source gone: go on, summary", {{"/data/a2", ENOENT}}, {}, {Reply::Yes},
         {"/data/b2", "/data/c2", "/data/d2"}, {summary, "box1:" + std::string(kMsgRemoveSingles)}, "a1 a2*"},
        {"changed since listed: go on, summary", {{"/data/d2", kChangedSinceListed}}, {}, {Reply::Yes},
         {"/data/a2", "/data/b2", "/data/c2"}, {summary, "box1:" + std::string(kMsgRemoveSingles)}, "d1 d2*"},
        {"access denied, Yes: asked once, summary", {{"/data/a2", EACCES}, {"/data/c2", EPERM}}, {}, {Reply::Yes, Reply::Yes},
         {"/data/b2", "/data/d2"}, {noWrite, summary, "box1:" + std::string(kMsgRemoveSingles)}, "a1 a2* | c1 c2*"},
        {"read-only file system, No: stop after it, no summary", {{"/data/b2", EROFS}}, {}, {Reply::No, Reply::No},
         {"/data/a2"}, {noWrite, "box1:" + std::string(kMsgRemoveSingles)}, "a1 | b1 b2* | c1 c2* | d1 d2*"},
        {"I/O error counts as write fault", {{"/data/c2", EIO}}, {}, {Reply::No, Reply::No},
         {"/data/a2", "/data/b2"}, {noWrite, "box1:" + std::string(kMsgRemoveSingles)}, "a1 | b1 | c1 c2* | d1 d2*"},
        {"folder cannot be made, read-only", {}, {{"/dest/data/", EROFS}}, {Reply::No}, {}, {noWrite},
         "a1 a2* | b1 b2* | c1 c2* | d1 d2*"},
        {"cancelled: stop silently", {{"/data/b2", ECANCELED}}, {}, {Reply::No},
         {"/data/a2"}, {"box1:" + std::string(kMsgRemoveSingles)}, "a1 | b1 b2* | c1 c2* | d1 d2*"},
        {"disk full: stop, kB still checked", {{"/data/c2", ENOSPC}}, {}, {Reply::No},
         {"/data/a2", "/data/b2"},
         {"box0:" + FormatText(kFmtDiskFull, 4ULL), "box1:" + std::string(kMsgRemoveSingles)},
         "a1 | b1 | c1 c2* | d1 d2*"},
        {"quota counts as disk full", {{"/data/d2", EDQUOT}}, {}, {Reply::No},
         {"/data/a2", "/data/b2", "/data/c2"},
         {"box0:" + FormatText(kFmtDiskFull, 2ULL), "box1:" + std::string(kMsgRemoveSingles)},
         "a1 | b1 | c1 | d1 d2*"},
        {"an unrelated error numbered like disk full", {{"/data/a2", EHOSTDOWN}}, {}, {Reply::No},
         {"/data/b2", "/data/c2", "/data/d2"}, {summary, "box1:" + std::string(kMsgRemoveSingles)},
         "a1 a2* | b1 | c1 | d1"},
    };
    // The `picture` here lists each group's rows afterwards. A moved row leaves its group, which
    // may leave a row alone. The last reply then decides whether such rows are removed (Yes) or
    // kept (No).
    for (const Case& c : cases) {
        // 2 kB each: the disk-full figure counts what is still checked, the
        // failed file and those after it.
        auto rows = RowsFromPicture({"aA", "bB", "cC", "dD"}, 2048);
        FakeUi ui;
        // The first reply always answers the confirmation, and each case's replies follow it.
        ui.replies = {Reply::Yes};
        ui.replies.insert(ui.replies.end(), c.replies.begin(), c.replies.end());
        ui.destination = "/dest";
        FakeFileOps ops;
        // 1 TiB free lets the free-space check pass without a question.
        ops.available = std::uint64_t{1} << 40;
        ops.failMove = c.failMove;
        ops.failFolder = c.failFolder;
        // AbortFlag is shared by every run, so it is reset before each case and after the test,
        // and a stop in one case does not carry into the next.
        AbortFlag = false;
        test::MoveRows(rows, ui, ops, {});

        // Failing sources still appear as "move" calls because they were tried. Dropping them
        // leaves only the files that really moved, in call order.
        std::vector<std::string> moved;
        for (const std::string& call : ops.calls)
            if (call.rfind("move ", 0) == 0) {
                std::string from = call.substr(5, call.find(" -> ") - 5);
                if (!c.failMove.count(from))
                    moved.push_back(from);
            }
        EXPECT_EQ(moved, c.moved) << c.name;
        std::vector<std::string> boxes = ui.Boxes();
        // The confirmation box is the same in every case, so it is removed before comparing.
        boxes.erase(boxes.begin());
        // The summary names each failed file with its reason after its
        // own text; here only that it came counts.
        for (std::string& box : boxes)
            if (box.rfind(summary, 0) == 0) {
                EXPECT_NE(box.find("\r\n\r\n/data/"), std::string::npos) << c.name;
                box = summary;
            }
        EXPECT_EQ(boxes, c.boxes) << c.name;
        EXPECT_EQ(Picture(rows), c.picture) << c.name;
    }
    AbortFlag = false;
}

// With b2 failing on disk full, a2 has already moved, and b2 and c2 are still checked: 2 × 3 kB =
// 6 kB in the box.
TEST(MoveFiles, DiskFullFigureCountsTheRowsLeft)
{
    // 3 checked rows of 3 kB; the second fails with disk full: the first has
    // gone, 6 kB are still checked.
    ResultList list = test::ToList(RowsFromPicture({"aA", "bB", "cC"}, 3072));
    FakeUi ui;
    ui.replies = {Reply::Yes};
    ui.destination = "/dest";
    FakeFileOps ops;
    ops.available = std::uint64_t{1} << 40;
    ops.failMove["/data/b2"] = ENOSPC;
    std::string listAtTheBox;
    // Takes a picture of the list at the moment the box appears, to show the moved row was already
    // removed by then.
    ui.onNotice = [&] { listAtTheBox = Picture(list.Rows()); };
    MoveCommand(list, ui, ops, {});
    EXPECT_EQ(ui.Boxes()[1], "box0:" + FormatText(kFmtDiskFull, 6ULL));
    // The moved row had already left the list when the box came.
    EXPECT_EQ(listAtTheBox.find("a1 | b1 b2*"), 0u);
    AbortFlag = false;
}

TEST(MoveFiles, PercentAfterEachFile)
{
    auto rows = RowsFromPicture({"aA", "bB", "cC"});
    // Index 3 is b2, the checked copy of b. Under "/usr" it is skipped after the Yes to the
    // system-folder question.
    rows[3].Folder = "/usr/x/";  // skipped on Yes: no step
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes};
    ui.destination = "/dest";
    FakeFileOps ops;
    test::MoveRows(rows, ui, ops, {"/usr"});
    // Percents count moved files against all 3 checked ones: 1 × 100 / 3 gives 33 and 2 × 100 / 3
    // gives 66. The skipped row adds no step, so the run never shows 100%.
    EXPECT_EQ(ui.percents, (std::vector<std::string>{"33%", "66%"}));
    // The target folder is created again before each move, even when it is the same folder.
    EXPECT_EQ(ops.calls, (std::vector<std::string>{"mkdir /dest/data/", "move /data/a2 -> /dest/data/a2",
                                                   "mkdir /dest/data/", "move /data/c2 -> /dest/data/c2"}));
}

}  // namespace
}  // namespace qx
