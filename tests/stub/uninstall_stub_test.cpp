// The uninstall window against a stand-in for Quorvix: it refuses to act
// for anyone but Quorvix, waits for Quorvix to end, and then touches only
// what the records name: regular files and empty folders, never through a
// link.
#include "stub/uninstall_stub.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>

#include "fake_program.h"
#include "platform/format_text.h"
#include "stub/stub_actions.h"
#include "support/disk_files.h"
#include "support/temp_tree.h"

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

std::string FileError(const std::string& path, int code)
{
    return kLogLineStart + FormatText(kFmtCouldNotRemove, path.c_str(), code);
}

std::string FolderKept(const std::string& path)
{
    return kLogLineStart + FormatText(kFmtFolderKept, path.c_str());
}

bool Present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

TEST(UninstallStub, RefusesWithoutTheRightProgram)
{
    test::TempTree tree;
    const std::string file = tree.File("quorvix", "p");
    struct Case {
        const char* Name;
        bool Listening;
        std::uint32_t Handshake;
    };
    for (const Case& c : {Case{"no link number", false, 0}, Case{"wrong handshake value", true, 0x12345678}}) {
        test::FakeProgram fake;
        fake.HandshakeValue = c.Handshake;
        fake.Records = {{LinkDeleteFile, Path0(file)}};
        if (c.Listening)
            fake.Run();
        UninstallStub stub(c.Listening ? fake.Number() : 0, "");
        EXPECT_EQ(stub.CurrentState(), UninstallStub::State::Refused) << c.Name;
        EXPECT_EQ(stub.MainText(), kRefusing) << c.Name;
        ASSERT_TRUE(stub.Label2 && stub.CloseButton) << c.Name;
        EXPECT_EQ(stub.Label2->text().toStdString(), kProductWebAddress);
        EXPECT_EQ(stub.CloseButton->geometry(), QRect(395 - 91, 146 - 61, 75, 22));
        QTest::qWait(100);
        EXPECT_FALSE(fake.AllTaken) << c.Name;
        EXPECT_TRUE(Present(file)) << c.Name;
    }
    // A number nobody listens under.
    UninstallStub stub(ParseLinkNumber("4000000000"), "");
    EXPECT_EQ(stub.CurrentState(), UninstallStub::State::Refused);
    EXPECT_EQ(stub.windowTitle().toStdString(), kDefaultTitle);
}

TEST(UninstallStub, WaitsForTheProgramThenTouchesOnlyWhatIsSafe)
{
    test::TempTree tree;
    const std::string program = tree.File("app/quorvix", "p");
    const std::string target = tree.File("elsewhere/precious.txt", "keep");
    const std::string link = tree.Root() + "app/link";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string keptFolder = tree.Dir("app");
    const std::string emptyFolder = tree.Dir("empty");
    const std::string folderLink = tree.Root() + "folderlink/";
    ASSERT_EQ(::symlink(emptyFolder.c_str(), (tree.Root() + "folderlink").c_str()), 0);
    const std::string missing = tree.Root() + "app/missing";
    const std::string aFolder = tree.Dir("app/sub");

    QProcess program_process;  // stands in for the running program
    program_process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(program_process.waitForStarted());

    test::FakeProgram fake;
    fake.Records = {
        {LinkWaitProcess, Pid4(static_cast<std::uint32_t>(program_process.processId()))},
        {LinkDeleteFile, Path0(program)},
        {LinkDeleteFile, Path0(link)},
        {LinkDeleteFile, Path0(missing)},
        {LinkDeleteFile, Path0(aFolder)},
        {99, "ignored"},
        {LinkRemoveFolder, Path0(keptFolder)},
        {LinkRemoveFolder, Path0(folderLink)},
        {LinkRemoveFolder, Path0(emptyFolder)},
    };
    fake.Run();
    UninstallStub stub(fake.Number(), "");
    EXPECT_EQ(stub.windowTitle(), QStringLiteral("Uninstalling Quorvix"));
    EXPECT_EQ(stub.MainText(), "Quorvix"s + kBeingRemoved);
    EXPECT_EQ(stub.Label2->text().toStdString(), kClosingFiles);

    // Nothing goes while the program runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.AllTaken.load(); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(Present(program));
    EXPECT_NE(stub.CurrentState(), UninstallStub::State::Completed);

    program_process.kill();
    program_process.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stub.CurrentState() == UninstallStub::State::Completed; }, 10000));

    EXPECT_FALSE(Present(program));
    EXPECT_TRUE(Present(link));
    EXPECT_EQ(test::Content(target), "keep");
    EXPECT_TRUE(Present(aFolder));
    EXPECT_TRUE(Present(keptFolder));
    EXPECT_TRUE(Present(tree.Root() + "folderlink"));
    EXPECT_FALSE(Present(emptyFolder));
    EXPECT_EQ(stub.MainText(), kCompleted + "\r\n"s + FileError(link, 5) + FileError(missing, 2) +
                                   FileError(aFolder, 5) + FolderKept(keptFolder) + FolderKept(folderLink));
    EXPECT_EQ(stub.RecordCount(), 9);
    EXPECT_EQ(stub.Progress->value(), 9);
    EXPECT_EQ(stub.Progress->maximum(), 9);

    // The window grew until the log fits above the centred "Close".
    EXPECT_EQ(stub.Label2, nullptr);
    ASSERT_TRUE(stub.CloseButton);
    EXPECT_GT(stub.height(), UninstallStub::kHeight);
    EXPECT_EQ(stub.Label1->y() + stub.Label1->height() + 62, stub.height());
    EXPECT_EQ(stub.CloseButton->geometry(), QRect((395 - 75) / 2, stub.height() - 54, 75, 22));
    EXPECT_EQ(stub.Progress->y(), stub.height() - 24);
}

TEST(UninstallStub, CleanRunShowsTheSentenceAndOneLineBreak)
{
    test::TempTree tree;
    const std::string folder = tree.Dir("app");
    const std::string program = tree.File("app/quorvix", "p");
    test::FakeProgram fake;
    // A process that has already gone is not waited for.
    fake.Records = {{LinkWaitProcess, Pid4(0x7FFFFFF0)}, {LinkDeleteFile, Path0(program)},
                    {LinkRemoveFolder, Path0(folder)}};
    fake.Run();
    UninstallStub stub(fake.Number(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stub.CurrentState() == UninstallStub::State::Completed; }, 10000));
    EXPECT_EQ(stub.MainText(), "Uninstallation has been completed.\r\n");
    EXPECT_FALSE(Present(folder));
    EXPECT_EQ(stub.height(), UninstallStub::kHeight);
}

TEST(ParseLinkNumber, DecimalDigitsOnly)
{
    EXPECT_EQ(ParseLinkNumber("123"), 123u);
    EXPECT_EQ(ParseLinkNumber("4294967295"), 4294967295u);
    for (const char* bad : {"", "12a", "-5", " 7", "4294967296", "0x10"})
        EXPECT_EQ(ParseLinkNumber(bad), 0u) << bad;
    EXPECT_EQ(ParseLinkNumber(nullptr), 0u);
}

}  // namespace
}  // namespace qx::stub
