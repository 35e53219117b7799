// A checked file is deleted only while another file of its group with
// exactly the same bytes exists; a group loses its last copy only after the
// all-copies warning. Real files on disk, the real operations.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "results/delete_files.h"
#include "results/file_failures.h"
#include "safety_fakes.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

using test::Content;
using test::Exists;
using test::FakeUi;
using test::RewriteKeepingTimes;
using test::RowForFile;
using test::TempTree;

// The failure message after the loop; empty when none came.
std::string FailureBox(const FakeUi& ui)
{
    for (const std::string& box : ui.Boxes())
        if (box.rfind("box2:" + std::string(kMsgSomeNotDeleted), 0) == 0)
            return box.substr(5);
    return {};
}

// One group of two on disk: keep/f unchecked, gone/f checked.
struct Pair {
    TempTree tree;
    std::string keep, checked;
    std::vector<ResultRow> rows;
    explicit Pair(const std::string& content, const std::string& other = {})
    {
        keep = tree.File("keep/f", content);
        checked = tree.File("gone/f", other.empty() ? content : other);
        rows = {RowForFile(keep, 1, false), RowForFile(checked, 1, true)};
        rows[0].GroupId = rows[1].GroupId = 1;
    }
};

TEST(DeleteKeepsACopy, OnlyEqualBytesAllowTheUnlink)
{
    const std::string content(5000, 'c');
    struct Case {
        const char* name;
        std::function<void(Pair&)> change;  // after the search
        RealFileOps::Options options;
        bool deleted;
        std::string reason;  // of the failure, when the file stays
        bool keptLine;       // the summary's line about kept copies
    };
    RealFileOps::Options immutable;
    immutable.Fault = [](FileStep step) { return step == FileStep::Unlink ? EPERM : 0; };
    const Case cases[] = {
        {"identical", [](Pair&) {}, {}, true, "", false},
        {"kept copy rewritten, size and times restored",
         [](Pair& p) { ASSERT_TRUE(RewriteKeepingTimes(p.keep, std::string(5000, 'X'))); }, {}, false, "kept copy differs", true},
        {"checked file rewritten, size and times restored",
         [](Pair& p) { ASSERT_TRUE(RewriteKeepingTimes(p.checked, std::string(4999, 'c') + "X")); }, {}, false,
         "kept copy differs", true},
        {"kept copy removed", [](Pair& p) { ::unlink(p.keep.c_str()); }, {}, false, "kept copy changed or removed",
         true},
        {"kept copy replaced by another file",
         [](Pair& p) {
             ::unlink(p.keep.c_str());
             p.tree.File("keep/f", std::string(5000, 'c'));
         },
         {}, false, "kept copy changed or removed", true},
        {"the file cannot be unlinked (immutable)", [](Pair&) {}, immutable, false, "Operation not permitted", false},
    };
    for (const Case& c : cases) {
        Pair pair(content);
        c.change(pair);
        FakeUi ui;
        ui.replies = {Reply::Yes, Reply::No};  // confirm; keep single rows
        RealFileOps ops(c.options);
        ResultList list = test::ToList(pair.rows);
        DeleteCheckedFiles(list, ui, ops, {});
        EXPECT_EQ(Exists(pair.checked), !c.deleted) << c.name;
        EXPECT_TRUE(Exists(pair.keep) || std::string(c.name) == "kept copy removed") << c.name;
        if (c.deleted) {
            EXPECT_EQ(FailureBox(ui), "") << c.name;
            EXPECT_EQ(Content(pair.keep), content) << c.name;
            continue;
        }
        const std::string box = FailureBox(ui);
        EXPECT_NE(box.find(pair.checked + ": " + c.reason), std::string::npos) << c.name << "\n" << box;
        EXPECT_EQ(box.find(kMsgKeptCopyLine) != std::string::npos, c.keptLine) << c.name;
        EXPECT_EQ(list.Count(), 2u) << c.name;
    }
}

// (a a)(b b): b2 deleted, the single b1 kept on No; b1 checked later is the
// last copy of b, and the warning must come before it can go.
TEST(DeleteKeepsACopy, TheLastRowOfTheListIsWarnedAbout)
{
    TempTree tree;
    std::vector<ResultRow> rows;
    for (const char* g : {"a", "b"})
        for (int copy = 1; copy <= 2; ++copy) {
            rows.push_back(RowForFile(tree.File(std::string("d") + std::to_string(copy) + "/" + g, g), *g == 'a',
                                      *g == 'b' && copy == 2));
            rows.back().GroupId = *g == 'a' ? 1 : 2;
        }
    ResultList list = test::ToList(rows);
    RealFileOps ops;
    {
        FakeUi ui;
        ui.replies = {Reply::Yes, Reply::No};  // confirm; keep the single row
        DeleteCheckedFiles(list, ui, ops, {});
        ASSERT_EQ(list.Count(), 3u);
    }
    list.CheckEntry(2);  // b1, alone at the end
    for (Reply answer : {Reply::No, Reply::Yes}) {
        FakeUi ui;
        ui.replies = {answer, Reply::Yes, Reply::No};
        DeleteCheckedFiles(list, ui, ops, {});
        ASSERT_FALSE(ui.questions.empty());
        EXPECT_EQ(ui.questions[0], kMsgDeleteAllCopies);
        EXPECT_TRUE(ui.Saw("reveal:2"));
        EXPECT_EQ(Exists(tree.Root() + "d1/b"), answer == Reply::No);
    }
    EXPECT_TRUE(Exists(tree.Root() + "d1/a") && Exists(tree.Root() + "d2/a"));
}

// Two groups of the search that end up side by side with the same parity
// stay two groups: each needs its own kept copy.
TEST(DeleteKeepsACopy, GroupsAreTheSearchsNotTheColours)
{
    TempTree tree;
    std::vector<ResultRow> rows = {RowForFile(tree.File("1/a", "a"), 1, false),
                                   RowForFile(tree.File("2/a", "a"), 1, true),
                                   RowForFile(tree.File("1/b", "b"), 1, true)};
    rows[0].GroupId = rows[1].GroupId = 1;
    rows[2].GroupId = 2;
    ResultList list = test::ToList(rows);
    FakeUi ui;
    ui.replies = {Reply::No};  // the all-copies warning for b: stop
    RealFileOps ops;
    DeleteCheckedFiles(list, ui, ops, {});
    ASSERT_FALSE(ui.questions.empty());
    EXPECT_EQ(ui.questions[0], kMsgDeleteAllCopies);
    EXPECT_TRUE(Exists(tree.Root() + "1/b") && Exists(tree.Root() + "2/a"));
}

// Two Quorvix processes deleting at once, each keeping the copy the other
// deletes: the second finds the first's locks and leaves its file alone.
TEST(DeleteKeepsACopy, TwoDeletersCannotTakeBothCopies)
{
    TempTree tree;
    const std::string a = tree.File("x/a", std::string(3000, 'z'));
    const std::string b = tree.File("y/a", std::string(3000, 'z'));
    const ResultRow rowA = RowForFile(a, 1, true), rowB = RowForFile(b, 1, true);

    int otherResult = -1000;
    RealFileOps::Options options;
    // While this process holds its locks and compares, the other one tries
    // the opposite delete.
    options.Fault = [&](FileStep step) {
        if (step != FileStep::Compare || otherResult != -1000)
            return 0;
        const pid_t child = ::fork();
        if (child == 0) {
            RealFileOps other;
            const int r = other.DeleteDuplicate(b, ListedIdentity(rowB), a, ListedIdentity(rowA), Removal::Unlink);
            ::_exit(r == kInUseByAnotherRun ? 0 : r == 0 ? 1 : 2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        otherResult = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
        return 0;
    };
    RealFileOps ops(options);
    EXPECT_EQ(ops.DeleteDuplicate(a, ListedIdentity(rowA), b, ListedIdentity(rowB), Removal::Unlink), 0);
    ops.EndRun();
    EXPECT_EQ(otherResult, 0);  // refused: in use by another run
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(Content(b), std::string(3000, 'z'));

    // Once the first has let go, the lock no longer stands in the way.
    const std::string c = tree.File("z/a", std::string(3000, 'z'));
    RealFileOps later;
    EXPECT_EQ(later.DeleteDuplicate(c, ListedIdentity(RowForFile(c, 1, true)), b, ListedIdentity(rowB), Removal::Unlink), 0);
    EXPECT_TRUE(Exists(b));
}

// A lock held by another deleter on the file itself: refused, not waited for.
TEST(DeleteKeepsACopy, ALockedFileIsNotWaitedFor)
{
    TempTree tree;
    const std::string a = tree.File("x/a", "same"), b = tree.File("y/a", "same");
    const ResultRow rowA = RowForFile(a, 1, true), rowB = RowForFile(b, 1, false);
    for (const std::string& locked : {a, b}) {
        const int fd = ::open(locked.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, locked == a ? LOCK_SH : LOCK_EX), 0);
        RealFileOps ops;
        EXPECT_EQ(ops.DeleteDuplicate(a, ListedIdentity(rowA), b, ListedIdentity(rowB), Removal::Unlink), kInUseByAnotherRun) << locked;
        EXPECT_EQ(ops.DeleteListed(a, ListedIdentity(rowA), Removal::Unlink), locked == a ? kInUseByAnotherRun : 0) << locked;
        ::close(fd);
        if (!Exists(a))
            break;
    }
    EXPECT_TRUE(Exists(b));
}

}  // namespace
}  // namespace qx
