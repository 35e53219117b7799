// Which files an uninstall removes, and where the uninstall program is
// written out. Plain C++ over the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uninstall/install_manifest.h"

namespace qx {

inline constexpr const char* kHelpFileName = "qx-help.rtf";

// The folder of a file path, with its trailing "/".
std::string FolderOf(const std::string& path);

// What the stub is told to do, in order: wait for the process, delete the
// files, remove the folders if they are empty.
struct UninstallPlan {
    std::uint32_t ProcessId = 0;
    std::vector<std::string> Files;
    std::vector<std::string> Folders;
};

// The installed files of the manifest in its order, its links, then the
// manifest itself; then the folders the install created, deepest first (each with
// its trailing "/"). Full paths.
UninstallPlan PlanUninstall(const InstalledCopy& installed, std::uint32_t processId);

// The stub's file in `tempFolder` (with its trailing "/"): "QXuninst", and
// while an entry of that name exists, one more "x": QXuninstx, QXuninstxx ...
std::string StubFileName(const std::string& tempFolder);

// Writes the stub as a new executable file of the user's own; never replaces
// or follows anything that is already there. False on any failure (a
// partly written file is removed).
bool WriteStubFile(const std::string& path, const std::string& bytes);

}  // namespace qx
