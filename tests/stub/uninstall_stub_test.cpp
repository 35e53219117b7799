// The uninstall window against a stand-in for Quorvix: it refuses to act
// without its program and an install manifest, waits for Quorvix to end,
// and then removes only what the manifest lists: unchanged files, links in
// their place as links, empty folders the install made; never through a
// link.
#include "stub/uninstall_stub.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>

#include "fake_program.h"
#include "platform/errno_map.h"
#include "platform/format_text.h"
#include "stub/stub_actions.h"
#include "support/disk_files.h"
#include "support/temp_tree.h"
#include "support_gui/installed_tree.h"

namespace qx::stub {
namespace {

using namespace std::string_literals;

std::string Path0(const std::string& path)
{
    return path + '\0';
}

std::string Pid4(std::uint32_t pid)
{
    return std::string(reinterpret_cast<const char*>(&pid), 4);  // little-endian host
}

// The line the window logs when removing `path` fails, with `code` the mapped error number, as
// ErrnoToCode gives it.
std::string FileError(const std::string& path, int code)
{
    return kLogLineStart + FormatText(kFmtCouldNotRemove, path.c_str(), code);
}

// A log line for the formats that take only a path: not installed, changed and kept, folder kept.
// The window's MainText puts these after its completion sentence.
std::string Logged(const char* format, const std::string& path)
{
    return kLogLineStart + FormatText(format, path.c_str());
}

// lstat looks at a symbolic link itself, so a link whose target is gone still counts as present.
bool Present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A prefix with Quorvix installed: the program, its help file and a
// desktop entry, listed in the manifest with the folders the install made.
struct Installed {
    // The members are set in the order they are declared, with Prefix first. Manifest and Copy are
    // set in the body, after all four files exist on disk.
    explicit Installed(test::TempTree& tree)
        : Prefix(tree.Dir("prefix")),
          Program(tree.File("prefix/lib/quorvix/quorvix", "program")),
          Help(tree.File("prefix/lib/quorvix/qx-help.rtf", "{\\rtf1 help}")),
          Find(tree.File("prefix/lib/quorvix/quorvix-find", "find")),
          Entry(tree.File("prefix/share/applications/Pln.Quorvix.desktop", "[Desktop Entry]"))
    {
        // The first list gives the installed files and the second the folders the install made,
        // both relative to the prefix.
        Manifest = test::WriteManifest(Prefix,
                                       {"lib/quorvix/quorvix", "lib/quorvix/qx-help.rtf", "lib/quorvix/quorvix-find",
                                        "share/applications/Pln.Quorvix.desktop"},
                                       {"lib", "lib/quorvix", "share", "share/applications"});
        // This is given the program's path, so it can only run once the manifest is written.
        Copy = FindInstallManifest(Program);
    }
    // The records Quorvix sends for this install.
    std::vector<test::FakeProgram::Record> Records(std::uint32_t pid) const
    {
        // The wait record comes first, so every removal is queued after the wait.
        std::vector<test::FakeProgram::Record> records{{LinkWaitProcess, Pid4(pid)}};
        // The manifest is the last file listed.
        for (const std::string& f : {Program, Help, Find, Entry, Manifest})
            records.push_back({LinkDeleteFile, Path0(f)});
        // Folders are listed deepest first, since a folder can go only once it is empty; each path
        // ends in a slash.
        for (const char* f : {"share/applications/", "lib/quorvix/", "share/", "lib/"})
            records.push_back({LinkRemoveFolder, Path0(Prefix + f)});
        return records;
    }

    std::string Prefix, Program, Help, Find, Entry, Manifest;
    // Empty when no manifest was found; every test asserts it is set before using it.
    std::optional<InstalledCopy> Copy;
};

// Each case takes away one of three things: the link end, the manifest, or a matching handshake
// value. In every case the window must refuse and leave the program in place.
TEST(UninstallStub, RefusesWithoutTheRightProgram)
{
    test::TempTree tree;
    Installed installed(tree);
    ASSERT_TRUE(installed.Copy);
    struct Case {
        const char* Name;
        bool Link;
        bool Manifest;
        std::uint32_t Handshake;
    };
    for (const Case& c : {Case{"no link", false, true, kUninstHandshakeValue},
                          Case{"no install manifest", true, false, kUninstHandshakeValue},
                          Case{"wrong handshake value", true, true, 0x12345678}}) {
        // A new FakeProgram per case, so each window has its own link.
        test::FakeProgram fake;
        fake.HandshakeValue = c.Handshake;
        fake.Records = installed.Records(0);
        fake.Run();
        // A null link end and an empty optional stand for the missing link and the missing
        // manifest.
        UninstallStub stub(c.Link ? fake.StubEnd() : nullptr, c.Manifest ? installed.Copy : std::nullopt, "");
        EXPECT_EQ(stub.CurrentState(), UninstallStub::State::Refused) << c.Name;
        EXPECT_EQ(stub.MainText(), kRefusing) << c.Name;
        ASSERT_TRUE(stub.Label2 && stub.CloseButton) << c.Name;
        EXPECT_EQ(stub.Label2->text().toStdString(), kProductWebAddress);
        // The Close button sits at (304, 85), 75 by 22.
        EXPECT_EQ(stub.CloseButton->geometry(), QRect(395 - 91, 146 - 61, 75, 22));
        QTest::qWait(100);
        // After 100 ms the fake has still not sent all its records, because a refusing window does
        // not take them.
        EXPECT_FALSE(fake.AllSent) << c.Name;
        EXPECT_TRUE(Present(installed.Program)) << c.Name;
        // Only the no-link case checks the title, which stays the default.
        if (!c.Link) {
            EXPECT_EQ(stub.windowTitle().toStdString(), kDefaultTitle);
        }
    }
}

TEST(UninstallStub, WaitsForTheProgramThenRemovesWhatWasInstalledAndNothingElse)
{
    test::TempTree tree;
    Installed installed(tree);
    ASSERT_TRUE(installed.Copy);
    // After the install: quorvix-find changed, the help file replaced by a
    // link to a file of the user's, a file of the user's in the folder.
    tree.File("prefix/lib/quorvix/quorvix-find", "changed");
    const std::string precious = tree.File("elsewhere/precious.txt", "keep");
    ASSERT_EQ(::unlink(installed.Help.c_str()), 0);
    ASSERT_EQ(::symlink(precious.c_str(), installed.Help.c_str()), 0);
    const std::string notes = tree.File("prefix/lib/quorvix/notes.txt", "mine");

    // A live process whose ID goes into the wait record.
    QProcess program;  // stands in for the running Quorvix
    program.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(program.waitForStarted());

    test::FakeProgram fake;
    fake.Records = installed.Records(static_cast<std::uint32_t>(program.processId()));
    // Records naming what the install did not put in place.
    const std::string sneaky = installed.Prefix + "lib/quorvix/../../elsewhere/precious.txt";
    // These are inserted right after the wait record, before the installed files. The sneaky path
    // uses ".." to reach the user's file from inside the prefix, and record type 99 is one the
    // window does not know. The expected log shows a "not installed" line for each of the three
    // paths and nothing for 99.
    fake.Records.insert(fake.Records.begin() + 1, {{LinkDeleteFile, Path0(precious)},
                                                    {LinkDeleteFile, Path0(sneaky)},
                                                    {LinkRemoveFolder, Path0(tree.Root() + "elsewhere/")},
                                                    {99, "ignored"}});
    fake.Run();
    UninstallStub stub(fake.StubEnd(), installed.Copy, "");
    EXPECT_EQ(stub.windowTitle(), QStringLiteral("Uninstalling Quorvix"));
    EXPECT_EQ(stub.MainText(), "Quorvix"s + kBeingRemoved);
    EXPECT_EQ(stub.Label2->text().toStdString(), kClosingFiles);

    // Nothing goes while the program runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.AllSent.load(); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(Present(installed.Program));
    EXPECT_NE(stub.CurrentState(), UninstallStub::State::Completed);

    // Ending the sleeping process ends the wait, and the removals follow.
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stub.CurrentState() == UninstallStub::State::Completed; }, 10000));

    EXPECT_EQ(test::Content(precious), "keep");
    // The help file had become a link to the user's file; the link is gone, and the file it
    // pointed to keeps "keep".
    EXPECT_FALSE(Present(installed.Help));  // the link went, as a link
    EXPECT_EQ(test::Content(installed.Find), "changed");
    EXPECT_EQ(test::Content(notes), "mine");
    for (const std::string& gone : {installed.Program, installed.Entry, installed.Manifest,
                                    installed.Prefix + "share"})
        EXPECT_FALSE(Present(gone)) << gone;
    // The log lines follow record order. Three not-installed paths come first, then the changed
    // quorvix-find, then lib/quorvix/ and lib/, which still hold files and are kept.
    // share/applications/ and share/ emptied and went, so they add no line.
    EXPECT_EQ(stub.MainText(), kCompleted + "\r\n"s + Logged(kFmtNotInstalled, precious) +
                                   Logged(kFmtNotInstalled, sneaky) +
                                   Logged(kFmtNotInstalled, tree.Root() + "elsewhere/") +
                                   Logged(kFmtChangedKept, installed.Find) +
                                   Logged(kFmtFolderKept, installed.Prefix + "lib/quorvix/") +
                                   Logged(kFmtFolderKept, installed.Prefix + "lib/"));
    // 14 records: 1 wait, 4 inserted, 5 files and 4 folders.
    EXPECT_EQ(stub.RecordCount(), 14);
    EXPECT_EQ(stub.Progress->value(), 14);
    EXPECT_EQ(stub.Progress->maximum(), 14);

    // The window grew until the log fits above the centred "Close".
    EXPECT_EQ(stub.Label2, nullptr);
    ASSERT_TRUE(stub.CloseButton);
    EXPECT_GT(stub.height(), UninstallStub::kHeight);
    // The window's height is the log label's bottom edge plus 62.
    EXPECT_EQ(stub.Label1->y() + stub.Label1->height() + 62, stub.height());
    // The button's x is (395 - 75) / 2 = 160, and its top is 54 above the window's bottom edge.
    EXPECT_EQ(stub.CloseButton->geometry(), QRect((395 - 75) / 2, stub.height() - 54, 75, 22));
    EXPECT_EQ(stub.Progress->y(), stub.height() - 24);
}

// share/applications is swapped for a link to a folder that holds a file of the same name.
// Removing the entry must fail with ENOTDIR's code rather than delete that file, and the linked
// folder is logged as kept. The program, whose folders are real, is still removed.
TEST(UninstallStub, FoldersAboveAnInstalledFileAreNeverFollowed)
{
    test::TempTree tree;
    Installed installed(tree);
    ASSERT_TRUE(installed.Copy);
    // share/applications swapped for a link to a folder holding a file of
    // the same name.
    const std::string other = tree.Dir("other");
    const std::string decoy = tree.File("other/Pln.Quorvix.desktop", "[Desktop Entry]");
    ASSERT_EQ(::rename((installed.Prefix + "share/applications").c_str(), (tree.Root() + "moved").c_str()), 0);
    ASSERT_EQ(::symlink(other.c_str(), (installed.Prefix + "share/applications").c_str()), 0);
    // InstalledTree is used directly, with no window and no records.
    InstalledTree removal(*installed.Copy);
    EXPECT_EQ(removal.DeleteFile(installed.Entry), FileError(installed.Entry, static_cast<int>(ErrnoToCode(ENOTDIR))));
    EXPECT_EQ(removal.RemoveFolder(installed.Prefix + "share/applications/"),
              Logged(kFmtFolderKept, installed.Prefix + "share/applications/"));
    EXPECT_EQ(test::Content(decoy), "[Desktop Entry]");
    EXPECT_TRUE(Present(other));
    // An empty string means the file was removed with nothing to log.
    EXPECT_EQ(removal.DeleteFile(installed.Program), "");
    EXPECT_FALSE(Present(installed.Program));
}

// The links list is set on a copy, so `installed.Copy` stays as written. bin/quorvix is a real
// relative link and goes. bin/quorvix-find is a plain file where the manifest lists a link, so it
// is kept as changed.
TEST(UninstallStub, LinksTheInstallMadeGoAsLinks)
{
    test::TempTree tree;
    Installed installed(tree);
    ASSERT_TRUE(installed.Copy);
    InstalledCopy copy = *installed.Copy;
    copy.Manifest.Links = {"bin/quorvix", "bin/quorvix-find"};
    tree.Dir("prefix/bin");
    ASSERT_EQ(::symlink("../lib/quorvix/quorvix", (installed.Prefix + "bin/quorvix").c_str()), 0);
    const std::string replaced = tree.File("prefix/bin/quorvix-find", "a script of the user's");
    InstalledTree removal(copy);
    EXPECT_EQ(removal.DeleteFile(installed.Prefix + "bin/quorvix"), "");
    EXPECT_FALSE(Present(installed.Prefix + "bin/quorvix"));
    EXPECT_TRUE(Present(installed.Program));  // what it pointed to is untouched
    EXPECT_EQ(removal.DeleteFile(replaced), Logged(kFmtChangedKept, replaced));
    EXPECT_EQ(test::Content(replaced), "a script of the user's");
}

// A run with nothing to report: the text is only the completion sentence and one CRLF, and the
// window keeps its first height.
TEST(UninstallStub, CleanRunShowsTheSentenceAndOneLineBreak)
{
    test::TempTree tree;
    const std::string prefix = tree.Dir("prefix");
    const std::string program = tree.File("prefix/lib/quorvix/quorvix", "p");
    const std::string manifest = test::WriteManifest(prefix, {"lib/quorvix/quorvix"}, {"lib", "lib/quorvix"});
    test::FakeProgram fake;
    // A process that has already gone is not waited for.
    fake.Records = {{LinkWaitProcess, Pid4(0x7FFFFFF0)}, {LinkDeleteFile, Path0(program)},
                    {LinkDeleteFile, Path0(manifest)}, {LinkRemoveFolder, Path0(prefix + "lib/quorvix/")},
                    {LinkRemoveFolder, Path0(prefix + "lib/")}};
    fake.Run();
    UninstallStub stub(fake.StubEnd(), FindInstallManifest(program), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stub.CurrentState() == UninstallStub::State::Completed; }, 10000));
    EXPECT_EQ(stub.MainText(), "Uninstallation has been completed.\r\n");
    EXPECT_FALSE(Present(prefix + "lib"));
    // The prefix itself is not in the folder list, so it stays.
    EXPECT_TRUE(Present(prefix));
    EXPECT_EQ(stub.height(), UninstallStub::kHeight);
}

// Only plain decimal from 3 up to 2147483647 is accepted. It rejects the standard descriptors 0 to
// 2, trailing junk, signs, a leading space, hex, the empty string, null, and 2147483648, which is
// one past the largest int.
TEST(ParseLinkDescriptor, DecimalDigitsAboveTheStandardDescriptors)
{
    EXPECT_EQ(ParseLinkDescriptor("3"), 3);
    EXPECT_EQ(ParseLinkDescriptor("2147483647"), 2147483647);
    for (const char* bad : {"", "0", "1", "2", "12a", "-5", " 7", "2147483648", "0x10"})
        EXPECT_FALSE(ParseLinkDescriptor(bad)) << bad;
    EXPECT_FALSE(ParseLinkDescriptor(nullptr));
}

}  // namespace
}  // namespace qx::stub
