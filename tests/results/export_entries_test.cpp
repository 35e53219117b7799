/*
 * Tests the text export of result rows. EntryLine turns one row into a tab-separated line, and
 * EntryLines joins chosen rows, each ended by CRLF. ExportFileName decides whether ".txt" is added
 * to the typed name. ExportSelectedEntries and ExportAllEntries drive an ExportUi through the
 * dialog, the busy cursor, the write and the error box. The Export fixture gives each test a
 * three-row list, a recording window and a temporary folder, so the file tests can check both the
 * bytes on disk and the window calls made.
 */
#include "results/export_entries.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "results/entry_line.h"
#include "support/disk_files.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

// Folder, size and date are fixed so that only name, parity, check mark and CRC vary between
// cases. The size 3000000000 is above the 32-bit signed range, so a line that printed it truncated
// would not match the expected text.
ResultRow Row(std::string name, std::uint8_t parity, bool checked, std::string crc = "")
{
    ResultRow row;
    row.Name = std::move(name);
    row.Folder = "/home/u/music/";
    row.Size = 3000000000;
    row.DateText = "03/05/24 10:00:00";
    row.CrcText = std::move(crc);
    row.Parity = parity;
    row.Checked = checked;
    return row;
}

// Each case is checked twice. EntryLine must give the line alone, and AppendEntryLine must add the
// same text plus "\r\n" after what the string already held. As the expected lines show, the first
// two characters are the parity digit and then the check digit: parity 1 and unchecked gives "10".
// The CRC field only appears when the row has one.
TEST(EntryLine, Fields)
{
    struct Case {
        ResultRow Row;
        std::string Line;
    };
    // In the third name, each of the four control characters becomes a single '?', while the
    // visible characters stay in place.
    const Case cases[] = {
        {Row("a.mp3", 1, true, "0123ABCD"), "11\ta.mp3\t/home/u/music/\t3000000000\t03/05/24 10:00:00\t0123ABCD"},
        {Row("a.mp3", 0, false), "00\ta.mp3\t/home/u/music/\t3000000000\t03/05/24 10:00:00"},
        // A line break or TAB in a name cannot start a line or a field.
        {Row("evil\r\n11\tx\x7f", 1, false), "10\tevil??11?x?\t/home/u/music/\t3000000000\t03/05/24 10:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryLine(c.Row), c.Line);
        std::string appended = "before";
        AppendEntryLine(appended, c.Row);
        EXPECT_EQ(appended, "before" + c.Line + "\r\n");
    }
}

// Rows 0, 1 and 3 come out in the order asked. The text starts with "10" because row 0 has parity
// 1 and no check. An empty selection gives an empty string, not a lone line break.
TEST(EntryLine, CopyTextOfSelectedRows)
{
    ResultList list;
    list.Append({Row("a", 1, false), Row("b", 1, true), Row("c", 0, false), Row("d", 0, false)});
    const std::string text = EntryLines(list, {0, 1, 3});
    EXPECT_EQ(text, EntryLine(list.Row(0)) + "\r\n" + EntryLine(list.Row(1)) + "\r\n" + EntryLine(list.Row(3)) + "\r\n");
    EXPECT_EQ(text.substr(0, 2), "10");
    EXPECT_EQ(EntryLines(list, {}), "");
}

// ".txt" is added only when the text filter is on, the typed name has no extension in its last
// component, and no file with ".txt" added exists yet. The callback records which path was looked
// up.
TEST(ExportFileName, TxtRule)
{
    struct Case {
        std::string Typed;
        bool TextFilter;
        bool TxtExists;
        std::string Written;
    };
    const Case cases[] = {
        {"/t/list", true, false, "/t/list.txt"},
        {"/t/list", true, true, "/t/list"},
        {"/t/list", false, false, "/t/list"},
        {"/t/list.csv", true, false, "/t/list.csv"},
        {"/t/v1.2/list", true, false, "/t/v1.2/list.txt"},  // a dot in a folder is no extension
    };
    for (const Case& c : cases) {
        std::string asked;
        const std::string written = ExportFileName({c.Typed, c.TextFilter}, [&](const std::string& path) {
            asked = path;
            return c.TxtExists;
        });
        EXPECT_EQ(written, c.Written) << c.Typed;
        // Among these five paths only the ".csv" one has an extension, so searching for ".csv"
        // tells when the lookup should have happened. An empty `asked` means the callback was
        // never called.
        const bool ruleApplies = c.TextFilter && c.Typed.find(".csv") == std::string::npos;
        EXPECT_EQ(asked, ruleApplies ? c.Typed + ".txt" : "") << c.Typed;
    }
}

// Records what the export asked of the window; the dialog answers `choice`.
class RecordingExportUi final : public ExportUi {
public:
    std::optional<ExportChoice> choice;
    int dialogs = 0;
    // Rises on each busy-on call and falls on each busy-off call, so 0 after a run means every
    // busy call was paired with its reset.
    int cursorDepth = 0;
    std::vector<std::string> errors;
    // The cursor depth at the moment of each error box. A 0 here shows the box came only after the
    // busy cursor was turned off.
    std::vector<int> cursorAtError;

    // Gives the same preset answer on every call; an empty optional plays a cancelled dialog.
    std::optional<ExportChoice> ChooseExportFile() override
    {
        ++dialogs;
        return choice;
    }
    void SetBusyCursor(bool on) override { cursorDepth += on ? 1 : -1; }
    void ShowError(const std::string& text) override
    {
        errors.push_back(text);
        cursorAtError.push_back(cursorDepth);
    }
};

// Each test gets a fresh list a, b, c with parities 1, 1, 0 and only b checked, plus a fresh
// recorder and an empty temporary tree.
class Export : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.Append({Row("a", 1, false), Row("b", 1, true), Row("c", 0, false)});
    }
    ResultList list;
    RecordingExportUi ui;
    test::TempTree tree;
};

// The old file is longer than the export, so content equal to the new lines alone shows it was
// truncated, not overwritten in place. The second export reuses the same choice and path.
TEST_F(Export, WritesTheLinesAndReplacesAnExistingFile)
{
    const std::string path = tree.File("out.txt", "old content that is longer than the export will be....");
    ui.choice = ExportChoice{path, true};
    EXPECT_TRUE(ExportSelectedEntries(list, {0, 2}, ui));
    EXPECT_EQ(test::Content(path), EntryLines(list, {0, 2}));
    EXPECT_TRUE(ExportAllEntries(list, ui));
    EXPECT_EQ(test::Content(path), EntryLines(list, {0, 1, 2}));
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(ui.cursorDepth, 0);

    // A name typed without an extension, with the text filter on, is written as "list.txt".
    ui.choice = ExportChoice{tree.Root() + "list", true};
    EXPECT_TRUE(ExportAllEntries(list, ui));
    EXPECT_EQ(test::Content(tree.Root() + "list.txt"), EntryLines(list, {0, 1, 2}));
}

// An empty selection returns false before any dialog, so `dialogs` stays 0. A cancelled dialog
// returns false after one dialog, with no file and no error box.
TEST_F(Export, NoSelectionOrCancelledDialogWritesNothing)
{
    ui.choice = ExportChoice{tree.Root() + "x.txt", true};
    EXPECT_FALSE(ExportSelectedEntries(list, {}, ui));
    EXPECT_EQ(ui.dialogs, 0);

    ui.choice.reset();
    EXPECT_FALSE(ExportAllEntries(list, ui));
    EXPECT_EQ(ui.dialogs, 1);
    EXPECT_FALSE(test::Exists(tree.Root() + "x.txt"));
    EXPECT_EQ(ui.cursorDepth, 0);
    EXPECT_TRUE(ui.errors.empty());
}

// Creation and write failures show the error once, with the mapped error
// number, after the cursor is back; what was written stays.
TEST_F(Export, FailuresShowTheMappedErrorOnce)
{
    struct Case {
        std::string Path;
        std::string Error;
    };
    // Three ways to fail: a parent folder that does not exist, a path that is a folder, and
    // /dev/full, where opening works but every write fails for lack of space.
    const Case cases[] = {
        {tree.Root() + "missing/out.txt", "Could not export entries (I/O-Error 2 occured)."},
        {tree.Dir("folder"), "Could not export entries (I/O-Error 31 occured)."},  // EISDIR is 21: not "not ready"
        {"/dev/full", "Could not export entries (I/O-Error 112 occured)."},
    };
    for (const Case& c : cases) {
        ui.errors.clear();
        ui.cursorAtError.clear();
        // The text filter is off, so each path is used as typed and no ".txt" is added to the
        // folder or to /dev/full.
        ui.choice = ExportChoice{c.Path, false};
        EXPECT_FALSE(ExportAllEntries(list, ui)) << c.Path;
        EXPECT_EQ(ui.errors, std::vector<std::string>{c.Error}) << c.Path;
        EXPECT_EQ(ui.cursorAtError, std::vector<int>{0}) << c.Path;
        EXPECT_EQ(ui.cursorDepth, 0);
    }
}

// A file size limit makes the write fail part-way: the lines before the
// limit stay in the file.
TEST_F(Export, WriteFailureKeepsThePartialFile)
{
    // 20000 rows of some fifty bytes per line reach far past the 300000-byte limit. The parity i /
    // 2 % 2 changes every two rows, giving groups of two.
    ResultList big;
    for (int i = 0; i < 20000; ++i)
        big.Append(Row("file" + std::to_string(i), static_cast<std::uint8_t>(i / 2 % 2), false));
    const std::string path = tree.Root() + "partial.txt";
    ui.choice = ExportChoice{path, true};

    constexpr rlim_t kLimit = 300000;
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default, passing RLIMIT_FSIZE raises SIGXFSZ, which ends the process. Ignoring the signal
    // makes the write fail with EFBIG instead, so the export can report it.
    auto* const previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered, so the saved limits can be put back right after the export.
    limited.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ok = ExportAllEntries(big, ui);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ui.errors, std::vector<std::string>{"Could not export entries (I/O-Error 27 occured)."});  // EFBIG
    const std::string written = test::Content(path);
    // The file holds exactly kLimit bytes: the write stopped at the limit, inside a line, and the
    // partial file was kept rather than removed.
    ASSERT_EQ(written.size(), kLimit);
    // Builds the full text of every row, using the index list 0 to Count - 1 made by the lambda,
    // and compares its first kLimit bytes with the file.
    const std::string all = EntryLines(big, [&] {
        std::vector<std::size_t> rows(big.Count());
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = i;
        return rows;
    }());
    EXPECT_EQ(written, all.substr(0, kLimit));
    EXPECT_EQ(ui.cursorDepth, 0);
}

}  // namespace
}  // namespace qx
