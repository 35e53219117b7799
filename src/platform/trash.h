// Moving files to the desktop's trash, by the freedesktop.org Trash
// specification 1.0, so that the file manager (and `gio trash`) can show
// and restore them.
//
// A file on the file system of the user's data folder ($XDG_DATA_HOME,
// else ~/.local/share) goes to the home trash $XDG_DATA_HOME/Trash, with its
// absolute path in the info file. A file on any other file system goes to
// the trash at the top of that file system: $topdir/.Trash/$uid when
// $topdir/.Trash is a real folder (not a link) with the sticky bit, else
// $topdir/.Trash-$uid; its path in the info file is relative to $topdir.
// The info file is created first (never replacing one), then the file is
// renamed into files/ under the same name without replacing anything; a
// name taken in either folder gets a unique one. The rename never crosses
// file systems and nothing is ever copied: a file that cannot be trashed
// stays where it is, and the caller hears why.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace qx {

// Why a file could not be trashed, beside errno values.
inline constexpr int kNoTrashHere = -10;  // no trash folder can be had on the file's file system

struct TrashSetup {
    std::string DataHome;  // empty: $XDG_DATA_HOME, else $HOME/.local/share
    uid_t Uid = static_cast<uid_t>(-1);  // -1: the running user
    // The deletion time (seconds since the epoch); empty: now.
    std::function<std::time_t()> Now;
};

// The Path value of an info file: every byte but the unreserved ones and
// '/' written as %XX (so newlines, '%', spaces and bytes that are not UTF-8
// survive the round trip).
std::string TrashPathValue(const std::string& path);

// Moves the file `name` of the folder `folderFd` (whose full path, with the
// file's name, is `fullPath`) to the trash of its file system. `dev` is the
// file's device. Returns 0, an errno value, or kNoTrashHere.
int MoveToTrash(int folderFd, const std::string& name, const std::string& fullPath, std::uint64_t dev,
                const TrashSetup& setup = {});

// Where the trash of a file on the device `dev` under the folder `folderFd`
// is, and the Path value its info file would get: for tests and for the
// message that names a failure.
struct TrashPlace {
    std::string Folder;  // the trash folder (holding files/ and info/)
    bool Home = false;
};
int FindTrash(int folderFd, std::uint64_t dev, const TrashSetup& setup, TrashPlace& place, std::string& topDir);

}  // namespace qx
