// The window's side of the start-up switches and of the uninstall
// procedure: which page opens, the questions, and what happens when the
// uninstall program cannot be started.
#include <QGuiApplication>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "form_fixture.h"
#include "platform/format_text.h"
#include "uninstall/install_record.h"
#include "settings/registry.h"
#include "settings/settings_keys.h"
#include "uninstall/uninstall_host.h"
#include "uninstall/uninstall_texts.h"
#include "support/disk_files.h"
#include "support/recording_desktop_services.h"
#include "support_gui/installed_tree.h"
#include "support_gui/temp_registry.h"
#include "uninstall/link_socket.h"

namespace qx::test {
namespace {

// lstat does not follow links, so a dangling symlink still counts as present.
bool Present(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Lists the names in a folder in directory_iterator order, which is unspecified.
// directory_iterator throws if the folder is missing.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

// A program file in a test folder, and the uninstall programs it is asked
// to start: refused (none starts), or started as a stand-in that the test
// plays through its end of the link.
class TestHost final : public UninstallHost {
public:
    // The host registers itself for the whole program on construction and unregisters on
    // destruction, so it must outlive any uninstall the window runs.
    TestHost() { SetUninstallHost(this); }
    ~TestHost() override { SetUninstallHost(nullptr); }
    std::string Program;
    bool Starts = false;
    std::vector<std::string> started;
    std::unique_ptr<LinkChannel> stub;  // the started stand-in's end of the link
    std::string ProgramFile() override { return Program; }
    // This fixed id is the one expected in the LinkWaitProcess record.
    std::uint32_t ProcessId() override { return 4242; }
    // Every requested path is recorded, including refused ones. On success the descriptor is
    // duplicated, so the test owns its end of the link whatever the caller does with linkFd.
    bool StartStub(const std::string& path, int linkFd) override
    {
        started.push_back(path);
        if (!Starts)
            return false;
        stub = std::make_unique<LinkChannel>(::dup(linkFd));
        return true;
    }
};

class UninstallWindowTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The three variables are saved before they are overwritten, so TearDown can restore them.
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"})
            saved_.push_back({name, qgetenv(name)});
        // The stub is tried in these folders in the order tmp, run, cache, and each one points
        // into the test tree.
        qputenv("TMPDIR", QByteArray::fromStdString(tree.Dir("tmp")));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(tree.Dir("run")));
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(tree.Dir("cache")));
        prefix = tree.Dir("prefix");
        host.Program = tree.File("prefix/lib/quorvix/quorvix", "p");
        tree.File("prefix/lib/quorvix/qx-help.rtf", "help");
        // The manifest lists both files and the lib/quorvix folder. The uninstall tests expect
        // exactly these entries to be sent to the stub.
        manifest = WriteManifest(prefix, {"lib/quorvix/quorvix", "lib/quorvix/qx-help.rtf"}, {"lib/quorvix"});
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
        // The window acts as if settings had already been saved, and CreateSettings makes the key
        // exist to match.
        form.CheckBoxSaveReg->setChecked(true);
        form.ButtonDelReg->setEnabled(true);
        CreateSettings();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            // A null value means the variable was unset before, so it is removed instead of set to
            // an empty string.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        FormTest::TearDown();
    }
    static void CreateSettings()
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kSettingsKeyPath, true));
        // Writing a value keeps the key present, since a hive left without any value is not stored
        // as a file.
        reg.WriteString("Folders", "");
    }
    static bool SettingsExist()
    {
        TRegistry reg;
        return reg.KeyExists(kSettingsKeyPath);
    }
    // Whether the settings are as they were: in the hive and in the window.
    bool NothingDeleted() const
    {
        return SettingsExist() && form.CheckBoxSaveReg->isChecked() && form.ButtonDelReg->isEnabled();
    }
    // The stand-in stub sends a message and waits for the window's answer.
    std::optional<LinkMessage> StubSends(std::uint32_t msg)
    {
        // A Sent-mode message expects a reply. The event loop is polled for up to 5000 ms until a
        // reply arrives or the link ends.
        LinkMessage m;
        m.Msg = msg;
        m.Mode = LinkMode::Sent;
        if (!host.stub->Write(m))
            return std::nullopt;
        std::optional<LinkMessage> reply;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            bool ended = false;
            reply = host.stub->ReadAvailable(ended);
            return reply.has_value() || ended;
        }, 5000));
        return reply;
    }

    TempRegistry hives;
    TestHost host;
    RecordingShell shell;
    std::string prefix;
    std::string manifest;
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(UninstallWindowTest, CommandLineSelectsThePageAndAsksFirst)
{
    struct Case {
        const char* Line;
        QWidget* Page;
        std::size_t Questions;
    };
    // Both "-" and "/" switches are accepted, and the switch name matches in any case. An
    // uninstall question appears only when -uninstall comes before -page; after it, no question is
    // shown.
    const std::vector<Case> cases = {
        {"quorvix -PAGE 2", form.TabSheetOptions, 0},
        {"quorvix /page 4", form.TabSheetAbout, 0},
        {"quorvix -page 3", form.TabSheetHelp, 0},
        {"quorvix -page 7", form.TabSheetQuorvix, 0},
        {"quorvix -page 2 -uninstall", form.TabSheetOptions, 0},
        {"quorvix -uninstall -page 2", form.TabSheetOptions, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from page 0 with no recorded boxes.
        form.PageControl1->setCurrentIndex(0);
        boxer.boxes.clear();
        form.ScanCommandLine(c.Line);
        EXPECT_EQ(form.PageControl1->currentWidget(), c.Page) << c.Line;
        EXPECT_EQ(boxer.boxes.size(), c.Questions) << c.Line;
    }
    // Opening on the help page loaded its text.
    EXPECT_GT(form.REHelp->LineCount(), 0);
    // The question, answered No: the program starts normally.
    ASSERT_FALSE(boxer.boxes.empty());
    // The boxer has no answer queued, so the question counts as answered No.
    EXPECT_EQ(boxer.boxes[0].Text.toStdString(), kMsgUninstallQuestion);
    EXPECT_EQ(boxer.boxes[0].Flags, MB_ICONQUESTION | MB_YESNO);
    // After a No, the display name is unchanged and no stub is started.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorvix"));
    EXPECT_TRUE(host.started.empty());
}

TEST_F(UninstallWindowTest, AProgramWithoutItsInstallManifestRemovesNothing)
{
    // A build tree, or a copy a package manager put in place.
    ::unlink(manifest.c_str());
    // With the manifest gone, the Yes answer leads to a warning that names the program file.
    boxer.Answer(IDYES);
    form.RunUninstaller();
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(),
              FormatText(kFmtNotInstalledByInstallStep, host.Program.c_str()));
    EXPECT_EQ(boxer.boxes[1].Caption, QStringLiteral("Warning"));
    EXPECT_TRUE(host.started.empty());
    EXPECT_TRUE(NothingDeleted());
    // No stub file was written to the temporary folder.
    EXPECT_TRUE(Entries(tree.Root() + "tmp").empty());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorvix"));
}

TEST_F(UninstallWindowTest, AStubThatStartsNowhereDeletesNothing)
{
    // A file of that name planted beforehand is never the one started.
    tree.File("tmp/QXuninst", "#!/bin/sh\ntouch planted-ran\n");
    // The second Yes answers the offer to open the install folder, which is recorded in
    // shell.folders.
    boxer.Answer(IDYES);  // uninstall
    boxer.Answer(IDYES);  // open the folder
    form.RunUninstaller();

    // Every folder it may run from was tried with a file this run wrote,
    // and each file went again.
    ASSERT_EQ(host.started, (std::vector<std::string>{tree.Root() + "tmp/QXuninstx", tree.Root() + "run/QXuninst",
                                                      tree.Root() + "cache/QXuninst"}));
    // Each refused stub file is deleted again after its start fails.
    for (const std::string& f : host.started)
        EXPECT_FALSE(Present(f)) << f;
    // The planted file is never run and never changed.
    EXPECT_EQ(Content(tree.Root() + "tmp/QXuninst"), "#!/bin/sh\ntouch planted-ran\n");
    ASSERT_EQ(boxer.boxes.size(), 2u);
    // The failure box names the manifest.
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(), FormatText(kFmtUninstallerNotStarted, manifest.c_str()));
    EXPECT_EQ(shell.folders, std::vector<std::string>{prefix + "lib/quorvix/"});
    EXPECT_TRUE(NothingDeleted());
}

TEST_F(UninstallWindowTest, TheSettingsGoOnlyOnceTheStubHasAnswered)
{
    struct Case {
        const char* Name;
        bool Handshake;
        const char* Message;  // the box after the link ended; null: none
    };
    for (const Case& c : {Case{"ends before its handshake", false, kFmtUninstallerNotStarted},
                          Case{"ends after its handshake", true, kFmtUninstallerNotRun}}) {
        host.Starts = true;
        host.started.clear();
        boxer.boxes.clear();
        form.CheckBoxSaveReg->setChecked(true);
        form.ButtonDelReg->setEnabled(true);
        CreateSettings();
        boxer.Answer(IDYES);
        form.RunUninstaller();
        ASSERT_EQ(host.started.size(), 1u) << c.Name;
        // The started file is a copy of the built stub resource.
        EXPECT_EQ(Content(host.started[0]), Content(QUORVIX_BINARY_DIR "/stub_resource/quorvix-uninstall"));
        // A short wait shows that nothing is deleted merely because the stub was started.
        QTest::qWait(50);
        EXPECT_TRUE(NothingDeleted()) << c.Name;
        if (c.Handshake) {
            // The settings go at the moment the handshake is answered, and the reply's LParam
            // carries kUninstHandshakeValue.
            const std::optional<LinkMessage> answer = StubSends(UninstHandshakeMsg);
            ASSERT_TRUE(answer) << c.Name;
            EXPECT_EQ(answer->LParam, kUninstHandshakeValue);
            EXPECT_FALSE(SettingsExist()) << c.Name;
            EXPECT_FALSE(form.CheckBoxSaveReg->isChecked()) << c.Name;
        }
        // Dropping the test's end of the link ends it, which makes the window show its second box.
        host.stub.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxer.boxes.size() == 2; }, 5000)) << c.Name;
        // After a handshake the box names the program; before one, it names the manifest.
        const std::string shown = c.Handshake ? host.Program : manifest;
        EXPECT_EQ(boxer.boxes[1].Text.toStdString(), FormatText(c.Message, shown.c_str())) << c.Name;
        EXPECT_EQ(SettingsExist(), !c.Handshake) << c.Name;
        // The file it was started from went with it.
        EXPECT_FALSE(Present(host.started[0])) << c.Name;
        EXPECT_EQ(form.UninstallerLink(), nullptr);
    }
}

TEST_F(UninstallWindowTest, TheStubGetsTheInstalledFilesAndTheWindowCloses)
{
    host.Starts = true;
    boxer.Answer(IDYES);
    // The window is shown, so its hiding after the request can be observed.
    form.show();
    form.RunUninstaller();
    ASSERT_TRUE(host.stub);
    // A kWmGetText request is answered with the window caption.
    const std::optional<LinkMessage> caption = StubSends(kWmGetText);
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Data, "Quorvix");
    ASSERT_TRUE(StubSends(UninstHandshakeMsg));
    LinkMessage request;
    request.Msg = UninstRequestMsg;
    // The request is posted without waiting for a reply. The window hides itself in response.
    ASSERT_TRUE(host.stub->Post(request));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 5000));

    std::vector<std::pair<std::uint8_t, std::string>> records;
    // Records arrive as copy-data messages until UninstStepMsg, and each read waits up to 1000 ms.
    for (;;) {
        std::optional<LinkMessage> m = host.stub->Read(1000);
        ASSERT_TRUE(m);
        if (m->Msg == UninstStepMsg)
            break;
        ASSERT_EQ(m->Msg, kWmCopyData);
        const std::optional<LinkRecord> r = DecodeLinkRecord(m->Data);
        ASSERT_TRUE(r);
        // A wait-process record carries the process id as its value. Every other record carries a
        // path, with "?" marking a record whose path could not be decoded.
        records.push_back({r->Type, r->Type == LinkWaitProcess ? std::to_string(*RecordProcessId(*r))
                                                                : RecordPath(*r).value_or("?")});
    }
    // The wait on 4242 comes first. Then follow the manifest's files in order, the manifest
    // itself, and last the folder.
    const std::vector<std::pair<std::uint8_t, std::string>> expected = {
        {LinkWaitProcess, "4242"},
        {LinkDeleteFile, host.Program},
        {LinkDeleteFile, prefix + "lib/quorvix/qx-help.rtf"},
        {LinkDeleteFile, manifest},
        {LinkRemoveFolder, prefix + "lib/quorvix/"}};
    EXPECT_EQ(records, expected);
    // Only the uninstall question was shown.
    EXPECT_EQ(boxer.boxes.size(), 1u);
}

bool KeyExists(HKEY root, const char* path)
{
    TRegistry reg;
    reg.SetRootKey(root);
    return reg.KeyExists(path);
}

// A value is written so the key, and its hive file, are kept.
void CreateKey(HKEY root, const char* path)
{
    TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(path, true));
    reg.WriteString("Value", "x");
}

TEST_F(UninstallWindowTest, DeletingTheSettingsKeepsOnlyAnotherProductsKeys)
{
    // The pass without a sibling checks that emptied parent keys go. The pass with one checks that
    // the other product's key, and the keys above it, stay.
    for (const bool sibling : {false, true}) {
        CreateKey(HKEY_CURRENT_USER, "\\Software\\Plenarch");  // the maker's key holds a value
        CreateKey(HKEY_CURRENT_USER, "\\Software\\Plenarch\\Quorvix\\Sub");
        if (sibling)
            CreateKey(HKEY_CURRENT_USER, "\\Software\\Plenarch\\Other");
        CreateKey(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath);
        form.CheckBoxSaveReg->setChecked(true);
        form.ButtonDelReg->setEnabled(true);

        form.ButtonDelReg->click();
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKeyPath));
        // The maker's key holds a value but still goes when no other product key remains under it.
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kMakerKeyPath), sibling);
        // A hive left without any value is no file at all.
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, "\\Software"), sibling);
        EXPECT_EQ(QFileInfo::exists(HiveFilePath(HKEY_CURRENT_USER)), sibling);
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath));
        // The install record goes too, and the machine hive, left with no value, disappears as a
        // file.
        EXPECT_FALSE(QFileInfo::exists(HiveFilePath(HKEY_LOCAL_MACHINE)));
        EXPECT_FALSE(form.CheckBoxSaveReg->isChecked());
        EXPECT_FALSE(form.ButtonDelReg->isEnabled());
        EXPECT_TRUE(boxer.boxes.empty());
        // Nothing to delete any more: still silent.
        form.DeleteRegistrySettings();
        EXPECT_TRUE(boxer.boxes.empty());
    }
}

TEST_F(UninstallWindowTest, SavingWritesTheRecordForThisProgram)
{
    form.CheckBoxSaveReg->setChecked(true);
    // Closing with saving ticked also writes the install record under the machine root.
    form.close();
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kInstallRecordKeyPath, false));
    EXPECT_EQ(reg.ReadString("DisplayName"), "Quorvix");
    EXPECT_EQ(reg.ReadString("DisplayVersion"), "1.6.2.82");  // the version label, "V 1.6.2.82"
    // The uninstall string is the program file followed by " -uninstall".
    EXPECT_EQ(reg.ReadString("UninstallString"), host.Program + " -uninstall");
}

}  // namespace
}  // namespace qx::test
