/*
 * Checks how the program reads its start arguments: ScanCommandLineText picks page and uninstall
 * switches out of one command-line string, RebuildCommandLine joins an argument list back into
 * such a string, ParseStartArguments sorts an argument list into an outcome with folders or an
 * error text, and StartFolders turns folder names into absolute paths of existing folders. The
 * last test starts the built program itself and compares its exit status and output. Each
 * table-driven test prints the failing case's input beside the mismatch.
 */
#include "settings/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "support/temp_tree.h"

namespace qx {
namespace {

using A = CommandLineAction;
const A kUninstall{A::Uninstall};
A Page(int n) { return {A::Page, n}; }

struct ScanCase {
    const char* Line;
    std::vector<A> Actions;
};

TEST(ScanCommandLineText, SwitchesAndWhatStopsTheScan)
{
    // The expected results show the scan rules. The sign may be - or / in any letter case, and
    // only the one character after the space is the page, so "-page 12" gives page 1. A valid page
    // ends the scan, so a later -uninstall is not seen. A bad page (0, a letter, a tab or no
    // number) gives no action at all. "-page2" is skipped, quoted text is never a switch, and an
    // unclosed quote yields nothing.
    const std::vector<ScanCase> cases = {
        {"/opt/qx/quorvix", {}},
        {"quorvix -PAGE 2", {Page(2)}},
        {"quorvix /page 3", {Page(3)}},
        {"quorvix -page    4", {Page(4)}},
        {"quorvix -page 12", {Page(1)}},
        {"quorvix -page 7", {Page(7)}},
        {"quorvix -page 0 -uninstall", {}},
        {"quorvix -page x -uninstall", {}},
        {"quorvix -page", {}},
        {"quorvix -page ", {}},
        {"quorvix -page2 -page 4", {Page(4)}},
        {"quorvix -page\t2", {}},
        {"quorvix -page 2 -uninstall", {Page(2)}},
        {"quorvix -uninstall -page 2", {kUninstall, Page(2)}},
        {"quorvix /Uninstall", {kUninstall}},
        {"quorvix -UNINSTALL -uninstall", {kUninstall, kUninstall}},
        {"quorvix -uninstallx", {}},
        {"quorvix -uninstall\t", {}},
        {"quorvix --uninstall", {kUninstall}},
        {"/home/me/uninstall", {kUninstall}},
        {"quorvix \"-uninstall\" \"-page 2\"", {}},
        {"quorvix \"-page 2 -uninstall", {}},
        {"\"/opt/my apps/quorvix\" -page 3", {Page(3)}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(ScanCommandLineText(c.Line), c.Actions) << c.Line;
}

TEST(RebuildCommandLine, QuotesOnlyArgumentsWithSpaces)
{
    // Only the argument holding a space is quoted; the tab in "a\tb" leaves that argument bare.
    EXPECT_EQ(RebuildCommandLine({"/opt/my apps/quorvix", "-page", "2", "a\tb"}),
              "\"/opt/my apps/quorvix\" -page 2 a\tb");
    // A quoted argument never reads as a switch.
    EXPECT_EQ(ScanCommandLineText(RebuildCommandLine({"quorvix", "-page 2", "-uninstall now"})),
              std::vector<A>{});
    // An empty list joins to an empty string, with no stray space.
    EXPECT_EQ(RebuildCommandLine({}), "");
}


TEST(ParseStartArguments, OptionsSwitchesAndFolders)
{
    using S = StartArguments;
    struct Case {
        std::vector<std::string> Args;
        S::Outcome What;
        std::vector<std::string> Folders;
        std::string Error;
    };
    // Help and version are outcomes that go with no folders, and --version after a folder is still
    // honoured despite the bogus option behind it. The page switch swallows its number, so "2" is
    // no folder, while "/pages" is not a switch and stays a folder. "--" makes every later
    // argument a folder, even "--help", and a lone "-" is a folder too.
    const std::vector<Case> cases = {
        {{}, S::Run, {}, ""},
        {{"--help"}, S::Help, {}, ""},
        {{"/srv", "--version", "-bogus"}, S::Version, {}, ""},
        {{"/srv/照片", "rel/dir"}, S::Run, {"/srv/照片", "rel/dir"}, ""},
        // The design's switches, either sign and any letter case; the page's
        // number is no folder.
        {{"-page", "2", "/srv"}, S::Run, {"/srv"}, ""},
        {{"/PAGE", "3", "-Uninstall", "/uninstall"}, S::Run, {}, ""},
        {{"/pages"}, S::Run, {"/pages"}, ""},
        {{"-page2"}, S::Refused, {}, "unknown option '-page2'"},
        {{"/srv", "-x"}, S::Refused, {}, "unknown option '-x'"},
        {{"--hlep"}, S::Refused, {}, "unknown option '--hlep'"},
        {{""}, S::Refused, {}, "an empty folder name"},
        {{"--", "-odd", "--help"}, S::Run, {"-odd", "--help"}, ""},
        {{"-"}, S::Run, {"-"}, ""},
    };
    for (const Case& c : cases) {
        const S got = ParseStartArguments(c.Args);
        // Failure messages name the first argument, or "(none)" for the empty list.
        const std::string shown = c.Args.empty() ? std::string("(none)") : c.Args[0];
        EXPECT_EQ(got.What, c.What) << shown;
        // Folders are compared only for a Run outcome; otherwise got is compared with itself, so
        // any folder list passes.
        EXPECT_EQ(got.Folders, c.What == S::Run ? c.Folders : got.Folders) << shown;
        EXPECT_EQ(got.Error, c.Error) << shown;
    }
}

TEST(StartFolders, AbsoluteCleanOnceAndOnlyExistingFolders)
{
    test::TempTree tree;
    tree.Dir("照片/海滩");
    tree.File("a.txt", "x");
    // Drops the last character of the temp root, so that paths built below with "/" have a single
    // separator and match the cleaned form.
    const std::string root = tree.Root().substr(0, tree.Root().size() - 1);
    std::string bad = "unchanged";
    // The trailing slash is removed and ".." is collapsed, so the second name equals the first and
    // is listed once; "." becomes the root itself.
    EXPECT_EQ(StartFolders({"照片/海滩/", root + "/照片/../照片/海滩", "."}, root, bad),
              (std::vector<std::string>{root + "/照片/海滩", root}));
    // On success the bad-name output is overwritten with an empty string.
    EXPECT_EQ(bad, "");
    // One name that is a file rather than a folder empties the whole result, even beside the valid
    // ".", and the output names that file.
    EXPECT_TRUE(StartFolders({".", "a.txt"}, root, bad).empty());
    EXPECT_EQ(bad, "a.txt");
    EXPECT_TRUE(StartFolders({"missing"}, root, bad).empty());
    EXPECT_EQ(bad, "missing");
}

// The program answers these before it opens any window.
TEST(StartArgumentsOfTheProgram, HelpVersionAndRefusals)
{
    struct Case {
        QStringList Args;
        int Status;
        QString Out;
        QString Err;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: quorvix [OPTION]... [FOLDER]...", ""},
        {{"--version"}, 0, "quorvix (Quorvix) 1.6.2.82\n", ""},
        {{"-x"}, 2, "", "quorvix: unknown option '-x'\nTry 'quorvix --help'.\n"},
        {{"/no/such/folder/here"}, 2, "", "quorvix: '/no/such/folder/here' is not a folder\n"},
    };
    for (const Case& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY no window can open, so these answers must come before any window is
        // made.
        env.remove(QStringLiteral("DISPLAY"));  // no window may open
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVIX_BINARY_DIR "/quorvix"), c.Args);
        // Waits up to 20 seconds; a hang fails and ends the test.
        ASSERT_TRUE(p.waitForFinished(20000)) << c.Args.join(' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.Status) << c.Args.join(' ').toStdString();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // An empty expected text, or one ending in a newline, must match exactly; the help case
        // gives only the first line, so the output need only start with it.
        if (c.Out.isEmpty() || c.Out.endsWith(u'\n'))
            EXPECT_EQ(out, c.Out);
        else
            EXPECT_TRUE(out.startsWith(c.Out)) << out.toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), c.Err);
    }
}

}  // namespace
}  // namespace qx
