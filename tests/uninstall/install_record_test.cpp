// The installation record in the machine's hive: what goes in once, what
// with each new version, and what every time.
#include "uninstall/install_record.h"

#include <gtest/gtest.h>

#include "settings/registry.h"
#include "support/temp_tree.h"
#include "support_gui/temp_registry.h"

namespace qx {
namespace {

class InstallRecordTest : public ::testing::Test {
protected:
    InstallRecordInfo Info(const std::string& version, const std::string& today)
    {
        return {"Quorvix", version, program, today};
    }

    void Save(const InstallRecordInfo& info)
    {
        TRegistry reg;
        WriteInstallRecord(reg, info);
    }

    // The record's values as text ("" for a missing one; DWORDs in decimal).
    std::string Value(const char* name)
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!reg.OpenKey(kInstallRecordKeyPath, false) || !reg.ValueExists(name))
            return "";
        return reg.GetDataType(name) == RegType::Dword ? std::to_string(reg.ReadInteger(name)) : reg.ReadString(name);
    }

    void Put(const char* name, const std::string& text)
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(kInstallRecordKeyPath, true));
        reg.WriteString(name, text);
    }

    test::TempRegistry hives;
    test::TempTree tree;
    std::string program = tree.File("app/quorvix", std::string(700000, 'p'));
};

TEST_F(InstallRecordTest, OnceEachVersionAndEveryTime)
{
    Save(Info("1.6.2.82", "20261213"));
    const std::vector<std::pair<const char*, std::string>> first = {
        {"Contact", kContactAddress},
        {"Publisher", "Plenarch"},
        {"URLInfoAbout", "https://quorvix.plenarch.example/"},
        {"NoModify", "1"},
        {"NoRepair", "1"},
        {"DisplayName", "Quorvix"},
        {"DisplayVersion", "1.6.2.82"},
        {"InstallDate", "20261213"},
        {"EstimatedSize", "683"},
        {"UninstallString", program + " -uninstall"},
        {"InstallLocation", tree.Root() + "app/"},
        {"DisplayIcon", program},
    };
    for (const auto& [name, value] : first)
        EXPECT_EQ(Value(name), value) << name;

    // Same version: only the four every-time values are written again.
    Put("Publisher", "changed");
    Put("InstallDate", "19990101");
    tree.File("app/qx-help.rtf", std::string(2000, 'h'));
    InstallRecordInfo same = Info("1.6.2.82", "20270101");
    same.DisplayName = "Renamed";
    Save(same);
    EXPECT_EQ(Value("Publisher"), "changed");
    EXPECT_EQ(Value("DisplayName"), "Quorvix");
    EXPECT_EQ(Value("InstallDate"), "19990101");
    EXPECT_EQ(Value("EstimatedSize"), "685");  // (700000 + 2000) / 1024

    // A new version: name, version and date too, but never the maker's
    // values while a name is there.
    Save(Info("1.7", "20270202"));
    EXPECT_EQ(Value("DisplayVersion"), "1.7");
    EXPECT_EQ(Value("InstallDate"), "20270202");
    EXPECT_EQ(Value("Publisher"), "changed");
}

TEST_F(InstallRecordTest, VersionOfAnotherTypeIsPutRight)
{
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey(kInstallRecordKeyPath, true));
        reg.WriteInteger("DisplayVersion", 7);
    }
    EXPECT_NO_THROW(Save(Info("1.6.2.82", "20261213")));
    EXPECT_EQ(Value("DisplayVersion"), "1.6.2.82");
}

TEST_F(InstallRecordTest, SizeCountsMissingFilesAsZero)
{
    InstallRecordInfo info = Info("1", "20261213");
    info.ProgramFile = tree.Root() + "app/gone";
    Save(info);
    EXPECT_EQ(Value("EstimatedSize"), "0");
}

TEST_F(InstallRecordTest, WithoutWriteAccessNothingIsWrittenOrSaid)
{
    // A hive folder that cannot be created stands for a machine hive the
    // user may not write.
    const std::string blocker = tree.File("blocker", "x");
    const QByteArray saved = qgetenv("QUORVIX_REGISTRY_DIR");
    qputenv("QUORVIX_REGISTRY_DIR", QByteArray::fromStdString(blocker + "/hives"));
    EXPECT_NO_THROW(Save(Info("1", "20261213")));
    qputenv("QUORVIX_REGISTRY_DIR", saved);
    EXPECT_EQ(Value("DisplayName"), "");
}

}  // namespace
}  // namespace qx
