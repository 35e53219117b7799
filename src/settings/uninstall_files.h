// Which files an uninstall removes, and where the uninstall program is
// written out. Plain C++ over the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

inline constexpr const char* kHelpFileName = "qx-help.rtf";
inline constexpr const char* kFindProgramName = "quorvix-find";
// The installed layout: the program folder is <prefix>/lib/quorvix/, the
// desktop entry and icon go under <prefix>/share/.
inline constexpr const char* kProgramFolderTail = "lib/quorvix/";
inline constexpr const char* kDesktopEntryPath = "share/applications/Pln.Quorvix.desktop";
inline constexpr const char* kIconPath = "share/icons/hicolor/scalable/apps/Pln.Quorvix.svg";
// The links <prefix>/bin/<name> to the programs of the program folder.
inline constexpr const char* kBinFolder = "bin/";

// The folder of a file path, with its trailing "/".
std::string FolderOf(const std::string& path);

// What the stub is told to do, in order: wait for the process, delete the
// files, remove the folder if it is empty.
struct UninstallPlan {
    std::uint32_t ProcessId = 0;
    std::vector<std::string> Files;
    std::string Folder;
};

// The program file always; then, only those that exist: quorvix-find and the
// help file next to it, and when the program sits in an installed layout
// (<prefix>/lib/quorvix/), the desktop entry and icon of that prefix.
UninstallPlan PlanUninstall(const std::string& programFile, std::uint32_t processId);

// In an installed layout, removes the links <prefix>/bin/quorvix and
// <prefix>/bin/quorvix-find that the install made (links with that exact
// text only). Nobody runs a program through a link, so they can go before
// the programs themselves do.
void RemoveInstalledLinks(const std::string& programFile);

// The stub's file in `tempFolder` (with its trailing "/"): "QXuninst", and
// while an entry of that name exists, one more "x": QXuninstx, QXuninstxx ...
std::string StubFileName(const std::string& tempFolder);

// Writes the stub as a new executable file of the user's own; never replaces
// or follows anything that is already there. False on any failure (a
// partly written file is removed).
bool WriteStubFile(const std::string& path, const std::string& bytes);

}  // namespace qx
