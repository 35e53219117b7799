#include "uninstall/install_record.h"

#include <cstdint>

#include "uninstall/file_size_or_zero.h"
#include "settings/registry.h"
#include "settings/settings_keys.h"
#include "uninstall/uninstall_files.h"
#include "uninstall/uninstaller_link.h"

namespace qx {
namespace {

// A version stored with another type than text reads as no version, so the
// record is put right instead of the error ending the save.
std::string StoredVersion(TRegistry& registry)
{
    try {
        return registry.ReadString("DisplayVersion");
    } catch (const RegistryError&) {
        return {};
    }
}

}  // namespace

void WriteInstallRecord(TRegistry& registry, const InstallRecordInfo& info)
{
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(kInstallRecordKeyPath, true))
        return;
    if (!registry.ValueExists("DisplayName")) {
        registry.WriteString("Contact", kContactAddress);
        registry.WriteString("Publisher", "Plenarch");
        registry.WriteString("URLInfoAbout", kProductWebAddress);
        registry.WriteInteger("NoModify", 1);
        registry.WriteInteger("NoRepair", 1);
    }
    if (StoredVersion(registry) != info.Version) {
        registry.WriteString("DisplayName", info.DisplayName);
        registry.WriteString("DisplayVersion", info.Version);
        registry.WriteString("InstallDate", info.Today);
    }
    const std::string folder = FolderOf(info.ProgramFile);
    // Summed as 32-bit numbers, as the sizes themselves are.
    const std::uint32_t bytes = FileSizeOrZero(info.ProgramFile) + FileSizeOrZero(folder + kHelpFileName);
    registry.WriteInteger("EstimatedSize", static_cast<std::int32_t>(bytes / 1024));
    registry.WriteString("UninstallString", info.ProgramFile + " -uninstall");
    registry.WriteString("InstallLocation", folder);
    registry.WriteString("DisplayIcon", info.ProgramFile);
    registry.CloseKey();
}

void DeleteSettingsAndInstallRecord()
{
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    registry.DeleteKey(kSettingsKeyPath);
    if (registry.OpenKey(kMakerKeyPath, false)) {
        // Another product of the maker keeps the maker's key.
        const bool empty = !registry.HasSubKeys();
        registry.CloseKey();
        if (empty)
            registry.DeleteKey(kMakerKeyPath);
    }
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.DeleteKey(kInstallRecordKeyPath);
}

}  // namespace qx
