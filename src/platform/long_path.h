// Opening a path of any length. The system takes at most PATH_MAX bytes in
// one call; a longer path is opened a piece at a time, each piece relative
// to the folder the one before it opened.
#pragma once

#include <sys/types.h>

#include <string>

namespace qx {

// Like ::openat(dirFd, path, flags, mode), also for paths longer than the
// system takes at once. The folders of a long path are then opened in
// pieces that end at a '/', following links on the way as the whole path
// would; `flags` (O_NOFOLLOW among them) apply to the last piece only.
// Returns the descriptor, or -1 with errno set.
int OpenAnyLength(int dirFd, const std::string& path, int flags, mode_t mode = 0);

}  // namespace qx
