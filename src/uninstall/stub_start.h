// Where the uninstall program is written out and how it is started: from a
// folder whose file system lets programs run, with one end of the link's
// socket pair as the only descriptor it inherits besides the standard ones.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qx {

// The descriptor number the uninstall program finds its end of the link
// under, and gets as its argument.
inline constexpr int kStubLinkDescriptor = 3;

// Whether programs may not run from `folder` (its file system is mounted
// noexec); also true when that cannot be asked.
bool MountedNoExec(const std::string& folder);

// Folders to write the uninstall program to, best first: the temporary
// folder, $XDG_RUNTIME_DIR, the user's cache folder ($XDG_CACHE_HOME or
// ~/.cache); each with its trailing "/", only when it is a folder and not
// mounted noexec.
std::vector<std::string> StubFolders();

// Starts `path` with no shell, its argument the link's descriptor number,
// `linkFd` as that descriptor and, when `outputFd` is not -1, that as its
// standard output. The pid, or -1 when it could not be started (a program
// that cannot run there counts as not started).
pid_t StartWithLink(const std::string& path, int linkFd, int outputFd = -1);

}  // namespace qx
