// What the uninstall program does to the file system, and its texts. Plain
// C++: it deletes only regular files, removes only empty folders and never
// follows a link, whatever a record names.
#pragma once

#include <cstdint>
#include <string>

#include "uninstall/uninstaller_link.h"

namespace qx::stub {

inline constexpr const char* kDefaultTitle = "Quorvix Uninstaller";
inline constexpr const char* kBeingRemoved = " and all of its components are being removed... Please be patient.";
inline constexpr const char* kClosingFiles = "Files are being closed to start uninstalling...";
inline constexpr const char* kRefusing =
    "This uninstaller only works if it is called by the application it has been designed for. If you found it in "
    "your Temp directory, you may safely delete it; this should have happened automatically anyway.";
inline constexpr const char* kCompleted = "Uninstallation has been completed.";
inline constexpr const char* kDeleting = "Deleting ";
inline constexpr const char* kRemoving = "Removing ";
inline constexpr const char* kLogLineStart = "\r\n-> ";
inline constexpr const char* kFmtCouldNotRemove = "Could not remove \"%s\", I/O-Error %d";
inline constexpr const char* kFmtFolderKept =
    "The directory \"%s\" has not been removed as it still contains user-generated files or is in use.";

// The link number from the first argument: decimal digits only, else 0.
std::uint32_t ParseLinkNumber(const char* argument);

// Deletes a regular file (a link is never followed: it is not a regular
// file). Empty on success, else the log entry (with its "\r\n-> ").
std::string DeleteRecordFile(const std::string& path);
// Removes a folder if it is empty and really a folder (not a link to one).
// Empty on success, else the log entry.
std::string RemoveRecordFolder(const std::string& path);

// A descriptor that becomes readable when process `pid` ends (pidfd), or -1.
int OpenProcessForWaiting(std::uint32_t pid);
// Whether a process of that number still exists (for polling when it cannot
// be waited for); false also when it cannot be asked about at all.
bool ProcessStillThere(std::uint32_t pid);

// Removes `path` if it is still the very file this program runs from.
void RemoveOwnFile(const std::string& path);
// The file this program runs from.
std::string OwnFile();

}  // namespace qx::stub
