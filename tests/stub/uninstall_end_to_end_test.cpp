// A real install into a temporary prefix, uninstalled the way a person
// does it: Quorvix asks, writes out its uninstall program and starts it, and
// answers it; the uninstall program waits for Quorvix to end and removes
// Quorvix's files, leaving the user's file and so the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "app/tform1.h"
#include "platform/format_text.h"
#include "settings/uninstall_host.h"
#include "stub/stub_actions.h"
#include "support/scripted_boxer.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

bool Present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Quorvix as installed under the prefix, its process played by `sleep` (the
// test process itself cannot end), and the uninstall program started so
// that the test can read what it reports.
class InstalledHost final : public UninstallHost {
public:
    std::string Program;
    QProcess Running;
    QProcess Stub;
    std::string StubPath;

    std::string ProgramFile() override { return Program; }
    std::uint32_t ProcessId() override { return static_cast<std::uint32_t>(Running.processId()); }
    bool StartStub(const std::string& path, const std::string& argument) override
    {
        StubPath = path;
        Stub.start(QString::fromStdString(path), {QString::fromStdString(argument)});
        return Stub.waitForStarted();
    }
};

TEST(UninstallEndToEnd, RemovesQuorvixFilesAndKeepsTheUsersFile)
{
    test::TempTree tree;
    const std::string prefix = tree.Root() + "prefix";
    QProcess install;
    install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(QUORVIX_BINARY_DIR),
                                            QStringLiteral("--prefix"), QString::fromStdString(prefix)});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const std::string folder = prefix + "/lib/quorvix/";
    const std::string help = folder + "qx-help.rtf";
    if (!Present(help))  // installed only when the source tree has one
        tree.File("prefix/lib/quorvix/qx-help.rtf", "{\\rtf1 help}");
    const std::vector<std::string> quorvixFiles = {
        folder + "quorvix", folder + "quorvix-find", help,
        prefix + "/share/applications/Pln.Quorvix.desktop",
        prefix + "/share/icons/hicolor/scalable/apps/Pln.Quorvix.svg"};
    const std::vector<std::string> links = {prefix + "/bin/quorvix", prefix + "/bin/quorvix-find"};
    for (const std::string& f : quorvixFiles)
        ASSERT_TRUE(Present(f)) << f;
    for (const std::string& f : links)
        ASSERT_TRUE(Present(f)) << f;
    // Both programs are on the PATH through PREFIX/bin, stripped of their
    // debugging information; the menu entry speaks Chinese too.
    for (const char* name : {"quorvix", "quorvix-find"}) {
        QProcess run;
        run.start(QString::fromStdString(prefix + "/bin/" + name), {QStringLiteral("--version")});
        ASSERT_TRUE(run.waitForFinished(20000));
        EXPECT_EQ(run.readAllStandardOutput().toStdString(), std::string(name) + " (Quorvix) 1.6.2.82\n");
        QProcess sections;
        sections.start(QStringLiteral("readelf"), {QStringLiteral("-S"), QString::fromStdString(folder + name)});
        if (sections.waitForFinished(20000) && sections.exitCode() == 0)
            EXPECT_EQ(sections.readAllStandardOutput().indexOf(".debug_info"), -1) << name;
    }
    {
        QFile entry(QString::fromStdString(prefix + "/share/applications/Pln.Quorvix.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        EXPECT_NE(text.indexOf("\nName[zh_CN]="), -1);
        EXPECT_NE(text.indexOf("\nComment[zh_CN]="), -1);
    }
    const std::string usersFile = tree.File("prefix/lib/quorvix/my notes.txt", "mine");

    // The uninstall program is written to the temporary folder.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(tree.Dir("tmp")));
    InstalledHost host;
    host.Program = folder + "quorvix";
    host.Running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(host.Running.waitForStarted());
    SetUninstallHost(&host);

    test::ScriptedBoxer boxer;
    boxer.Answer(IDYES);
    {
        TForm1 form;
        form.show();
        form.RunUninstaller();
        ASSERT_EQ(boxer.boxes.size(), 1u);
        EXPECT_EQ(host.StubPath, tree.Root() + "tmp/QXuninst");
        // Quorvix answers the uninstall program and closes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 15000));
    }
    // Quorvix's process has not ended yet: nothing is gone but the links
    // in PREFIX/bin, which Quorvix removed itself when it answered.
    QTest::qWait(200);
    for (const std::string& f : quorvixFiles)
        EXPECT_TRUE(Present(f)) << f;
    for (const std::string& f : links)
        EXPECT_FALSE(Present(f)) << f;

    host.Running.kill();
    host.Running.waitForFinished();
    std::string report;
    const bool completed = QTest::qWaitFor(
        [&] {
            report += host.Stub.readAllStandardOutput().toStdString();
            return report.find(stub::kCompleted) != std::string::npos;
        },
        20000);
    host.Stub.kill();
    host.Stub.waitForFinished();
    SetUninstallHost(nullptr);
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    ASSERT_TRUE(completed) << report;
    for (const std::string& f : quorvixFiles)
        EXPECT_FALSE(Present(f)) << f;
    EXPECT_TRUE(Present(usersFile));
    EXPECT_NE(report.find(stub::kLogLineStart + FormatText(stub::kFmtFolderKept, folder.c_str())), std::string::npos)
        << report;
    // The uninstall program removed its own file too.
    EXPECT_FALSE(Present(host.StubPath));
}

}  // namespace
}  // namespace qx
