// quorvix-find as a user meets it: arguments, the checks before a search,
// the exact bytes of the result lines, and stopping with Ctrl-C.
#include <signal.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_find.h"
#include "support/crc_twin.h"
#include "support/temp_tree.h"

namespace qx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// 2023-11-14 22:13:20 UTC: an even second, so the 2-second DOS stamp keeps it.
constexpr std::int64_t kMtime = 1700000000;
// Every Line() ends with this text, so each file needs kMtime set through Add.
constexpr const char* kDateText = "11/14/23 22:13:20";  // C locale "%x %X"

// The result is used to build paths such as top + "/a" without a doubled slash.
std::string Trimmed(const std::string& root)
{
    return root.substr(0, root.size() - 1);  // TempTree roots end in '/'
}

// Only CR LF pairs are counted, so lone "\n" line ends are ignored. Each search resumes two bytes
// past the last match.
int CountLines(const std::string& text)
{
    int lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// Five files in three folders: two groups by content, one single file.
class SmallTree : public ::testing::Test {
protected:
    // The x.txt pair is 11 bytes, the y.bin pair 3 bytes, and z is alone, so z never appears in
    // the output.
    void SetUp() override
    {
        Add("a/x.txt", "hello world");
        Add("b/x.txt", "hello world");
        Add("b/y.bin", "abc");
        Add("c/y.bin", "abc");
        Add("c/z", "unique");
    }
    void Add(const std::string& relative, const std::string& content)
    {
        tree.File(relative, content);
        tree.SetMtime(relative, kMtime);
    }
    // Each line starts with the group's parity digit followed by "0". Then come tab-separated
    // fields: the name, the folder under the root with a trailing slash, the size, the date, and
    // the CRC only when crc is non-empty.
    std::string Line(char parity, const std::string& name, const std::string& folder, int size,
                     const std::string& crc) const
    {
        std::string line = std::string(1, parity) + "0\t" + name + "\t" + tree.Root() + folder + "\t" +
                           std::to_string(size) + "\t" + kDateText;
        if (!crc.empty())
            line += "\t" + crc;
        return line + "\r\n";
    }
    TempTree tree;
};

TEST_F(SmallTree, PrintsTheGroupsAsEntryLinesWithAlternatingParity)
{
    FindRun run = RunFind({tree.Root()});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    // CRC-32 of "hello world" is 0D4A1185, of "abc" 352441C2.
    EXPECT_EQ(run.Out, Line('1', "x.txt", "a/", 11, "0D4A1185") + Line('1', "x.txt", "b/", 11, "0D4A1185") +
                           Line('0', "y.bin", "b/", 3, "352441C2") + Line('0', "y.bin", "c/", 3, "352441C2"));
    EXPECT_THAT(run.Err, IsEmpty());
}

TEST_F(SmallTree, CriteriaOptionsReplaceTheDefaultAndDropTheCrcColumn)
{
    // This file shares only its name, so it joins the x.txt group under --name alone, with size
    // 13.
    Add("d/x.txt", "other content");  // same name, other size and content
    FindRun byName = RunFind({"--name", tree.Root()});
    EXPECT_EQ(byName.ExitStatus, 0) << byName.Err;
    // Name alone puts all three x.txt files in one group, and the CRC column is left out.
    EXPECT_EQ(byName.Out, Line('1', "x.txt", "a/", 11, "") + Line('1', "x.txt", "b/", 11, "") +
                              Line('1', "x.txt", "d/", 13, "") + Line('0', "y.bin", "b/", 3, "") +
                              Line('0', "y.bin", "c/", 3, ""));

    // The options can come in any order. Size and CRC drop d/x.txt again, and the CRC column
    // returns.
    FindRun nameAndCrc = RunFind({"--size", "--name", "--crc", tree.Root()});
    EXPECT_EQ(nameAndCrc.Out, Line('1', "x.txt", "a/", 11, "0D4A1185") + Line('1', "x.txt", "b/", 11, "0D4A1185") +
                                  Line('0', "y.bin", "b/", 3, "352441C2") + Line('0', "y.bin", "c/", 3, "352441C2"));
}

TEST_F(SmallTree, TopFoldersAreSearchedWithoutSubfoldersInTheGivenOrder)
{
    Add("c/deep/y.bin", "abc");
    // c first: its own y.bin becomes the reference of the group; c/deep is not entered.
    FindRun run = RunFind({"--top", tree.Root() + "c", "--top=" + tree.Root() + "b"});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    // Only the two y.bin files form a group. The x.txt in b has no partner, because a is not
    // searched.
    EXPECT_EQ(run.Out, Line('1', "y.bin", "c/", 3, "352441C2") + Line('1', "y.bin", "b/", 3, "352441C2"));
}

TEST_F(SmallTree, FiltersReachTheWalk)
{
    struct Case {
        std::vector<std::string> options;
        std::string expected;
    };
    // Each group is first when it stands alone, so both carry parity 1.
    const std::string xGroup = Line('1', "x.txt", "a/", 11, "0D4A1185") + Line('1', "x.txt", "b/", 11, "0D4A1185");
    const std::string yGroup = Line('1', "y.bin", "b/", 3, "352441C2") + Line('1', "y.bin", "c/", 3, "352441C2");
    // "*.TXT" still matches x.txt. "=3" leaves out the 3-byte files. ">3B" leaves out x.txt and z,
    // which are 11 and 6 bytes. "<11" leaves out y.bin and z.
    const std::vector<Case> cases = {
        {{"--include", "*.TXT"}, xGroup},
        {{"--exclude=*.txt", "--exclude", "z"}, yGroup},
        {{"--include", "*.txt", "--include", "*.bin", "--exclude", "x*"}, yGroup},
        {{"--skip-size", "=3"}, xGroup},
        {{"--skip-size", ">3B"}, yGroup},
        {{"--skip-size", "<11"}, xGroup},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(tree.Root());
        FindRun run = RunFind(args);
        // Every case has at least two options, so indexes 0 and 1 are valid.
        EXPECT_EQ(run.ExitStatus, 0) << c.options[0] << run.Err;
        EXPECT_EQ(run.Out, c.expected) << c.options[0] << " " << c.options[1];
    }
}

TEST_F(SmallTree, OutcomeMessagesAreInformationWithStatusZero)
{
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const std::string root = tree.Root();
    // "<1kB" leaves out every file, since the largest is 11 bytes. Including only z leaves one
    // file. Folder c alone, without subfolders, holds y.bin and z, which do not match.
    const std::vector<Case> cases = {
        {{"--skip-size", "<1kB", root}, "quorvix-find: 没有找到文件,也许你应当检查一下文件属性.未能再次搜索.\n"},
        {{"--include", "z", root}, "quorvix-find: 只有一个文件.未能再次搜索.\n"},
        {{"--top", root + "c"}, "quorvix-find: 没找到重复文件.\n"},
    };
    for (const Case& c : cases) {
        FindRun run = RunFind(c.options);
        EXPECT_EQ(run.ExitStatus, 0) << c.options[1];
        EXPECT_THAT(run.Out, IsEmpty()) << c.options[1];
        EXPECT_EQ(run.Err, c.message) << c.options[1];
    }
}

TEST_F(SmallTree, CrcWithoutSizeWarnsAndGoesOn)
{
    // Only --crc is given, so size is not among the criteria; the run warns and still yields the
    // default groups.
    FindRun run = RunFind({"--crc", tree.Root()});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_THAT(run.Err, HasSubstr("You have selected a CRC32 checksum comparison but no size comparison.\n"
                                   "This is NOT recommended."));
    EXPECT_THAT(run.Err, HasSubstr("going on without a size comparison"));
    EXPECT_EQ(run.Out, Line('1', "x.txt", "a/", 11, "0D4A1185") + Line('1', "x.txt", "b/", 11, "0D4A1185") +
                           Line('0', "y.bin", "b/", 3, "352441C2") + Line('0', "y.bin", "c/", 3, "352441C2"));
}

TEST(FindLargeFiles, FilesOfMoreThanFourGibibytesAreFoundAndKeptByALimitInMegabytes)
{
    // Sparse files of 4 GiB + 6 bytes (no disk space used). Their content is
    // not read here (reading holes of this size takes long); the sample and
    // checksum at such offsets are checked with the content functions.
    TempTree tree;
    // The size is 4294967302 bytes, too large for 32 bits, so the size column tests 64-bit
    // handling.
    const off_t size = (4LL << 30) + 6;
    for (const char* relative : {"a/movie.mkv", "b/copy.mkv"}) {
        // truncate grows the empty file to the full size without writing data.
        ASSERT_EQ(::truncate(tree.File(relative, "").c_str(), size), 0);
        tree.SetMtime(relative, kMtime);
    }
    // These identical 10-byte files would form a group without the limit.
    tree.File("a/small", "0123456789");
    tree.File("b/small", "0123456789");

    // "<3000MB" names the files to leave out: the small ones, not those above 3000 MB.
    FindRun run = RunFind({"--size", "--skip-size", "<3000MB", tree.Root()});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    // With --size alone there is no CRC column, and the size prints in full.
    const std::string tail = "\t" + std::to_string(size) + "\t" + kDateText + "\r\n";
    EXPECT_EQ(run.Out, "10\tmovie.mkv\t" + tree.Root() + "a/" + tail + "10\tcopy.mkv\t" + tree.Root() + "b/" + tail);
}

// A tree 200 levels deep of 255-byte names (paths of 51,000 bytes, far
// beyond what the system takes in one call) is searched completely; names
// whose CRC-32 and sample were forged to agree are not duplicates; the
// names of a hard-linked file are one file.
TEST(FindExactness, DeepTreesForgedTwinsAndHardLinks)
{
    TempTree tree;
    // 255 bytes is the usual limit for one name component.
    const std::string name(255, 'n');
    std::vector<std::string> folders;
    for (const char* top : {"x", "y"}) {
        tree.Dir(top);
        std::string folder = tree.Root() + top + "/";
        // Five steps of 40 levels each give 200 levels, and a dupN file is placed every 40 levels.
        // Both trees get dup0 to dup4 at matching depths.
        for (int step = 0; step < 5; ++step) {
            folder = tree.DeepDir(folder.substr(tree.Root().size()), name, 40);
            tree.FileIn(folder, "dup" + std::to_string(step), "same " + std::to_string(step));
        }
        folders.push_back(folder);
    }
    // This guard confirms the path really is beyond 50,000 bytes.
    ASSERT_GT(folders[0].size(), 50000u);
    std::string data(600, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + 7);
    tree.File("twins/original", data);
    tree.File("twins/forged", CrcTwin(data));
    const std::string linked = tree.File("links/one", "linked content");
    // The second name is a hard link to the same file, not a copy.
    ASSERT_EQ(::link(linked.c_str(), (tree.Root() + "links/two").c_str()), 0);

    FindRun run = RunFind({"--size", "--crc", tree.Root()});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    // dup0 to dup4 each pair one file in x with one in y, giving ten lines.
    EXPECT_EQ(CountLines(run.Out), 10);  // five groups of two in the deep trees, nothing else
    EXPECT_THAT(run.Out, HasSubstr("\tdup4\t" + folders[0] + "\t"));
    EXPECT_THAT(run.Out, HasSubstr("\tdup4\t" + folders[1] + "\t"));
    EXPECT_THAT(run.Out, ::testing::Not(HasSubstr("forged")));
    EXPECT_THAT(run.Out, ::testing::Not(HasSubstr("links/")));
}

TEST(FindArguments, BadArgumentsGiveStatusTwoAHintAndNoOutput)
{
    TempTree tree;
    const std::string root = tree.Root();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The cases cover short options, a limit without an operator or number, the GB unit, an inner
    // space, a number one past the largest int, a repeated limit, and missing or empty folders.
    const std::vector<Case> cases = {
        {{"--bogus", root}, "unknown option '--bogus'"},
        {{"-r", root}, "unknown option '-r'"},
        {{"--size=yes", root}, "option '--size' takes no value"},
        {{root, "--include"}, "option '--include' needs a value"},
        {{"--exclude=", root}, "option '--exclude' needs a mask"},
        {{"--top"}, "option '--top' needs a value"},
        {{"--skip-size", "10", root}, "invalid size limit '10'"},
        {{"--skip-size", "<", root}, "invalid size limit '<'"},
        {{"--skip-size", "<10GB", root}, "invalid size limit '<10GB'"},
        {{"--skip-size", "<10 kB", root}, "invalid size limit '<10 kB'"},
        {{"--skip-size=>2147483648", root}, "invalid size limit '>2147483648'"},
        {{"--skip-size", "<1", "--skip-size", ">5", root}, "option '--skip-size' given more than once"},
        {{"--name"}, "no folder given"},
        {{"", root}, "empty folder name"},
        {{}, "no folder given"},
    };
    for (const Case& c : cases) {
        FindRun run = RunFind(c.args);
        EXPECT_EQ(run.ExitStatus, 2) << c.message;
        EXPECT_THAT(run.Out, IsEmpty()) << c.message;
        // One line saying what is wrong, one line of hint.
        const std::string firstLine = run.Err.substr(0, run.Err.find('\n') + 1);
        // rfind with position 0 is a starts-with test, so the message may go on after the expected
        // text.
        EXPECT_EQ(firstLine.rfind("quorvix-find: " + c.message, 0), 0u) << run.Err;
        EXPECT_EQ(run.Err.substr(firstLine.size()), "Try 'quorvix-find --help'.\n") << c.message;
    }
}

TEST(FindArguments, DoubleDashEndsTheOptions)
{
    TempTree tree;
    tree.File("--top/one", "1");
    tree.File("--top/two", "1");
    FindRunSetup inTree;
    inTree.WorkingFolder = tree.Root();
    // After "--", "--top" is a folder name relative to the working folder. Its two files share
    // content but not names, so name alone finds no pair.
    FindRun run = RunFind({"--name", "--", "--top"}, inTree);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Err, "quorvix-find: 没找到重复文件.\n");
}

TEST(FindArguments, HelpAndVersionGoToStandardOutput)
{
    FindRun help = RunFind({"--help"});
    EXPECT_EQ(help.ExitStatus, 0);
    EXPECT_THAT(help.Out, HasSubstr("Usage: quorvix-find [OPTION]... FOLDER..."));
    EXPECT_THAT(help.Out, HasSubstr("--skip-size OPN[UNIT]"));
    // "?" stands for one character: "?.txt" matches "é.txt".
    EXPECT_THAT(help.Out, HasSubstr("? one\ncharacter"));
    FindRun version = RunFind({"--version"});
    EXPECT_EQ(version.ExitStatus, 0);
    EXPECT_THAT(version.Out, HasSubstr("quorvix-find"));
    EXPECT_THAT(version.Err, IsEmpty());
}

TEST_F(SmallTree, LiveStatusOnlyOnATerminalAndClearedBeforeTheOutcome)
{
    FindRunSetup terminal;
    terminal.ErrorsToTerminal = true;
    FindRun run = RunFind({tree.Root()}, terminal);
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(CountLines(run.Out), 4);
    EXPECT_THAT(run.Err, HasSubstr("\rsearching  " + tree.Root()));
    ASSERT_GE(run.Err.size(), 4u);
    // "\r" followed by ESC [K returns to the line start and erases the status line before the
    // program ends.
    EXPECT_EQ(run.Err.substr(run.Err.size() - 4), "\r\x1b[K");

    // The terminal turns "\n" into "\r\n".
    FindRun none = RunFind({"--top", tree.Root() + "c"}, terminal);
    EXPECT_EQ(none.ExitStatus, 0);
    // The outcome message comes after the erase sequence, on a line of its own.
    EXPECT_THAT(none.Err, ::testing::EndsWith("\r\x1b[Kquorvix-find: 没找到重复文件.\r\n"));
}

TEST(FindChecks, FolderAndMaskProblemsStopBeforeTheSearch)
{
    TempTree tree;
    tree.File("a/b/one", "1");
    tree.File("a/b/two", "1");
    const std::string top = Trimmed(tree.Root());
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first case stops at the missing folder. The second reports the nesting, then the first
    // missing folder, and never reaches gone2. In the third, the recursive a is listed second, so
    // the first entry is the one scanned twice.
    const std::vector<Case> cases = {
        {{top + "/missing", top + "/a"}, "quorvix-find: The directory \"" + top + "/missing\" doesn't exist.\n"},
        // Nesting messages come first; the missing folder then ends the checks.
        {{top + "/a", top + "/a/b", top + "/gone", top + "/gone2"},
         "quorvix-find: One folder (\"" + top + "/a/b\") is a subdirectory of \"" + top +
             "/a\", which is also in the list and scanned recursively. So the first folder would be scanned two "
             "times. To solve this conflict, you'll either have to delete one of the folders or uncheck the "
             "second folder's checkbox (Entry 1).\n"
             "quorvix-find: The directory \"" + top + "/gone\" doesn't exist.\n"},
        {{"--top", top + "/a/b", top + "/a"},
         "quorvix-find: One folder (\"" + top + "/a/b\") is a subdirectory of \"" + top +
             "/a\", which is also in the list and scanned recursively. So the second folder would be scanned two "
             "times. To solve this conflict, you'll either have to delete one of the folders or uncheck the "
             "first folder's checkbox (Entry 2).\n"},
        {{"--include", "*.txt", "--include", "[a-", top},
         "quorvix-find: \"[a-\" is no valid mask. See help for\nmore information about the mask's syntax.\n"
         "quorvix-find: --include \"[a-\": the fault is at position 4.\n"},
        {{"--exclude", "[]", top},
         "quorvix-find: \"[]\" is no valid mask. See help for\nmore information about the mask's syntax.\n"
         "quorvix-find: --exclude \"[]\": the fault is at position 2.\n"},
    };
    for (const Case& c : cases) {
        FindRun run = RunFind(c.args);
        EXPECT_EQ(run.ExitStatus, 2) << c.message;
        EXPECT_THAT(run.Out, IsEmpty()) << c.message;
        EXPECT_EQ(run.Err, c.message);
    }

    // Neither folder takes its subfolders: no conflict, the search runs.
    FindRun flat = RunFind({"--top", top + "/a", "--top", top + "/a/b"});
    EXPECT_EQ(flat.ExitStatus, 0) << flat.Err;
    EXPECT_EQ(CountLines(flat.Out), 2);
}

TEST(FindChecks, FolderSpellingsAreNormalisedBeforeTheNestingCheck)
{
    TempTree tree;
    tree.File("a/b/one", "1");
    tree.File("a/b/two", "1");
    const std::string top = Trimmed(tree.Root());
    const std::string expected = "One folder (\"" + top + "/a/b\") is a subdirectory of \"" + top + "/a\"";

    // The first spelling reduces to a/b and the second to a, so the second entry contains the
    // first and is named Entry 2.
    FindRun absolute = RunFind({top + "//a/./b/c/..", top + "/a/b/../"});
    EXPECT_EQ(absolute.ExitStatus, 2);
    EXPECT_THAT(absolute.Err, HasSubstr(expected));
    EXPECT_THAT(absolute.Err, HasSubstr("(Entry 2)"));

    FindRunSetup inTree;
    inTree.WorkingFolder = top + "/a";
    // Relative to a, "." is a and "./b//" is a/b.
    FindRun relative = RunFind({".", "./b//"}, inTree);
    EXPECT_EQ(relative.ExitStatus, 2);
    EXPECT_THAT(relative.Err, HasSubstr(expected));
    EXPECT_THAT(relative.Out, IsEmpty());

    // The same folder twice under two spellings would list every file as
    // its own duplicate.
    FindRun twice = RunFind({"--top", top + "/a/b", top + "/a/x/../b/"});
    EXPECT_EQ(twice.ExitStatus, 2);
    // Both spellings reduce to a/b, and the message quotes that reduced form.
    EXPECT_EQ(twice.Err, "quorvix-find: \"" + top + "/a/b\"已在此列表中.\n");

    // A relative folder prints absolute paths.
    inTree.WorkingFolder = top;
    FindRun ok = RunFind({"a/./b"}, inTree);
    EXPECT_EQ(ok.ExitStatus, 0) << ok.Err;
    // The printed folder is absolute and ends in a slash.
    EXPECT_THAT(ok.Out, HasSubstr("\t" + top + "/a/b/\t"));
}

TEST(FindChecks, SymbolicLinksAreAllowedButCannotNameAFolderTwice)
{
    TempTree tree;
    tree.File("a/b/one", "1");
    tree.File("a/b/two", "1");
    const std::string top = Trimmed(tree.Root());
    ASSERT_EQ(::symlink((top + "/a").c_str(), (top + "/link-a").c_str()), 0);
    ASSERT_EQ(::symlink((top + "/a/b").c_str(), (top + "/link-b").c_str()), 0);

    // A link given as a folder is searched under the spelling given.
    FindRun viaLink = RunFind({top + "/link-b"});
    EXPECT_EQ(viaLink.ExitStatus, 0) << viaLink.Err;
    EXPECT_THAT(viaLink.Out, HasSubstr("\t" + top + "/link-b/\t"));

    FindRun same = RunFind({"--top", top + "/a", "--top", top + "/link-a"});
    EXPECT_EQ(same.ExitStatus, 2);
    // link-a leads to the same folder as a, and the message quotes the link's spelling.
    EXPECT_EQ(same.Err, "quorvix-find: \"" + top + "/link-a\"已在此列表中.\n");
    EXPECT_THAT(same.Out, IsEmpty());

    // Nested through a link: reported with the folders the links lead to.
    char* real = ::realpath(top.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string realTop = real;
    std::free(real);
    FindRun nested = RunFind({top + "/link-a", top + "/link-b"});
    EXPECT_EQ(nested.ExitStatus, 2);
    EXPECT_THAT(nested.Err,
                HasSubstr("One folder (\"" + realTop + "/a/b\") is a subdirectory of \"" + realTop + "/a\""));
    EXPECT_THAT(nested.Out, IsEmpty());
}

TEST(FindOutput, ControlCharactersInNamesCannotForgeLines)
{
    TempTree tree;
    tree.File("p/evil\r\n10\tname", "same");
    tree.File("q/evil\r\n10\tname", "same");
    FindRun run = RunFind({tree.Root()});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(CountLines(run.Out), 2);
    // CR, LF and tab in the name each print as '?', so each file stays on one output line; its
    // size is 4.
    EXPECT_THAT(run.Out, HasSubstr("10\tevil??10?name\t" + tree.Root() + "p/\t4\t"));
}

TEST_F(SmallTree, AFailedWriteIsAnErrorNotASuccess)
{
    FindRunSetup full;
    full.OutputFile = "/dev/full";
    FindRun run = RunFind({tree.Root()}, full);
    // Writing to /dev/full fails with ENOSPC, and the run reports status 1 with the system's
    // message text.
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "quorvix-find: cannot write the results: No space left on device\n");
}

// `quorvix-find ... | head`: the reader goes away after the first lines.
TEST(FindOutput, AReaderThatGoesAwayEndsTheRunWithStatusOneNotASignal)
{
    TempTree tree;
    for (int i = 0; i < 400; ++i) {
        const std::string content = "group " + std::to_string(i);
        tree.File("a/f" + std::to_string(i), content);
        tree.File("b/f" + std::to_string(i), content);
    }
    FindRunSetup head;
    head.CloseOutputEarly = true;
    // 400 pairs give 800 lines, far more than the 4096-byte pipe holds. The writer is still
    // writing when the reader closes, and must report the broken pipe instead of dying from the
    // signal.
    head.PipeBytes = 4096;  // the output cannot all be out before the reader goes
    FindRun run = RunFind({tree.Root()}, head);
    EXPECT_EQ(run.ExitStatus, 1) << run.Err;
    EXPECT_EQ(run.Err, "quorvix-find: cannot write the results: Broken pipe\n");
}

TEST(FindSignals, InterruptKeepsTheGroupsFoundAndExitsWith130)
{
    // Many small groups, far more output than the shrunken pipe holds: the
    // program cannot finish before the test reads on, so the interrupt
    // always lands in the middle of the comparison.
    TempTree tree;
    const int groups = 400;
    for (int g = 0; g < groups; ++g) {
        // Every pair has its own length, 40 + g bytes, so the 400 pairs form 400 separate groups.
        std::string content(static_cast<std::size_t>(40 + g), static_cast<char>('a' + g % 26));
        tree.File("one/file" + std::to_string(g), content);
        tree.File("two/file" + std::to_string(g), content);
    }
    FindRun full = RunFind({tree.Root()});
    ASSERT_EQ(full.ExitStatus, 0) << full.Err;
    ASSERT_EQ(CountLines(full.Out), 2 * groups);

    bool sent = false;
    FindRunSetup setup;
    setup.PipeBytes = 4096;
    // SIGINT is sent once, as soon as the first complete line has arrived.
    setup.OnOutput = [&sent](pid_t pid, const std::string& out) {
        if (!sent && out.find("\r\n") != std::string::npos) {
            ::kill(pid, SIGINT);
            sent = true;
        }
    };
    FindRun stopped = RunFind({tree.Root()}, setup);
    ASSERT_TRUE(sent);
    // 130 is 128 plus the number of SIGINT, the usual exit status for an interrupt.
    EXPECT_EQ(stopped.ExitStatus, 130) << stopped.Err;
    EXPECT_THAT(stopped.Err, IsEmpty());
    // What was printed is the start of the full list, in whole lines.
    ASSERT_FALSE(stopped.Out.empty());
    // The stopped output ends on a whole line, is the start of the full list, and holds fewer than
    // 400 of its 800 lines.
    EXPECT_EQ(stopped.Out.substr(stopped.Out.size() - 2), "\r\n");
    EXPECT_EQ(full.Out.compare(0, stopped.Out.size(), stopped.Out), 0);
    EXPECT_LT(CountLines(stopped.Out), groups);
}

}  // namespace
}  // namespace qx::test
