#include <gtest/gtest.h>

#include "results/single_entries.h"
#include "safety_fakes.h"

namespace qx {
namespace {

using test::FakeUi;
using test::Picture;
using test::RowsFromPicture;

// Marks rows by name for removal.
std::vector<bool> Marks(const std::vector<ResultRow>& rows, const std::vector<std::string>& names)
{
    std::vector<bool> out(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[i] = std::find(names.begin(), names.end(), rows[i].Name) != names.end();
    return out;
}

TEST(DeleteSingleEntries, RemovingRowsKeepsGroupsApart)
{
    struct Case {
        std::vector<std::string> picture;
        std::vector<std::string> remove;
        std::string expected;
        std::vector<int> parities;
    } cases[] = {
        // A whole middle group goes: A and C must not melt into one group.
        {{"aa", "bb", "cc"}, {"b1", "b2"}, "a1 a2 | c1 c2", {1, 1, 0, 0}},
        // The first group goes: the next group keeps its own parity.
        {{"aa", "bb", "cc"}, {"a1", "a2"}, "b1 b2 | c1 c2", {0, 0, 1, 1}},
        // Single rows next to each other stay separate groups.
        {{"aa", "bb", "cc"}, {"a2", "b2"}, "a1 | b1 | c1 c2", {1, 0, 1, 1}},
        // Check marks stay where they were, also on rows whose parity flips.
        {{"aa", "BB", "cC", "dD"}, {"b1", "b2"}, "a1 a2 | c1 c2* | d1 d2*", {1, 1, 0, 0, 1, 1}},
        {{"aa"}, {"a1", "a2"}, "", {}},
    };
    for (const Case& c : cases) {
        auto rows = RowsFromPicture(c.picture);
        test::RemoveRowsKeepingGroups(rows, Marks(rows, c.remove));
        EXPECT_EQ(Picture(rows), c.expected);
        std::vector<int> parities;
        for (const ResultRow& r : rows)
            parities.push_back(r.Parity);
        EXPECT_EQ(parities, c.parities) << c.expected;
    }
}

TEST(DeleteSingleEntries, CleanUpCases)
{
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // the list after the loop
        bool asked;
        Reply reply;
        std::string expected;
    } cases[] = {
        {"three single rows, Yes", {"a", "b", "c"}, true, Reply::Yes, ""},
        {"B1, C1 alone next to each other", {"aaa", "b", "c", "dd"}, true, Reply::Yes, "a1 a2 a3 | d1 d2"},
        {"No keeps the single row", {"a", "bb"}, true, Reply::No, "a1 | b1 b2"},
        {"no single row: no question", {"aa", "bb"}, false, Reply::Yes, "a1 a2 | b1 b2"},
        {"a checked single row goes too", {"A", "bB"}, true, Reply::Yes, "b1 b2*"},
        {"empty list", {}, false, Reply::Yes, ""},
    };
    for (const Case& c : cases) {
        auto rows = RowsFromPicture(c.picture);
        FakeUi ui;
        ui.replies.push_back(c.reply);
        test::RemoveSingleRows(rows, ui);
        EXPECT_EQ(Picture(rows), c.expected) << c.name;
        EXPECT_EQ(ui.questions.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(ui.questions[0], kMsgRemoveSingles) << c.name;
        }
        EXPECT_EQ(ui.events.front(), "status:" + std::string(kStatusLookingForSingles)) << c.name;
        if (c.asked && c.reply == Reply::Yes) {
            // What follows a Yes, in order.
            std::vector<std::string> tail(ui.events.end() - 6, ui.events.end());
            EXPECT_EQ(tail, (std::vector<std::string>{"status:" + std::string(kStatusRemovingSingles), "process",
                                                      "cursor:busy", "begin", "end", "cursor:default"}))
                << c.name;
        } else {
            EXPECT_FALSE(ui.Saw("begin")) << c.name;
        }
    }
}

TEST(DeleteSingleEntries, GroupsAlternateAfterTheCleanUp)
{
    // (A A A) (B) (C) (D D): B and C go; A and D must differ.
    auto rows = RowsFromPicture({"aaa", "b", "c", "dd"});
    FakeUi ui;
    ui.replies.push_back(Reply::Yes);
    test::RemoveSingleRows(rows, ui);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Parity, 1);
    EXPECT_EQ(rows[3].Parity, 0);
    EXPECT_EQ(rows[3].StateIndex(), 0);
}

}  // namespace
}  // namespace qx
