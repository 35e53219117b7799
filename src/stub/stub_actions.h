// What the uninstall program does outside its window: it finds out whether
// the program at the other end of its link is the Quorvix that started it,
// and removes what that Quorvix's install manifest lists, every step
// relative to the opened prefix folder and never through a link. Plain C++.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "uninstall/install_manifest.h"
#include "uninstall/uninstaller_link.h"
#include "platform/tr_text.h"

namespace qx::stub {

inline constexpr const char* kDefaultTitle = QX_TRANSLATE_NOOP("Quorvix", "Quorvix Uninstaller");
inline constexpr const char* kBeingRemoved = QX_TRANSLATE_NOOP("Quorvix", " and all of its components are being removed... Please be patient.");
inline constexpr const char* kClosingFiles = QX_TRANSLATE_NOOP("Quorvix", "Files are being closed to start uninstalling...");
inline constexpr const char* kRefusing =
    QX_TRANSLATE_NOOP("Quorvix", "This uninstaller only works if it is called by the application it has been designed for. If you found it in "
    "your Temp directory, you may safely delete it; this should have happened automatically anyway.");
inline constexpr const char* kCompleted = QX_TRANSLATE_NOOP("Quorvix", "Uninstallation has been completed.");
inline constexpr const char* kDeleting = QX_TRANSLATE_NOOP("Quorvix", "Deleting ");
inline constexpr const char* kRemoving = QX_TRANSLATE_NOOP("Quorvix", "Removing ");
inline constexpr const char* kLogLineStart = "\r\n-> ";
inline constexpr const char* kFmtCouldNotRemove = QX_TRANSLATE_NOOP("Quorvix", "Could not remove \"%s\", I/O-Error %d");
inline constexpr const char* kFmtFolderKept =
    QX_TRANSLATE_NOOP("Quorvix", "The directory \"%s\" has not been removed as it still contains user-generated files or is in use.");
inline constexpr const char* kFmtChangedKept =
    QX_TRANSLATE_NOOP("Quorvix", "\"%s\" has been changed since it was installed and has not been removed.");
inline constexpr const char* kFmtNotInstalled = QX_TRANSLATE_NOOP("Quorvix", "\"%s\" was not installed with Quorvix and has not been removed.");

// The link's descriptor from the first argument: decimal digits naming a
// descriptor above the standard ones; null otherwise.
std::optional<int> ParseLinkDescriptor(const char* argument);

// The program at the other end of the link, when it may give orders: `fd`
// is a connected Unix stream socket whose peer is this process's parent,
// running as this user, and the parent's program file (/proc/PID/exe) is a
// regular file, not a link, at the path it was started from.
struct TrustedParent {
    pid_t Pid = 0;
    std::string ProgramFile;
};
std::optional<TrustedParent> CheckParent(int fd);

// Removes what an install put in place. Each path a record names must be a
// file, the manifest or a created folder of the manifest; every other path
// is left alone and logged. A file goes only while it is still what was
// installed (size and SHA-256); a link in its place is removed as a link.
class InstalledTree {
public:
    explicit InstalledTree(InstalledCopy installed);
    ~InstalledTree();
    InstalledTree(const InstalledTree&) = delete;
    InstalledTree& operator=(const InstalledTree&) = delete;

    const InstalledCopy& Installed() const { return installed_; }
    // Empty on success, else the log entry (with its "\r\n-> ").
    std::string DeleteFile(const std::string& path);
    std::string RemoveFolder(const std::string& path);

private:
    // The folder holding `relative`'s last part, opened part by part from
    // the prefix without following links; -1 with errno set on failure.
    int OpenParent(const std::string& relative, std::string& leaf) const;

    InstalledCopy installed_;
    int prefixFd_ = -1;
};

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
