/*
 * Tests the checks run before checked files are deleted or moved: matching a folder against
 * prefixes without regard to case, finding a group whose every row is checked, the list of system
 * folders, and the single question asked when checked rows lie under one of them. Rows come from
 * RowsFromPicture, where each string is a group and an upper-case letter is a checked row. The
 * window is FakeUi, which records what it is told and answers from its queue of replies.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "results/safety_checks.h"
#include "results/special_folders.h"
#include "safety_fakes.h"

namespace qx {
namespace {

using test::FakeUi;
using test::RowsFromPicture;

TEST(SafetyStartsWithFolder, PrefixMatchingTable)
{
    // Case folding of non-ASCII letters, as in the "/Ärger/" cases, needs a UTF-8 character type;
    // setlocale is process-wide, and this test leaves the setting in place.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Prefixes end in '/', so a match has to cover a whole folder name: "/usr/" cannot match
    // "/usr2/", and "/usr" is too short to contain it.
    struct Case {
        const char* path;
        const char* prefix;
        bool expected;
    } cases[] = {
        {"/usr/", "/usr/", true},
        {"/usr/lib/x86_64/", "/usr/", true},
        {"/usr2/", "/usr/", false},       // a sibling that only starts alike
        {"/usr", "/usr/", false},         // shorter than the prefix
        {"/USR/Share/", "/usr/", true},   // case is ignored
        {"/var/lib/dpkg/", "/var/lib/", true},
        {"/var/library/", "/var/lib/", false},
        {"/home/u/usr/", "/usr/", false}, // only at the start
        {"/x/", "", false},               // an empty prefix never matches
        {"", "", false},
        {"/Ärger/alt/", "/ärger/", true}, // case of non-ASCII letters too
        {"/Ärger/alt/", "/arger/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartsWithFolder(c.path, c.prefix), c.expected) << c.path << " / " << c.prefix;
}

TEST(SafetyStartsWithFolder, UnderAnyFolderTriesEveryPrefix)
{
    // The empty prefix never matches, so "/home/u/" stays false even though every prefix is tried.
    std::vector<std::string> prefixes = {"", "/opt/", "/usr/"};
    EXPECT_TRUE(UnderAnyFolder("/usr/bin/", prefixes));
    EXPECT_TRUE(UnderAnyFolder("/opt/app/", prefixes));
    EXPECT_FALSE(UnderAnyFolder("/home/u/", prefixes));
    EXPECT_FALSE(UnderAnyFolder("/usr/", {}));
}

// The expected value is the index of the first row of the first group whose rows are all checked.
// In {"aA", "bB", "C"} the rows are a1 a2 b1 b2 c1, so C is row 4; in {"aa", "bb", "cC", "DD"}, D
// starts after 2 + 2 + 2 rows, at row 6.
TEST(SafetyFullyCheckedGroup, Table)
{
    struct Case {
        std::vector<std::string> picture;
        std::optional<std::size_t> expected;
    } cases[] = {
        {{}, std::nullopt},
        {{"A"}, 0},                          // one row, checked: its only copy
        {{"aa", "BBB", "cc"}, 2},            // a fully checked middle group: B1 is row 2
        {{"AA", "bb"}, 0},
        {{"aA", "Bb", "cC"}, std::nullopt},  // every group keeps a copy
        {{"aA", "bB", "C"}, 4},              // a checked single row at the very end counts too
        {{"aA", "B", "cc"}, 2},              // a checked single row elsewhere is
        {{"aA", "bb", "CC", "DD"}, 4},       // the first such group
        {{"aa", "bb", "cC", "DD"}, 6},       // the last group, two rows
    };
    for (const Case& c : cases) {
        auto rows = RowsFromPicture(c.picture);
        EXPECT_EQ(FindFullyCheckedGroup(rows), c.expected) << test::Picture(rows);
    }
}

TEST(SafetyFullyCheckedGroup, RevealsTheGroupsFirstRowOnly)
{
    auto rows = RowsFromPicture({"aa", "BBB", "cc"});
    rows[0].Checked = false;
    FakeUi ui;
    // With a window, the search reports only whether it found such a group and reveals that
    // group's first row, here index 2 (b1); when no group is found, the window is told nothing.
    EXPECT_TRUE(FindFullyCheckedGroup(rows, ui));
    EXPECT_EQ(ui.events, std::vector<std::string>{"reveal:2"});

    FakeUi quiet;
    auto none = RowsFromPicture({"aA", "Bb"});
    EXPECT_FALSE(FindFullyCheckedGroup(none, quiet));
    EXPECT_TRUE(quiet.events.empty());
}

TEST(SafetySystemFolders, AreTheSystemPrefixes)
{
    auto folders = GetSystemFolders();
    for (const char* f : {"/usr", "/opt", "/bin", "/boot", "/etc", "/lib", "/lib32", "/lib64", "/sbin", "/var/lib"})
        EXPECT_NE(std::find(folders.begin(), folders.end(), f), folders.end()) << f;
    // The folders are stored without a trailing '/'; ConfirmSystemFolders adds one, as the
    // Prefixes check below shows.
    for (const std::string& f : folders)
        EXPECT_NE(f.back(), '/') << f;
}

TEST(SafetySystemFolders, AnswerPaths)
{
    const std::vector<std::string> folders = {"/usr", "/opt"};
    struct Case {
        const char* name;
        std::vector<std::string> checkedFolders;  // folders of the checked rows
        std::optional<Reply> reply;               // nothing: no question expected
        bool proceed;
        bool skip;
    } cases[] = {
        {"nothing under a system folder", {"/home/u/", "/usr2/"}, std::nullopt, true, false},
        {"Yes skips", {"/home/u/", "/usr/share/a/"}, Reply::Yes, true, true},
        {"No keeps them", {"/usr/share/a/"}, Reply::No, true, false},
        {"Cancel abandons", {"/opt/x/"}, Reply::Cancel, false, false},
        {"asked once for several", {"/usr/a/", "/opt/b/", "/usr/c/"}, Reply::Yes, true, true},
        {"the folder itself", {"/opt/"}, Reply::No, true, false},
    };
    for (const Case& c : cases) {
        std::vector<ResultRow> rows;
        for (const std::string& folder : c.checkedFolders) {
            ResultRow row;
            row.Name = "f";
            row.Folder = folder;
            row.Checked = true;
            rows.push_back(row);
        }
        // An unchecked row in a system folder never counts.
        ResultRow unchecked;
        unchecked.Folder = "/usr/bin/";
        unchecked.Name = "ls";
        rows.push_back(unchecked);

        // A reply is queued only when a question is expected. An unexpected question would get
        // FakeUi's fallback of Cancel, so both the question count and Proceed would fail.
        FakeUi ui;
        if (c.reply)
            ui.replies.push_back(*c.reply);
        SystemFolderChoice choice = ConfirmSystemFolders(rows, ui, folders);
        // Several checked rows under system folders still produce exactly one question.
        EXPECT_EQ(ui.questions.size(), c.reply ? 1u : 0u) << c.name;
        if (c.reply) {
            EXPECT_EQ(ui.questions[0], kMsgSystemFolders) << c.name;
        }
        EXPECT_EQ(choice.Proceed, c.proceed) << c.name;
        EXPECT_EQ(choice.Skip, c.skip) << c.name;
        // Prefixes comes back as the folders with '/' appended, in their given order, whatever the
        // reply and even when no question was asked.
        EXPECT_EQ(choice.Prefixes, (std::vector<std::string>{"/usr/", "/opt/"})) << c.name;
    }
}

}  // namespace
}  // namespace qx
