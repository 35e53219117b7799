// Loading the options at start-up and saving them at close, over hives in a
// temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QStyle>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "app/tform1.h"
#include "settings/registry.h"
#include "settings/settings_keys.h"
#include "support/scripted_boxer.h"
#include "support_gui/temp_registry.h"

namespace qx {
namespace {

using test::TempRegistry;

// Gathers each row's text in row order, so a whole list can be compared with one vector; an empty
// list gives an empty vector.
std::vector<std::string> Entries(const THintCheckListBox* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

// Turns CheckMarks into one character per row, '1' for ticked and '0' for unticked; rows ticked,
// unticked, ticked give "101", and an empty list gives "".
std::string Marks(const THintCheckListBox* list)
{
    std::string marks;
    for (bool checked : list->CheckMarks())
        marks += checked ? '1' : '0';
    return marks;
}

// A settings key as the current release saves it, changed by `edit`.
void SeedSettings(const std::function<void(TRegistry&)>& edit)
{
    TRegistry reg;
    // The key is opened with create set. On failure ASSERT_TRUE returns from this function, so
    // neither the baseline values nor `edit` are written.
    ASSERT_TRUE(reg.OpenKey(kSettingsKeyPath, true));
    // Every flag is written false first, so a case only has to set the flags it checks.
    for (const char* flag : {regval::NamesIdentical, regval::SizesIdentical, regval::DatesIdentical,
                             regval::CRC32Identical, regval::LeaveOutReadOnly, regval::LeaveOutHidden,
                             regval::LeaveOutArchive, regval::LeaveOutSystem, regval::LeaveOutSizeLimitActivated,
                             regval::HideStatus})
        reg.WriteBool(flag, false);
    // The "empty lists" case shows how these read back: operator 1 loads as ">" and unit 2 loads
    // as "MB".
    reg.WriteInteger(regval::LeaveOutBiggerSmaller, 1);
    reg.WriteInteger(regval::LeaveOutSizeUnit, 2);
    reg.WriteInteger(regval::LeaveOutSizeLimit, 300);
    // Each list is one string with every entry ended by CRLF. Its check-mark partner holds one
    // character per entry.
    reg.WriteString(regval::Folders, "/data/\r\n");
    reg.WriteString(regval::FoldersRecursively, "1");
    reg.WriteString(regval::MaskLimit, "*.jpg\r\n");
    reg.WriteString(regval::MaskLimitChecked, "1");
    reg.WriteString(regval::MaskExclude, "*.tmp\r\n");
    reg.WriteString(regval::MaskExcludeChecked, "0");
    // `edit` runs last, so it can overwrite or delete any baseline value. An empty function leaves
    // the baseline as written.
    if (edit)
        edit(reg);
}

// `hives` gives each test temporary hives, `boxer` records every message box, and `form` holds the
// window that Start builds.
class SettingsStoreTest : public ::testing::Test {
protected:
    // FormCreate is where the settings are loaded, so every check on loaded state must follow
    // Start. The new window is built before the unique_ptr drops the old one.
    TForm1& Start()
    {
        form = std::make_unique<TForm1>();
        form->FormCreate();
        return *form;
    }

    // Returns the recorded box texts in the order the boxes were shown.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxer.boxes)
            texts.push_back(box.Text.toStdString());
        return texts;
    }

    TempRegistry hives;
    test::ScriptedBoxer boxer;
    std::unique_ptr<TForm1> form;
};

// Seed fills the hives before the window starts, and Check receives the window together with the
// texts of the boxes shown during start-up.
struct StartCase {
    const char* Name;
    std::function<void()> Seed;  // null: no settings key at all
    std::function<void(const TForm1&, const std::vector<std::string>& boxes)> Check;
};

// These exclusion masks are loaded when no key exists, and also when an older release's
// LeaveOutDll/LeaveOutSys values are found.
const std::vector<std::string> kDefaults = {"*.dll", "*.sys", "*.vxd", "*.inf"};

TEST_F(SettingsStoreTest, StartUpLoadsMigratesAndRepairs)
{
    // Each case starts a fresh window over its own hives. Check then inspects the widgets, the
    // boxes and, where needed, the hive itself.
    const StartCase cases[] = {
        {"first start", nullptr,
         [](const TForm1& f, const auto& boxes) {
             // With no key at all, start-up shows no box and every widget keeps the default
             // asserted below.
             EXPECT_TRUE(boxes.empty());
             EXPECT_FALSE(f.CheckBoxName->isChecked());
             EXPECT_TRUE(f.CheckBoxSize->isChecked());
             EXPECT_FALSE(f.CheckBoxDate->isChecked());
             EXPECT_TRUE(f.CheckBoxCRC->isChecked());
             EXPECT_FALSE(f.CheckBoxReadOnly->isChecked());
             EXPECT_FALSE(f.CheckBoxHidden->isChecked());
             EXPECT_FALSE(f.CheckBoxArchive->isChecked());
             EXPECT_TRUE(f.CheckBoxSystem->isChecked());
             EXPECT_FALSE(f.CheckBoxLimitSize->isChecked());
             EXPECT_FALSE(f.ComboBoxLimitSize->isEnabled());
             EXPECT_EQ(f.ComboBoxLimitSize->currentText(), "<");
             EXPECT_EQ(f.SpinEditLimitSize->value(), 0);
             EXPECT_EQ(f.ComboBoxLimitSizeUnit->currentText(), "kB");
             EXPECT_EQ(f.CLBoxFo->count(), 0);
             EXPECT_EQ(f.CLBoxLiMa->count(), 0);
             EXPECT_EQ(Entries(f.CLBoxExMa), kDefaults);
             EXPECT_EQ(Marks(f.CLBoxExMa), "1111");
             EXPECT_TRUE(f.CLBoxExMa->selectedItems().isEmpty());
             EXPECT_TRUE(f.ButtonRemoveExMa->isEnabled());
             // Nothing has been saved yet, so saving stays unticked and the delete button stays
             // disabled.
             EXPECT_FALSE(f.CheckBoxSaveReg->isChecked());
             EXPECT_FALSE(f.ButtonDelReg->isEnabled());
         }},
        {"older release, LeaveOutDll 1 and LeaveOutSys 0",
         [] {
             // The older flags drive the marks on the default masks. The first mark follows
             // LeaveOutDll and the other three follow LeaveOutSys, so Dll 1 and Sys 0 give "1000".
             // The baseline "*.tmp" exclusion is not used in this case.
             SeedSettings([](TRegistry& reg) {
                 reg.WriteBool(regval::LeaveOutDll, true);
                 reg.WriteBool(regval::LeaveOutSys, false);
                 reg.WriteBool(regval::HideStatus, true);  // not read in this case
             });
         },
         [](const TForm1& f, const auto& boxes) {
             EXPECT_TRUE(boxes.empty());
             EXPECT_EQ(Entries(f.CLBoxExMa), kDefaults);
             EXPECT_EQ(Marks(f.CLBoxExMa), "1000");
             EXPECT_EQ(Entries(f.CLBoxFo), std::vector<std::string>{"/data/"});
             EXPECT_EQ(f.CLBoxLiMa->count(), 0);
             EXPECT_FALSE(f.CheckBoxStatus->isChecked());
             EXPECT_FALSE(f.CheckBoxTrash->isChecked());  // unknown to older settings: off
             // An existing key ticks saving and enables deletion.
             EXPECT_TRUE(f.CheckBoxSaveReg->isChecked());
             EXPECT_TRUE(f.ButtonDelReg->isEnabled());
             TRegistry reg;
             ASSERT_TRUE(reg.OpenKey(kSettingsKeyPath, false));
             // Loading removes both older values from the key.
             EXPECT_FALSE(reg.ValueExists(regval::LeaveOutDll));
             EXPECT_FALSE(reg.ValueExists(regval::LeaveOutSys));
         }},
        {"older release, LeaveOutDll 0 and LeaveOutSys 1",
         [] {
             SeedSettings([](TRegistry& reg) {
                 reg.WriteBool(regval::LeaveOutDll, false);
                 reg.WriteBool(regval::LeaveOutSys, true);
             });
         },
         [](const TForm1& f, const auto&) {
             EXPECT_EQ(Entries(f.CLBoxExMa), kDefaults);
             // Dll 0 and Sys 1 give the mirror pattern "0111".
             EXPECT_EQ(Marks(f.CLBoxExMa), "0111");
         }},
        {"three folders 101, short check-mark strings, operator 7, no unit",
         [] {
             SeedSettings([](TRegistry& reg) {
                 // "101" ticks the first and third folders, one character per entry.
                 reg.WriteString(regval::Folders, "/a/\r\n/b/\r\n/c/\r\n");
                 reg.WriteString(regval::FoldersRecursively, "101");
                 reg.WriteString(regval::MaskLimit, "*.a\r\n*.b\r\n*.c\r\n");
                 // A single "1" for three masks gives "100", because entries beyond the end of the
                 // mark string load unticked.
                 reg.WriteString(regval::MaskLimitChecked, "1");
                 // The exclusion list is split on bare LF as well as CRLF and needs no final
                 // terminator. In the mark string "x1", the 'x' loads as unticked, giving "01".
                 reg.WriteString(regval::MaskExclude, "*.x\n*.y");
                 reg.WriteString(regval::MaskExcludeChecked, "x1");
                 // The operator 7 is out of range and loads as index 0. The deleted unit loads as
                 // "kB" and raises no box.
                 reg.WriteInteger(regval::LeaveOutBiggerSmaller, 7);
                 reg.DeleteValue(regval::LeaveOutSizeUnit);
                 reg.WriteBool(regval::LeaveOutSizeLimitActivated, true);
                 reg.WriteBool(regval::HideStatus, true);
             });
         },
         [](const TForm1& f, const auto& boxes) {
             EXPECT_TRUE(boxes.empty());
             EXPECT_EQ(Entries(f.CLBoxFo), (std::vector<std::string>{"/a/", "/b/", "/c/"}));
             EXPECT_EQ(Marks(f.CLBoxFo), "101");
             EXPECT_EQ(Marks(f.CLBoxLiMa), "100");
             EXPECT_EQ(Entries(f.CLBoxExMa), (std::vector<std::string>{"*.x", "*.y"}));
             EXPECT_EQ(Marks(f.CLBoxExMa), "01");
             // In each non-empty list the first row ends up selected, and its remove button is
             // enabled.
             for (const THintCheckListBox* list : {f.CLBoxFo, f.CLBoxLiMa, f.CLBoxExMa}) {
                 ASSERT_EQ(list->selectedItems().size(), 1);
                 EXPECT_EQ(list->row(list->selectedItems().first()), 0);
             }
             EXPECT_TRUE(f.ButtonRemoveFo->isEnabled());
             EXPECT_TRUE(f.ButtonRemoveLiMa->isEnabled());
             EXPECT_EQ(f.ComboBoxLimitSize->currentIndex(), 0);
             EXPECT_EQ(f.ComboBoxLimitSizeUnit->currentText(), "kB");
             EXPECT_EQ(f.SpinEditLimitSize->value(), 300);
             EXPECT_TRUE(f.CheckBoxStatus->isChecked());
             // Loading the size-limit flag ran its click handler.
             EXPECT_TRUE(f.SpinEditLimitSize->isEnabled());
         }},
        {"empty lists",
         [] {
             SeedSettings([](TRegistry& reg) {
                 // All six list strings are empty, so every list loads with no rows.
                 for (const char* name : {regval::Folders, regval::FoldersRecursively, regval::MaskLimit,
                                          regval::MaskLimitChecked, regval::MaskExclude, regval::MaskExcludeChecked})
                     reg.WriteString(name, "");
             });
         },
         [](const TForm1& f, const auto&) {
             EXPECT_EQ(f.CLBoxFo->count(), 0);
             EXPECT_FALSE(f.ButtonRemoveFo->isEnabled());
             EXPECT_EQ(f.CLBoxExMa->count(), 0);  // no default masks once saved by this release
             EXPECT_FALSE(f.ButtonRemoveExMa->isEnabled());
             // Here the baseline numbers are read back: operator 1 is ">" and unit 2 is "MB".
             EXPECT_EQ(f.ComboBoxLimitSize->currentText(), ">");
             EXPECT_EQ(f.ComboBoxLimitSizeUnit->currentText(), "MB");
         }},
        {"a CRC-32 flag equal to the box's state runs no click handler",
         [] {
             // The CRC-32 box starts ticked by default. Writing true leaves its state unchanged,
             // so its click handler does not run, and SizesIdentical stays false as loaded.
             SeedSettings([](TRegistry& reg) { reg.WriteBool(regval::CRC32Identical, true); });
         },
         [](const TForm1& f, const auto&) {
             // The box was already ticked, so nothing ticks the size again.
             EXPECT_TRUE(f.CheckBoxCRC->isChecked());
             // Ticking CRC-32 through its handler would tick the size box as well. This assertion
             // shows that did not happen.
             EXPECT_FALSE(f.CheckBoxSize->isChecked());
         }},
        {"a mistyped flag",
         [] {
             SeedSettings([](TRegistry& reg) {
                 // DatesIdentical is stored as text where a flag is expected. Loading stops at the
                 // first value that fails and shows one box naming that value.
                 reg.WriteBool(regval::NamesIdentical, true);
                 reg.WriteString(regval::DatesIdentical, "1");
             });
         },
         [](const TForm1& f, const auto& boxes) {
             EXPECT_EQ(boxes, std::vector<std::string>{"无效的数据类型 'DatesIdentical'"});
             EXPECT_TRUE(f.CheckBoxName->isChecked());  // loaded before the failure
             EXPECT_EQ(f.CLBoxFo->count(), 0);
             // The exclusion list does not fall back to the defaults, because a settings key
             // exists.
             EXPECT_EQ(f.CLBoxExMa->count(), 0);  // steps after the failure do not run
         }},
        {"a missing flag",
         [] {
             SeedSettings([](TRegistry& reg) {
                 // LeaveOutHidden is deleted. ReadOnly, loaded earlier, keeps the seeded value,
                 // while System, which comes later, is never read.
                 reg.WriteBool(regval::LeaveOutReadOnly, true);
                 reg.DeleteValue(regval::LeaveOutHidden);
             });
         },
         [](const TForm1& f, const auto& boxes) {
             EXPECT_EQ(boxes, std::vector<std::string>{"无法获得 'LeaveOutHidden' 数据."});
             EXPECT_TRUE(f.CheckBoxReadOnly->isChecked());
             EXPECT_TRUE(f.CheckBoxSystem->isChecked());  // still its default
             EXPECT_EQ(f.CLBoxExMa->count(), 0);
         }},
        {"a text value of another type",
         [] { SeedSettings([](TRegistry& reg) { reg.WriteInteger(regval::MaskLimit, 1); }); },
         [](const TForm1& f, const auto& boxes) {
             // MaskLimit is the first value of the wrong type. Folders, read before it, still
             // loads its single entry, and the limit list stays empty.
             EXPECT_EQ(boxes, std::vector<std::string>{"无效的数据类型 'MaskLimit'"});
             EXPECT_EQ(f.CLBoxFo->count(), 1);
             EXPECT_EQ(f.CLBoxLiMa->count(), 0);
         }},
    };
    for (const StartCase& c : cases) {
        // SCOPED_TRACE labels any failure with the case name.
        SCOPED_TRACE(c.Name);
        // Each case gets its own temporary hives, so values seeded by one case are never seen by
        // the next.
        TempRegistry own;
        if (c.Seed)
            c.Seed();
        // Boxes from earlier cases are dropped, so Check sees only the boxes from this start.
        boxer.boxes.clear();
        // Start replaces the previous case's window.
        const TForm1& f = Start();
        c.Check(f, BoxTexts());
        // Every error box raised while loading the settings uses the same caption, an OK button
        // and the error icon.
        for (const auto& box : boxer.boxes) {
            EXPECT_EQ(box.Caption, QStringLiteral("Quorvix"));
            EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONERROR));
        }
        // A start with no key must not create the user hive file at all.
        if (!c.Seed) {
            EXPECT_FALSE(QFile::exists(own.UserHive()));
        }
    }
}

// A settings file with damaged lines: kept aside, every value that reads is
// loaded, the ones lost keep their defaults, and the user is told once which
// file was kept aside and why.
TEST_F(SettingsStoreTest, ADamagedFileLoadsWhatCanBeReadAndSaysSoOnce)
{
    TempRegistry::Put(hives.UserHive(),
                      "[Software\\Plenarch\\Quorvix]\n"
                      "\"NamesIdentical\"=dword:00000001\n"
                      "\"SizesIdentical\"=dword:0000\n"  // damaged: the default (ticked) stays
                      "\"Folders\"=sz:\"/srv/照片/\\r\\n/data/\\r\\n\"\n"
                      "\"FoldersRecursively\"=sz:\"10\"\n"
                      "this line is no part of a hive\n"
                      "\"MaskExclude\"=sz:\"*.tmp\\r\\n\"\n"
                      "\"MaskExcludeChecked\"=sz:\"1\"\n");
    TForm1& f = Start();
    // The damaged file is reported in a single warning box. No per-value registry error follows
    // it.
    ASSERT_EQ(boxer.boxes.size(), 1u) << "told once, and no registry error";
    const std::string text = BoxTexts()[0];
    EXPECT_EQ(boxer.boxes[0].Flags, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_NE(text.find(QFile::encodeName(hives.UserHive()).toStdString() + "\" 已损坏, 已另存为 \""), std::string::npos)
        << text;
    EXPECT_NE(text.find(".damaged-"), std::string::npos) << text;
    EXPECT_NE(text.find("第 3 行无法读取."), std::string::npos) << text;
    // A key was read, so saving is ticked.
    EXPECT_TRUE(f.CheckBoxSaveReg->isChecked());
    EXPECT_TRUE(f.CheckBoxName->isChecked());
    EXPECT_TRUE(f.CheckBoxSize->isChecked());
    EXPECT_EQ(Entries(f.CLBoxFo), (std::vector<std::string>{"/srv/照片/", "/data/"}));
    EXPECT_EQ(Marks(f.CLBoxFo), "10");
    EXPECT_EQ(Entries(f.CLBoxExMa), std::vector<std::string>{"*.tmp"});
    EXPECT_EQ(Marks(f.CLBoxExMa), "1");
    // The start-up ran to its end: the path column was narrowed.
    const int scrollBar = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.ListView1);
    EXPECT_EQ(f.ListView1->header()->sectionSize(1), 138 - scrollBar);

    // The next start finds what could be read, and says nothing.
    boxer.boxes.clear();
    // The first window is destroyed before the second one is built, so only one window exists at a
    // time.
    form.reset();
    TForm1& again = Start();
    // The second start finds the readable values again and shows no further warning.
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_EQ(Entries(again.CLBoxFo), (std::vector<std::string>{"/srv/照片/", "/data/"}));
}

TEST_F(SettingsStoreTest, AFailedReadEndsTheStartUp)
{
    // NamesIdentical is read first, so deleting it makes the very first read fail.
    SeedSettings([](TRegistry& reg) { reg.DeleteValue(regval::NamesIdentical); });
    TForm1& f = Start();
    ASSERT_EQ(boxer.boxes.size(), 1u);
    // The path column is not narrowed: the later start-up steps did not run.
    EXPECT_EQ(f.ListView1->header()->sectionSize(1), 138);
}

TEST_F(SettingsStoreTest, SettingsComeBackAfterARestartAsTheyWereLeft)
{
    // The window starts with no key. Saving is ticked, so close writes every widget below, and the
    // next Start loads them back.
    TForm1& first = Start();
    first.CheckBoxSaveReg->setChecked(true);
    first.CheckBoxName->setChecked(true);
    first.CheckBoxCRC->setChecked(false);
    first.CheckBoxSize->setChecked(false);
    first.CheckBoxHidden->setChecked(true);
    first.CheckBoxSystem->setChecked(false);
    first.CheckBoxLimitSize->setChecked(true);
    // Operator index 2 comes back as "=", and unit index 0 comes back as "B".
    first.ComboBoxLimitSize->setCurrentIndex(2);
    first.ComboBoxLimitSizeUnit->setCurrentIndex(0);
    first.SpinEditLimitSize->setValue(4096);
    first.CheckBoxStatus->setChecked(true);
    first.CheckBoxTrash->setChecked(true);
    // This folder name holds CJK text, quotes, '=', a backslash and a slash. It must survive being
    // written to the hive text and read back unchanged.
    first.CLBoxFo->AddEntry(QString::fromUtf8("/home/me/照片 \"x\"=y\\/"), false);
    first.CLBoxFo->AddEntry(QStringLiteral("/srv/"), true);
    // Unticking the second default mask gives "1011" after the restart.
    first.CLBoxExMa->SetChecked(1, false);
    first.close();
    // Saving on close leaves a key behind, so deletion is enabled.
    EXPECT_TRUE(first.ButtonDelReg->isEnabled());

    // Start destroys the first window while building the second, so `first` is not used past this
    // point.
    TForm1& second = Start();
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_TRUE(second.CheckBoxSaveReg->isChecked());
    EXPECT_TRUE(second.ButtonDelReg->isEnabled());
    EXPECT_TRUE(second.CheckBoxName->isChecked());
    EXPECT_FALSE(second.CheckBoxSize->isChecked());
    EXPECT_FALSE(second.CheckBoxCRC->isChecked());
    EXPECT_TRUE(second.CheckBoxHidden->isChecked());
    EXPECT_FALSE(second.CheckBoxSystem->isChecked());
    EXPECT_TRUE(second.CheckBoxLimitSize->isChecked());
    EXPECT_EQ(second.ComboBoxLimitSize->currentText(), "=");
    EXPECT_EQ(second.ComboBoxLimitSizeUnit->currentText(), "B");
    EXPECT_EQ(second.SpinEditLimitSize->value(), 4096);
    EXPECT_TRUE(second.CheckBoxStatus->isChecked());
    EXPECT_TRUE(second.CheckBoxTrash->isChecked());
    EXPECT_EQ(Entries(second.CLBoxFo), (std::vector<std::string>{"/home/me/照片 \"x\"=y\\/", "/srv/"}));
    EXPECT_EQ(Marks(second.CLBoxFo), "01");
    EXPECT_EQ(Entries(second.CLBoxExMa), kDefaults);
    EXPECT_EQ(Marks(second.CLBoxExMa), "1011");
    EXPECT_EQ(second.CLBoxLiMa->count(), 0);
}

TEST_F(SettingsStoreTest, CloseWritesEveryValueInOrder)
{
    TForm1& f = Start();
    // Emptying the exclusion list makes close write empty strings for both the list and its marks.
    f.CLBoxExMa->clear();
    f.CheckBoxSaveReg->setChecked(true);
    f.close();

    const QByteArray text = TempRegistry::Bytes(hives.UserHive());
    const char* order[] = {"ProgPath", "Version", "NamesIdentical", "SizesIdentical", "DatesIdentical",
                           "CRC32Identical", "LeaveOutReadOnly", "LeaveOutHidden", "LeaveOutArchive",
                           "LeaveOutSystem", "LeaveOutSizeLimitActivated", "LeaveOutBiggerSmaller",
                           "LeaveOutSizeUnit", "LeaveOutSizeLimit", "HideStatus", "MoveToTrash", "Folders",
                           "FoldersRecursively", "MaskLimit", "MaskLimitChecked", "MaskExclude",
                           "MaskExcludeChecked"};
    // Each name is searched for after the previous match and must be found strictly later. The
    // leading "\n\"" and trailing "\"=" stop "Folders" from matching inside "FoldersRecursively".
    qsizetype at = 0;
    for (const char* name : order) {
        const qsizetype next = text.indexOf(QByteArray("\n\"") + name + "\"=", at);
        ASSERT_GT(next, at) << name << " missing or out of order in\n" << text.constData();
        at = next;
    }
    EXPECT_TRUE(text.contains("\"Folders\"=sz:\"\"\n\"FoldersRecursively\"=sz:\"\"\n"));
    EXPECT_TRUE(text.contains("\"MaskExclude\"=sz:\"\"\n\"MaskExcludeChecked\"=sz:\"\"\n"));
    // The default unit "kB" is saved as 1, which fits the readings elsewhere: 0 is B, 1 is kB and
    // 2 is MB.
    EXPECT_TRUE(text.contains("\"LeaveOutSizeUnit\"=dword:00000001\n"));
    // The older LeaveOutDll value is never written back.
    EXPECT_FALSE(text.contains("LeaveOutDll"));
}

TEST_F(SettingsStoreTest, CloseWithTheBoxUntickedLeavesTheFileAsItWas)
{
    // With the baseline key in place, the window starts with saving ticked.
    SeedSettings({});
    const QByteArray before = TempRegistry::Bytes(hives.UserHive());
    TForm1& f = Start();
    ASSERT_TRUE(f.CheckBoxSaveReg->isChecked());
    f.CheckBoxName->setChecked(true);
    // Saving is unticked before close, so the name change must not reach the file. The file's
    // bytes are compared exactly.
    f.CheckBoxSaveReg->setChecked(false);
    f.close();
    EXPECT_EQ(TempRegistry::Bytes(hives.UserHive()), before);
}

TEST_F(SettingsStoreTest, ASaveThatCannotBeWrittenIsSilent)
{
    // A regular file named "file" is put where the hive folder would have to be created, so the
    // save on close cannot be written.
    TempRegistry::Put(hives.Folder() + QStringLiteral("/file"), "x");
    qputenv("QUORVIX_REGISTRY_DIR", QFile::encodeName(hives.Folder() + QStringLiteral("/file/hives")));
    TForm1& f = Start();
    f.CheckBoxSaveReg->setChecked(true);
    f.close();
    // The failed save shows no box, the delete button stays enabled, and the blocking file keeps
    // its content.
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_TRUE(f.ButtonDelReg->isEnabled());
    EXPECT_EQ(TempRegistry::Bytes(hives.Folder() + QStringLiteral("/file")), "x");
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST_F(SettingsStoreTest, ASettingsFileThatIsNoFileIsSaidOnceAndTheDefaultsLoad)
{
    // A FIFO would have kept the window from ever appearing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(hives.UserHive()).constData(), 0600), 0);
    TakeHiveNotices();
    TForm1& f = Start();
    ASSERT_EQ(boxer.boxes.size(), 1u);
    // This notice uses the "Warning" caption rather than the application's error caption, and it
    // names the hive path.
    EXPECT_EQ(boxer.boxes[0].Caption, QStringLiteral("Warning"));
    EXPECT_TRUE(boxer.boxes[0].Text.contains(hives.UserHive()));
    EXPECT_TRUE(boxer.boxes[0].Text.contains(QStringLiteral("is not a regular file")));
    // Nothing could be read, so the window loads as on a first start: saving is unticked and the
    // default masks are in place.
    EXPECT_FALSE(f.CheckBoxSaveReg->isChecked());
    EXPECT_EQ(Entries(f.CLBoxExMa), kDefaults);
}

}  // namespace
}  // namespace qx
