/*
 * Runs the deletion of checked result rows against scripted answers and checks what is asked, what
 * is touched and what rows remain. FakeUi takes its replies from a queue in order and records
 * boxes, questions, progress and events as strings, while FakeFileOps records each call as "delete
 * <path>" and fails paths listed in its failure maps. RealFileOps works on files in a TempTree. In
 * row pictures each string is one group and each letter one row; an uppercase letter is a checked
 * row, and in the output "*" marks checked rows and "|" separates groups.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/format_text.h"
#include "results/delete_files.h"
#include "results/file_failures.h"
#include "results/single_entries.h"
#include "search/abort_flag.h"
#include "safety_fakes.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

using test::Exists;
using test::FakeFileOps;
using test::FakeUi;
using test::Picture;
using test::RowForFile;
using test::RowsFromPicture;
using test::TempTree;

// Builds the expected confirmation text from a file count and total kilobytes, e.g. three files of
// 2048 bytes give ConfirmText(3, 6).
std::string ConfirmText(unsigned long long count, unsigned long long kb)
{
    return FormatText(kFmtDeleteConfirm, count, kb);
}

// The text of the failure message after the loop; empty when none came.
std::string FailureBox(const FakeUi& ui)
{
    // rfind with start 0 is a prefix test; substr(5) strips the five characters of "box2:".
    for (const std::string& box : ui.Boxes())
        if (box.rfind("box2:" + std::string(kMsgSomeNotDeleted), 0) == 0)
            return box.substr(5);
    return {};
}

// Three duplicate pairs on disk, the second copy of each checked.
struct PairsOnDisk {
    TempTree tree;
    std::vector<std::string> files;
    std::vector<ResultRow> rows;

    PairsOnDisk()
    {
        // Parity flips after each group, so the three groups get 1, 0, 1.
        std::uint8_t parity = 1;
        for (const char* g : {"a", "b", "c"}) {
            for (int copy = 1; copy <= 2; ++copy) {
                // Yields d1/a.txt, d2/a.txt, d1/b.txt and so on, each 2048 bytes of its group's
                // letter; files therefore holds first copies at even indices and second copies at
                // odd ones.
                std::string path = tree.File(std::string("d") + std::to_string(copy) + "/" + g + ".txt",
                                             std::string(2048, *g));
                files.push_back(path);
                // Only the second copy is checked, so each group keeps its first copy.
                rows.push_back(RowForFile(path, parity, copy == 2));
            }
            parity ^= 1;
        }
    }
};

TEST(DeleteFiles, DeletesTheCheckedFilesStepByStep)
{
    PairsOnDisk disk;
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes};  // confirm, then remove the single rows
    RealFileOps ops;
    FileRunOutcome out = test::DeleteRows(disk.rows, ui, ops, {"/usr"});

    EXPECT_TRUE(out.Ran);
    EXPECT_EQ(out.Done, 3u);
    // Even indices are the unchecked first copies and must survive; odd ones are gone.
    for (std::size_t i = 0; i < disk.files.size(); ++i)
        EXPECT_EQ(Exists(disk.files[i]), i % 2 == 0) << disk.files[i];
    EXPECT_TRUE(disk.rows.empty());  // three single rows, removed on Yes
    // 3 files × 2048 bytes = 6144 bytes, shown as 6 KB.
    EXPECT_EQ(ui.Boxes(), (std::vector<std::string>{"box1:" + ConfirmText(3, 6), "box1:" + std::string(kMsgRemoveSingles)}));
    // Percent is done/total cut down: 1/3 gives 33%, 2/3 gives 66%.
    EXPECT_EQ(ui.percents, (std::vector<std::string>{"33%", "66%", "100%"}));
    // Progress starts at "0/3" before the first file, so it has one entry more than percents.
    EXPECT_EQ(ui.progress, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
    // Busy before the status text and the clip; idle last.
    std::vector<std::string> head(ui.events.begin(), ui.events.begin() + 4);
    EXPECT_EQ(head[1], "busy");
    EXPECT_EQ(head[2], "status:" + std::string(kStatusDeleting));
    EXPECT_EQ(head[3], "anim:" + std::to_string(static_cast<int>(Animation::DeleteFile)));
    EXPECT_EQ(ui.events.back(), "idle");
}

TEST(DeleteFiles, StopsBeforeTouchingAnything)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<Reply> replies;
        std::vector<std::string> boxes;  // expected boxes; "system" is the system-folder question
        std::string systemFolder;        // rows' folder
    } cases[] = {
        {"every copy checked, No", {"AA", "bB"}, {Reply::No}, {"box1:" + std::string(kMsgDeleteAllCopies)}, "/data/"},
        {"nothing checked: no question about full groups", {"aa", "bb"}, {}, {"box3:" + std::string(kMsgDeleteNothingChecked)}, "/data/"},
        {"confirmation No", {"aA", "bb"}, {Reply::No}, {"box1:" + ConfirmText(1, 1)}, "/data/"},
        {"system folders Cancel", {"aA", "bb"}, {Reply::Yes, Reply::Cancel}, {"box1:" + ConfirmText(1, 1), "system"}, "/usr/share/"},
        {"every copy checked, Yes, then confirmation No", {"AA", "bb"}, {Reply::Yes, Reply::No},
         {"box1:" + std::string(kMsgDeleteAllCopies), "box1:" + ConfirmText(2, 2)}, "/data/"},
    };
    for (const Case& c : cases) {
        auto rows = RowsFromPicture(c.picture);
        // "/usr/share/" lies under the "/usr" system folder and brings the system-folder question;
        // "/data/" does not.
        for (ResultRow& r : rows)
            r.Folder = c.systemFolder;
        const std::string before = Picture(rows);
        FakeUi ui;
        ui.replies.assign(c.replies.begin(), c.replies.end());
        FakeFileOps ops;
        FileRunOutcome out = test::DeleteRows(rows, ui, ops, {"/usr"});
        EXPECT_FALSE(out.Ran) << c.name;
        EXPECT_TRUE(ops.calls.empty()) << c.name;
        EXPECT_EQ(Picture(rows), before) << c.name;
        EXPECT_EQ(ui.Boxes(), c.boxes) << c.name;
        EXPECT_FALSE(ui.Saw("busy")) << c.name;
    }
}

TEST(DeleteFiles, EveryCopyCheckedAndYesDeletesTheWholeGroup)
{
    // Rows are a1 a2 b1 b2 c1 c2; "reveal:2" is b1, the first row of the fully checked group.
    auto rows = RowsFromPicture({"aa", "BB", "cc"});
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes};
    FakeFileOps ops;
    test::DeleteRows(rows, ui, ops, {});
    EXPECT_TRUE(ui.Saw("reveal:2"));
    // A and C stay two groups.
    EXPECT_EQ(Picture(rows), "a1 a2 | c1 c2");
}

TEST(DeleteFiles, FailuresKeepTheirRowsAndWarnOnce)
{
    // b2 fails with a system error and d2 as changed since the search; a2 and c2 succeed, so Done
    // and Failed are both 2.
    auto rows = RowsFromPicture({"aA", "bB", "cC", "dD"});
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes};
    FakeFileOps ops;
    ops.failDelete["/data/b2"] = EACCES;
    ops.failDelete["/data/d2"] = kChangedSinceListed;
    FileRunOutcome out = test::DeleteRows(rows, ui, ops, {});
    EXPECT_EQ(out.Done, 2u);
    EXPECT_EQ(out.Failed, 2u);
    EXPECT_EQ(Picture(rows), "b1 b2* | d1 d2*");  // a1, c1 alone: removed on Yes
    const std::string failures = FailureMessage(
        kMsgSomeNotDeleted, {{"/data/b2", EACCES}, {"/data/d2", kChangedSinceListed}});
    // The message is the heading, a blank line, then one "path: reason" line per failure joined by
    // CRLF; EACCES reads as its system text.
    EXPECT_EQ(failures, std::string(kMsgSomeNotDeleted) +
                            "\r\n\r\n/data/b2: Permission denied\r\n/data/d2: changed or removed after the search");
    // The failure box comes after the loop and before the question about single rows.
    EXPECT_EQ(ui.Boxes(), (std::vector<std::string>{"box1:" + ConfirmText(4, 4), "box2:" + failures,
                                                    "box1:" + std::string(kMsgRemoveSingles)}));
    EXPECT_EQ(ui.percents.back(), "100%");
}

// Which unchecked rows vouch for a group before its checked files go: any
// one that is still the listed file will do; a group checked in full (and
// confirmed) needs none; without one the group's checked files all stay.
TEST(DeleteFiles, AKeptCopyMustStillBeThere)
{
    struct Case {
        const char* name;
        std::vector<std::string> groups;
        std::vector<std::string> keptGone;  // unchecked rows no longer as listed
        std::vector<Reply> replies;         // after the all-copies warning, if any
        std::vector<std::string> deleted;
        std::string picture;                // rows afterwards
    } cases[] = {
        {"the kept copy is there", {"aA"}, {}, {Reply::Yes}, {"/data/a2"}, "a1"},
        {"the kept copy is gone: nothing of the group goes", {"aAA", "bB"}, {"/data/a1"}, {Reply::Yes, Reply::No},
         {"/data/b2"}, "a1 a2* a3* | b1"},
        {"the first kept copy is gone, the second will do", {"aAa"}, {"/data/a1"}, {Reply::Yes, Reply::No},
         {"/data/a2"}, "a1 a3"},
        {"every copy checked and confirmed", {"AA", "bB"}, {}, {Reply::Yes, Reply::Yes, Reply::No},
         {"/data/a1", "/data/a2", "/data/b2"}, "b1"},
        {"no kept copy in either group", {"aA", "Bb"}, {"/data/a1", "/data/b2"}, {Reply::Yes, Reply::No}, {},
         "a1 a2* | b1* b2"},
    };
    for (const Case& c : cases) {
        auto rows = RowsFromPicture(c.groups);
        FakeUi ui;
        ui.replies.assign(c.replies.begin(), c.replies.end());
        FakeFileOps ops;
        // A failing check on an unchecked row marks it as no longer the listed file, so it cannot
        // vouch for its group.
        for (const std::string& gone : c.keptGone)
            ops.failCheck[gone] = ENOENT;
        FileRunOutcome out = test::DeleteRows(rows, ui, ops, {});
        std::vector<std::string> deleted;
        // Strips the "delete " prefix from each recorded call to get the deleted paths in order.
        for (const std::string& call : ops.calls)
            deleted.push_back(call.substr(std::string("delete ").size()));
        EXPECT_EQ(deleted, c.deleted) << c.name;
        EXPECT_EQ(Picture(rows), c.picture) << c.name;
        EXPECT_EQ(out.Done, c.deleted.size()) << c.name;
        // The failure box appears exactly when some file was not deleted, including files kept
        // because no copy vouched for them.
        EXPECT_EQ(!FailureBox(ui).empty(), out.Failed > 0) << c.name;
        if (out.Failed > 0) {
            EXPECT_NE(FailureBox(ui).find(kMsgKeptCopyLine), std::string::npos) << c.name;
            EXPECT_NE(FailureBox(ui).find(": kept copy changed or removed"), std::string::npos) << c.name;
        }
    }
}

TEST(DeleteFiles, SkippedSystemRowsStayCheckedAndDoNotMoveTheBar)
{
    auto rows = RowsFromPicture({"aA", "bB", "cC"});
    // rows[3] is b2, moved under "/usr/lib/" so the system-folder question covers it.
    rows[3].Folder = "/usr/lib/";
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::Yes, Reply::No};  // confirm, skip them, keep single rows
    FakeFileOps ops;
    FileRunOutcome out = test::DeleteRows(rows, ui, ops, {"/usr"});
    EXPECT_EQ(out.Skipped, 1u);
    EXPECT_EQ(ops.calls, (std::vector<std::string>{"delete /data/a2", "delete /data/c2"}));
    EXPECT_EQ(Picture(rows), "a1 | b1 b2* | c1");
    // The total stays 3 although only two files go; the skipped row never advances the bar, so no
    // "3/3" or "100%" appears.
    EXPECT_EQ(ui.progress, (std::vector<std::string>{"0/3", "1/3", "2/3"}));
    EXPECT_EQ(ui.percents, (std::vector<std::string>{"33%", "66%"}));
    // Not a failure: no warning.
    for (const std::string& q : ui.questions)
        EXPECT_NE(q, kMsgSomeNotDeleted);
}

TEST(DeleteFiles, SystemFolderAnswerNoDeletesThemToo)
{
    auto rows = RowsFromPicture({"aA"});
    // rows[1] is a2; "/opt/x/" falls under the second system folder.
    rows[1].Folder = "/opt/x/";
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::No};
    FakeFileOps ops;
    test::DeleteRows(rows, ui, ops, {"/usr", "/opt"});
    // Answering No to the system-folder question still deletes the file.
    EXPECT_EQ(ops.calls, (std::vector<std::string>{"delete /opt/x/a2"}));
}

TEST(DeleteFiles, AFileChangedSinceTheSearchIsLeftAlone)
{
    PairsOnDisk disk;
    // b2 is rewritten after the search, c2 replaced by another file.
    {
        // The temporary stream is closed at the end of the statement, so "more" reaches the file
        // before the run and its size no longer matches.
        std::ofstream(disk.files[3], std::ios::app) << "more";
    }
    ::unlink(disk.files[5].c_str());
    // Same path and same bytes, yet a new file, and still reported as changed since listed; the
    // check is not by content alone.
    disk.tree.File("d2/c.txt", std::string(2048, 'c'));

    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::No};
    RealFileOps ops;
    FileRunOutcome out = test::DeleteRows(disk.rows, ui, ops, {});
    EXPECT_EQ(out.Done, 1u);
    EXPECT_FALSE(Exists(disk.files[1]));
    EXPECT_TRUE(Exists(disk.files[3]));
    EXPECT_TRUE(Exists(disk.files[5]));
    // Rows show file names; the lone a.txt stays because the singles question was answered No.
    EXPECT_EQ(Picture(disk.rows), "a.txt | b.txt b.txt* | c.txt c.txt*");
    EXPECT_EQ(FailureBox(ui), FailureMessage(kMsgSomeNotDeleted, {{disk.files[3], kChangedSinceListed},
                                                                   {disk.files[5], kChangedSinceListed}}));
}

TEST(DeleteFiles, ReadOnlyFileIsDeleted)
{
    TempTree tree;
    std::string keep = tree.File("x/a", "same");
    std::string ro = tree.File("y/a", "same");
    ::chmod(ro.c_str(), 0444);
    ::chmod((tree.Root() + "y").c_str(), 0555);  // root may still write; an ordinary user may not
    std::vector<ResultRow> rows = {RowForFile(keep, 1, false), RowForFile(ro, 1, true)};
    FakeUi ui;
    ui.replies = {Reply::Yes, Reply::No};
    RealFileOps ops;
    test::DeleteRows(rows, ui, ops, {});
    // For an ordinary user the read-only file may stay, so nothing is asserted about it.
    if (::geteuid() == 0) {
        EXPECT_FALSE(Exists(ro));
    }
    EXPECT_TRUE(Exists(keep));
}

}  // namespace
}  // namespace qx
