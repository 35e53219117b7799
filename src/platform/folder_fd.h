// The folders delete and move act in, opened once so that every later step
// works relative to a folder descriptor: renaming or replacing a folder on
// the path afterwards cannot send a step anywhere else.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/unique_fd.h"

namespace qx {

// The error of a step refused because the file or folder is no longer the
// one the search listed.
inline constexpr int kChangedSinceListed = ESTALE;

// The error of a move refused because a folder on the way below the
// destination is a link, or belongs to another user: it could lead the file
// elsewhere, or hand it to a stranger.
inline constexpr int kUnsafeTargetFolder = ELOOP;

// Opens the folder `path` and checks that it is the folder with the identity
// `dev`/`ino` the search recorded. The path may pass through links: the user
// may have searched a folder through one, and what counts is only that the
// folder reached is the one the search walked. The descriptor is only good
// for the *at calls and fstat (O_PATH), so that a folder the user may change
// but not list still works. Returns 0, an errno value, or
// kChangedSinceListed.
int OpenListedFolder(const std::string& path, std::uint64_t dev, std::uint64_t ino, UniqueFd& out);

// Opens `destination` (a link there is followed: it is the user's choice;
// when missing it is created with its parents, as a path) and then each
// folder of `relative` (names separated by '/') in turn, one level
// at a time, creating the missing ones. A level is never entered through a
// link, nor when it is no folder or belongs to anyone but the running user
// or root: the move fails with kUnsafeTargetFolder or ENOTDIR instead. The
// names "." and ".." are refused (EINVAL): a level may only go down.
// `beforeMkdir`, when set, runs before each folder is created; a non-zero
// result fails the step with that errno.
int EnterTargetFolder(const std::string& destination, const std::string& relative,
                      const std::function<int()>& beforeMkdir, UniqueFd& out);

// An ordinary descriptor of the folder `dirFd` (which may be O_PATH) refers
// to, for reading it or flushing it; -1 when it cannot be opened.
UniqueFd ReopenFolder(int dirFd);

}  // namespace qx
