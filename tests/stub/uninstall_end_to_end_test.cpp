// A real install into a temporary prefix, uninstalled the way a person does
// it: Quorvix asks, writes out its uninstall program and starts it, and
// answers it; the uninstall program waits for Quorvix to end and removes
// what the install put in place, leaving a changed file and the user's file.
//
// Quorvix is played by this test program itself, run as a second process
// from the prefix (a hard link in the place of the installed program), so
// that to the uninstall program it is the installed Quorvix in every way
// it checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/tform1.h"
#include "platform/format_text.h"
#include "stub/stub_actions.h"
#include "support/scripted_boxer.h"
#include "support/temp_tree.h"
#include "support_gui/installed_tree.h"

namespace qx {
namespace {

bool Present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Every entry below `root`, relative, links not followed.
std::set<std::string> Entries(const std::string& root)
{
    std::set<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        found.insert(std::filesystem::relative(e.path(), root).string());
    return found;
}

// Ends this user's processes whose program file lay at `path`.
void EndProgramsRunFrom(const std::string& path)
{
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::error_code ec;
        const std::string exe = std::filesystem::read_symlink(e.path() / "exe", ec).string();
        if (!ec && exe.rfind(path, 0) == 0)
            ::kill(std::stoi(e.path().filename().string()), SIGTERM);
    }
}

// Quorvix's part, run in the second process only.
TEST(UninstallEndToEnd, DISABLED_QuorvixAsInstalled)
{
    if (qgetenv("QUORVIX_END_TO_END").isEmpty())
        GTEST_SKIP() << "run by RemovesWhatWasInstalledAndKeepsChangedAndUsersFiles";
    test::ScriptedBoxer boxer;
    boxer.Answer(IDYES);
    TForm1 form;
    form.show();
    form.RunUninstaller();
    ASSERT_EQ(boxer.boxes.size(), 1u);
    // The uninstall program answers, takes its orders, and the window closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 30000));
}

TEST(UninstallEndToEnd, RemovesWhatWasInstalledAndKeepsChangedAndUsersFiles)
{
    // The prefix lies in the build folder, on the file system of this test
    // program, so that the program can be linked into it.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QUORVIX_BINARY_DIR);
    test::TempTree tree;
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    const std::string prefix = tree.Dir("prefix");
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(QUORVIX_BINARY_DIR),
                                            QStringLiteral("--prefix"), QString::fromStdString(prefix)});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const std::string folder = prefix + "lib/quorvix/";
    const std::string manifest = folder + kManifestName;
    ASSERT_TRUE(Present(manifest));
    for (const char* f : {"quorvix", "quorvix-find"})
        ASSERT_TRUE(Present(folder + f)) << f;
    for (const char* f : {"bin/quorvix", "bin/quorvix-find"})  // links on the PATH
        ASSERT_TRUE(Present(prefix + f)) << f;
    const std::string entry = prefix + "share/applications/Pln.Quorvix.desktop";
    ASSERT_TRUE(Present(entry));

    // This test program in the place of the installed Quorvix, and the
    // manifest's line for it to match.
    const std::string program = folder + "quorvix";
    ASSERT_EQ(::unlink(program.c_str()), 0);
    if (::link(stub::OwnFile().c_str(), program.c_str()) != 0)
        GTEST_SKIP() << "cannot link the test program into the prefix";
    std::string text = test::FileBytes(manifest);
    const std::size_t at = text.find(" lib/quorvix/quorvix\n");
    ASSERT_NE(at, std::string::npos);
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    text.replace(lineStart, at + 21 - lineStart, test::ManifestFileLine(prefix, "lib/quorvix/quorvix"));
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << text;

    // After the install: quorvix-find changed, the desktop entry replaced by
    // a link to a file of the user's, a file of the user's in the folder.
    std::ofstream(folder + "quorvix-find", std::ios::binary | std::ios::app) << "patched";
    const std::string precious = tree.File("elsewhere/precious.txt", "keep");
    ASSERT_EQ(::unlink(entry.c_str()), 0);
    ASSERT_EQ(::symlink(precious.c_str(), entry.c_str()), 0);
    tree.File("prefix/lib/quorvix/my notes.txt", "mine");

    QProcess quorvix;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVIX_END_TO_END"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(tree.Dir("tmp")));
    env.insert(QStringLiteral("QUORVIX_REGISTRY_DIR"), QString::fromStdString(tree.Dir("registry")));
    quorvix.setProcessEnvironment(env);
    // The uninstall program reports on the output it inherits.
    const std::string report = tree.Root() + "report.txt";
    quorvix.setStandardOutputFile(QString::fromStdString(report));
    quorvix.start(QString::fromStdString(program),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=UninstallEndToEnd.DISABLED_QuorvixAsInstalled")});
    ASSERT_TRUE(quorvix.waitForFinished(60000));
    EXPECT_EQ(quorvix.exitCode(), 0) << test::FileBytes(report);

    const bool completed = QTest::qWaitFor(
        [&] { return test::FileBytes(report).find(stub::kCompleted) != std::string::npos; }, 30000);
    ASSERT_TRUE(completed) << test::FileBytes(report);
    QTest::qWait(200);  // the program's own file goes right after the report

    EXPECT_EQ(Entries(prefix), (std::set<std::string>{"lib", "lib/quorvix", "lib/quorvix/my notes.txt",
                                                      "lib/quorvix/quorvix-find"}))
        << test::FileBytes(report);
    EXPECT_EQ(test::FileBytes(precious), "keep");
    const std::string log = test::FileBytes(report);
    EXPECT_NE(log.find(FormatText(stub::kFmtChangedKept, (folder + "quorvix-find").c_str())), std::string::npos)
        << log;
    EXPECT_NE(log.find(FormatText(stub::kFmtFolderKept, folder.c_str())), std::string::npos) << log;
    // The uninstall program removed its own file too; its window, which
    // waits for "Close", is closed here.
    for (const std::string& e : Entries(tree.Root() + "tmp"))
        EXPECT_EQ(e.find("QXuninst"), std::string::npos) << e;
    EndProgramsRunFrom(tree.Root() + "tmp/QXuninst");
}

}  // namespace
}  // namespace qx
