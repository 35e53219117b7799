/*
 * Checks TRegistry against hive files in a temporary folder. It covers opening keys by relative or
 * absolute path in any letter case, typed reads with their error messages, and that changes reach
 * the file only when a key closes. It also covers deleting values and keys, removing an empty hive
 * file and its folder, one file per root key, merging saves from two objects, and an unwritable
 * folder. Most tests use the fixture, so every test starts with fresh TempRegistry hives whose
 * file paths it can inspect.
 */
#include "settings/registry.h"

#include <gtest/gtest.h>
#include <QFileInfo>

#include <QDir>

#include "support_gui/temp_registry.h"

namespace qx {
namespace {

using test::TempRegistry;

class RegistryTest : public ::testing::Test {
protected:
    // A new instance is made for each test, so no test sees another test's keys or files.
    TempRegistry hives;
};

TEST_F(RegistryTest, OpensRelativeAndAbsoluteKeysCreatingOnlyWhenAsked)
{
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    // On an empty hive, opening without create fails. With create=true, the leading backslash
    // makes the path absolute, and CurrentPath reports it without that backslash.
    EXPECT_FALSE(reg.OpenKey("Software", false));
    EXPECT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Plenarch\\Quorvix");
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");

    // Three relative steps, in any letter case; the stored spelling is kept.
    ASSERT_TRUE(reg.OpenKey("SOFTWARE", false));
    ASSERT_TRUE(reg.OpenKey("plenarch", false));
    // A trailing backslash is accepted, and each relative open descends from the key already open.
    ASSERT_TRUE(reg.OpenKey("Quorvix\\", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Plenarch\\Quorvix");
    // A failed open keeps the open key.
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Plenarch\\Quorvix");
    // A leading backslash starts from the root whatever is open.
    ASSERT_TRUE(reg.OpenKey("\\Software", false));
    EXPECT_EQ(reg.CurrentPath(), "Software");
    // KeyExists resolves a relative path under the current key "Software", so "Quorvix" alone is
    // not a child of it.
    EXPECT_TRUE(reg.KeyExists("Plenarch\\QUORVIX"));
    EXPECT_FALSE(reg.KeyExists("Quorvix"));
}

TEST_F(RegistryTest, ReadsWhatWasWrittenWithTheDesignedErrors)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
    reg.WriteBool("Flag", true);
    reg.WriteBool("Off", false);
    reg.WriteInteger("Number", -5);
    reg.WriteString("Text", "a\r\nb");
    reg.WriteExpandString("Expand", "$HOME/x");
    reg.WriteBinaryData("Blob", std::string("\0\xff", 2));

    EXPECT_TRUE(reg.ReadBool("flag"));
    EXPECT_FALSE(reg.ReadBool("Off"));
    EXPECT_EQ(reg.ReadInteger("NUMBER"), -5);
    EXPECT_EQ(reg.ReadString("text"), "a\r\nb");
    // ReadString also returns data written as an expandable string, unchanged and without
    // expansion.
    EXPECT_EQ(reg.ReadString("Expand"), "$HOME/x");
    EXPECT_EQ(reg.ReadBinaryData("Blob"), std::string("\0\xff", 2));
    // A missing text yields "" rather than throwing, unlike the bool and integer reads in the
    // table below.
    EXPECT_EQ(reg.ReadString("NoSuchText"), "");  // texts may be missing

    // The table pairs each failing read with its exact message: a missing name gives the "cannot
    // get data" message, and a value of another type gives the "invalid data type" message.
    // ReadBool rejects a string value, ReadInteger rejects binary, and ReadString rejects a DWORD
    // or binary.
    const struct {
        const char* Name;
        int Read;  // 0 bool, 1 integer, 2 string
        const char* Message;
    } errors[] = {
        {"Missing", 0, "无法获得 'Missing' 数据"},
        {"Missing", 1, "无法获得 'Missing' 数据"},
        {"Text", 0, "无效的数据类型 'Text'"},
        {"Blob", 1, "无效的数据类型 'Blob'"},
        {"Number", 2, "无效的数据类型 'Number'"},
        {"Blob", 2, "无效的数据类型 'Blob'"},
    };
    for (const auto& e : errors) {
        try {
            if (e.Read == 0)
                reg.ReadBool(e.Name);
            else if (e.Read == 1)
                reg.ReadInteger(e.Name);
            else
                reg.ReadString(e.Name);
            // This is reached only if the read returned normally; an exception other than
            // RegistryError would leave the test instead.
            ADD_FAILURE() << e.Name << " read without an error";
        } catch (const RegistryError& error) {
            EXPECT_STREQ(error.what(), e.Message);
        }
    }
    // The error box adds the full stop only after a character sorting after it.
    EXPECT_EQ(ErrorReportText("无法获得 'Missing' 数据"), "无法获得 'Missing' 数据.");
    EXPECT_EQ(ErrorReportText("无效的数据类型 'Text'"), "无效的数据类型 'Text'");
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
        reg.WriteInteger("NamesIdentical", 1);
        // The second write hits the same value despite the different case, so its 0 replaces the 1
        // while the first spelling stays.
        reg.WriteInteger("NAMESIDENTICAL", 0);
        EXPECT_TRUE(reg.OpenKey("\\SOFTWARE\\PLENARCH\\QUORVIX", true));
    }
    // The inner block has ended, so reg is gone and its changes are expected in the file. Any
    // uppercase spelling found there would mean a duplicate key or value had been created.
    const QByteArray text = TempRegistry::Bytes(hives.UserHive());
    EXPECT_TRUE(text.contains("\"NamesIdentical\"=dword:00000000")) << text.constData();
    EXPECT_FALSE(text.contains("NAMES"));
    EXPECT_FALSE(text.contains("SOFTWARE"));
}

TEST_F(RegistryTest, ChangesReachTheFileWhenTheKeyClosesAndSurviveANewObject)
{
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software\\Plenarch\\Quorvix", true));
    writer.WriteString("Folders", "/home/");
    // Writes stay in memory until the key closes, so no file exists yet.
    EXPECT_FALSE(QFile::exists(hives.UserHive()));
    writer.CloseKey();
    ASSERT_TRUE(QFile::exists(hives.UserHive()));

    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("\\Software\\Plenarch\\Quorvix", false));
    EXPECT_EQ(reader.ReadString("Folders"), "/home/");
}

TEST_F(RegistryTest, DeletesValuesAndKeysWithTheirSubkeys)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix\\Deep", true));
    reg.WriteInteger("X", 1);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Other", true));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch", false));
    reg.WriteInteger("MakerValue", 1);
    // Plenarch has the subkeys Quorvix and Other at this point.
    EXPECT_TRUE(reg.HasSubKeys());
    // DeleteValue matches names in any case, and it reports false for a value that is already
    // gone.
    EXPECT_TRUE(reg.DeleteValue("makervalue"));
    EXPECT_FALSE(reg.DeleteValue("makervalue"));
    EXPECT_FALSE(reg.ValueExists("MakerValue"));

    // Deleting Quorvix also removes its subkey Deep; deleting it again fails because the key no
    // longer exists.
    EXPECT_TRUE(reg.DeleteKey("\\Software\\Plenarch\\Quorvix"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\Plenarch\\Quorvix\\Deep"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\Plenarch\\Quorvix"));
    EXPECT_TRUE(reg.HasSubKeys());  // "Other" is left
    // A relative name here is resolved under the open key, Plenarch.
    EXPECT_TRUE(reg.DeleteKey("Other"));
    EXPECT_FALSE(reg.HasSubKeys());
    reg.CloseKey();

    // No value is left anywhere: the hive is no file any more.
    TRegistry reader;
    // With no value left anywhere, both the hive file and its folder are expected to be removed.
    EXPECT_FALSE(reader.KeyExists("\\Software"));
    EXPECT_FALSE(QFileInfo::exists(HiveFilePath(HKEY_CURRENT_USER)));
    EXPECT_FALSE(QDir(HiveFolder(HKEY_CURRENT_USER)).exists()) << "its folder was left empty";
}

TEST_F(RegistryTest, AHiveWithAValueLeftKeepsItsEmptyKeys)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
        reg.WriteInteger("X", 1);
        ASSERT_TRUE(reg.OpenKey("\\Software\\Other", true));
        reg.WriteInteger("Y", 1);
        EXPECT_TRUE(reg.DeleteKey("\\Software\\Plenarch\\Quorvix"));
    }
    TRegistry reader;
    // Because value Y keeps the file alive, Plenarch survives even though it now holds neither
    // values nor subkeys.
    EXPECT_TRUE(reader.KeyExists("\\Software\\Plenarch"));
    EXPECT_TRUE(QFileInfo::exists(HiveFilePath(HKEY_CURRENT_USER)));
}

TEST_F(RegistryTest, EachRootKeyHasItsOwnFile)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
    reg.WriteInteger("User", 1);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // Switching the root closes the open key, and the machine hive cannot see keys written under
    // the user root.
    EXPECT_EQ(reg.CurrentPath(), "");
    EXPECT_FALSE(reg.KeyExists("\\Software\\Plenarch\\Quorvix"));
    ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvix", true));
    reg.WriteString("DisplayName", "Quorvix");
    reg.CloseKey();
    // Each root's values appear only in its own file.
    EXPECT_TRUE(TempRegistry::Bytes(hives.UserHive()).contains("\"User\""));
    EXPECT_TRUE(TempRegistry::Bytes(hives.MachineHive()).contains("\"DisplayName\"=sz:\"Quorvix\""));
    EXPECT_FALSE(TempRegistry::Bytes(hives.UserHive()).contains("DisplayName"));
}

TEST_F(RegistryTest, TwoObjectsSavingInTurnKeepEachOthersChanges)
{
    TRegistry first;
    TRegistry second;
    ASSERT_TRUE(first.OpenKey("\\Software\\A", true));
    ASSERT_TRUE(second.OpenKey("\\Software\\B", true));
    first.WriteInteger("One", 1);
    second.WriteInteger("Two", 2);
    // The second object's save must not overwrite the file with a hive that lacks A\One, so both
    // values have to be present on disk.
    first.CloseKey();
    second.CloseKey();

    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("\\Software\\A", false));
    EXPECT_EQ(reader.ReadInteger("One"), 1);
    ASSERT_TRUE(reader.OpenKey("\\Software\\B", false));
    EXPECT_EQ(reader.ReadInteger("Two"), 2);
}

TEST(RegistryUnwritable, CreatingFailsAndWritesAreDroppedSilently)
{
    // A folder that cannot be made, even by root: its parent is a file.
    TempRegistry base;
    TempRegistry::Put(base.Folder() + QStringLiteral("/file"), "x");
    const QByteArray previous = qgetenv("QUORVIX_REGISTRY_DIR");
    // The hive folder is pointed below a regular file, so it cannot be created and every create or
    // open fails.
    qputenv("QUORVIX_REGISTRY_DIR", QFile::encodeName(base.Folder() + QStringLiteral("/file/hives")));
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
        EXPECT_FALSE(reg.OpenKey("Software", false));
        // With no key open, the write goes to the root in memory; ValueExists sees it, but Flush
        // reports failure.
        reg.WriteInteger("AtTheRoot", 1);  // kept in memory only
        EXPECT_TRUE(reg.ValueExists("AtTheRoot"));
        EXPECT_FALSE(reg.Flush());
    }
    qputenv("QUORVIX_REGISTRY_DIR", previous);
    // The blocking file must be left untouched by the failed saves.
    EXPECT_EQ(TempRegistry::Bytes(base.Folder() + QStringLiteral("/file")), "x");
}

}  // namespace
}  // namespace qx
