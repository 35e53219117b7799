// The program's entry in the machine's list of installed software, written
// when the settings are saved, and the deletion of the settings with it.
#pragma once

#include <string>

namespace qx {

class TRegistry;

inline constexpr const char* kInstallRecordKeyPath =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvix";
inline constexpr const char* kContactAddress = "support@quorvix.plenarch.example";

// What the record says about the running program.
struct InstallRecordInfo {
    std::string DisplayName;  // the main window's caption
    std::string Version;      // "1.6.2.82"
    std::string ProgramFile;  // full path of the program file
    std::string Today;        // "yyyymmdd"
};

// Writes the installation record with `registry` (which it switches to the
// machine's hive). The maker's values go in once, the name, version and
// date with each new version, the size and places every time. Without
// write access to the machine's hive nothing is written and nothing said.
void WriteInstallRecord(TRegistry& registry, const InstallRecordInfo& info);

// Deletes the settings key, the maker's key when nothing else is left below
// it, and the installation record. A deletion that fails is skipped.
void DeleteSettingsAndInstallRecord();

}  // namespace qx
