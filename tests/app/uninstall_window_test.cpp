// The window's side of the start-up switches and of the uninstall
// procedure: which page opens, the questions, and what happens when the
// uninstall program cannot be started.
#include <QGuiApplication>

#include "form_fixture.h"
#include "platform/format_text.h"
#include "settings/install_record.h"
#include "settings/registry.h"
#include "settings/settings_keys.h"
#include "settings/uninstall_host.h"
#include "settings/uninstall_texts.h"
#include "support/disk_files.h"
#include "support/recording_desktop_services.h"
#include "support_gui/temp_registry.h"

namespace qx::test {
namespace {

// A program file in a test folder and a stub that never starts.
class FailingHost final : public UninstallHost {
public:
    FailingHost() { SetUninstallHost(this); }
    ~FailingHost() override { SetUninstallHost(nullptr); }
    std::string Program;
    std::vector<std::string> started;
    std::string ProgramFile() override { return Program; }
    std::uint32_t ProcessId() override { return 1; }
    bool StartStub(const std::string& path, const std::string&) override
    {
        started.push_back(path);
        return false;
    }
};

class UninstallWindowTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(tree.Dir("tmp")));
        host.Program = tree.File("app/quorvix", "p");
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
    }
    void TearDown() override
    {
        if (savedTmp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp_);
        FormTest::TearDown();
    }

    TempRegistry hives;
    FailingHost host;
    RecordingShell shell;
    QByteArray savedTmp_;
};

TEST_F(UninstallWindowTest, CommandLineSelectsThePageAndAsksFirst)
{
    struct Case {
        const char* Line;
        QWidget* Page;
        std::size_t Questions;
    };
    const std::vector<Case> cases = {
        {"quorvix -PAGE 2", form.TabSheetOptions, 0},
        {"quorvix /page 4", form.TabSheetAbout, 0},
        {"quorvix -page 3", form.TabSheetHelp, 0},
        {"quorvix -page 7", form.TabSheetQuorvix, 0},
        {"quorvix -page 2 -uninstall", form.TabSheetOptions, 0},
        {"quorvix -uninstall -page 2", form.TabSheetOptions, 1},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(boxer.boxes[0].Text.toStdString(), kMsgUninstallQuestion);
    EXPECT_EQ(boxer.boxes[0].Flags, MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorvix"));
    EXPECT_TRUE(host.started.empty());
}

TEST_F(UninstallWindowTest, StubThatDoesNotStartLeadsToManualDeletion)
{
    form.CheckBoxSaveReg->setChecked(true);
    form.ButtonDelReg->setEnabled(true);
    boxer.Answer(IDYES);  // uninstall
    boxer.Answer(IDYES);  // open the folder
    form.RunUninstaller();

    // The settings went first, so closing writes nothing again.
    EXPECT_FALSE(form.CheckBoxSaveReg->isChecked());
    EXPECT_FALSE(form.ButtonDelReg->isEnabled());
    // The embedded uninstall program was written out, and tried.
    const std::string stub = tree.Root() + "tmp/QXuninst";
    ASSERT_EQ(host.started, std::vector<std::string>{stub});
    EXPECT_EQ(Content(stub), Content(QUORVIX_BINARY_DIR "/stub_resource/quorvix-uninstall"));
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(), FormatText(kFmtUninstallerNotRun, host.Program.c_str()));
    EXPECT_EQ(shell.folders, std::vector<std::string>{tree.Root() + "app/"});
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString::fromLatin1(kUninstallingTitle));

    // A second run finds the first file and takes the next name; No opens nothing.
    boxer.Answer(IDYES);
    boxer.Answer(IDNO);
    form.RunUninstaller();
    EXPECT_EQ(host.started.back(), stub + "x");
    EXPECT_EQ(shell.folders.size(), 1u);
}

bool KeyExists(HKEY root, const char* path)
{
    TRegistry reg;
    reg.SetRootKey(root);
    return reg.KeyExists(path);
}

void CreateKey(HKEY root, const char* path)
{
    TRegistry reg;
    reg.SetRootKey(root);
    ASSERT_TRUE(reg.OpenKey(path, true));
    reg.WriteString("Value", "x");
}

TEST_F(UninstallWindowTest, StubThatCouldNotBeWrittenIsNeverStarted)
{
    // Whatever stands at the name afterwards is not this run's file.
    qputenv("TMPDIR", QByteArray::fromStdString(tree.Root() + "missing"));
    boxer.Answer(IDYES);
    boxer.Answer(IDNO);
    form.RunUninstaller();
    EXPECT_TRUE(host.started.empty());
    ASSERT_EQ(boxer.boxes.size(), 2u);
    EXPECT_EQ(boxer.boxes[1].Text.toStdString(), FormatText(kFmtUninstallerNotRun, host.Program.c_str()));
}

TEST_F(UninstallWindowTest, DeletingTheSettingsKeepsOnlyAnotherProductsKeys)
{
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
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, kMakerKeyPath), sibling);
        // A hive left without any value is no file at all.
        EXPECT_EQ(KeyExists(HKEY_CURRENT_USER, "\\Software"), sibling);
        EXPECT_EQ(QFileInfo::exists(HiveFilePath(HKEY_CURRENT_USER)), sibling);
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kInstallRecordKeyPath));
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
    form.close();
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kInstallRecordKeyPath, false));
    EXPECT_EQ(reg.ReadString("DisplayName"), "Quorvix");
    EXPECT_EQ(reg.ReadString("DisplayVersion"), "1.6.2.82");  // the version label, "V 1.6.2.82"
    EXPECT_EQ(reg.ReadString("UninstallString"), host.Program + " -uninstall");
}

}  // namespace
}  // namespace qx::test
