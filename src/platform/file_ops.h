// The file operations of deleting and moving checked files, behind an
// interface so that tests can make any of them fail on purpose.
//
// Every operation first opens the file's folder and checks that it is the
// folder the search walked, then works relative to that folder only. A file
// is removed or moved only while it is still the one the search listed:
// same device, inode, size and modification time, and still a regular file
// (not followed if it has become a link). A file or folder that changed
// since is left alone and the operation fails with kChangedSinceListed.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/folder_fd.h"
#include "platform/trash.h"

namespace qx {

// What the search saw of a file and of the folder it found it in.
struct FileIdentity {
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    std::int64_t Size = 0;
    std::int64_t MtimeNs = 0;
    std::uint64_t FolderDev = 0;
    std::uint64_t FolderIno = 0;
};

// A copy across file systems goes through an unnamed temporary file
// (O_TMPFILE) that gets its name only once it is complete and on disk: if
// the process dies, nothing is left. Where the target file system cannot
// make unnamed files, the temporary file is named
//   .quorvix-move-<pid>-<6 random characters>
// in the target folder. One left behind by a process that no longer runs
// (killed in the middle of a copy) is removed by the next copy into that
// folder; files of running processes and any other names are left alone.
inline constexpr const char* kTempPrefix = ".quorvix-move-";

// Whether `name` is such a temporary file name; gives the creator's pid.
std::optional<long> TempFileOwner(const std::string& name);

// How a delete removes a file: for good, or into the desktop's trash
// (platform/trash.h), where it can be restored from.
enum class Removal { Unlink, Trash };

// Why a delete was refused, beside errno values (which are positive).
inline constexpr int kKeptCopyChanged = -2;     // the kept copy is gone or no longer the listed file
inline constexpr int kKeptCopyDiffers = -3;     // its bytes differ from those of the file to delete
inline constexpr int kKeptCopyUnreadable = -4;  // it could not be read to the end
inline constexpr int kInUseByAnotherRun = -5;   // another Quorvix process is deleting or keeping it

// A delete takes an advisory lock (flock) on each file it relies on: an
// exclusive one on the file it removes, a shared one on the copy it keeps,
// neither waiting. So two Quorvix processes deleting at once, each keeping
// the copy the other removes, cannot both succeed: one of them finds the
// other's lock and leaves its file alone.

class FileOps {
public:
    virtual ~FileOps() = default;

    // 0 when the file at `path` is still the listed one, else the errno
    // that says why not.
    virtual int CheckListed(const std::string& path, const FileIdentity& listed) = 0;

    // Deletes the file at `path` if it is still the listed one, with no
    // copy to keep (the user chose to delete every copy). Returns 0 or an
    // errno value, kInUseByAnotherRun, or (into the trash) kNoTrashHere.
    virtual int DeleteListed(const std::string& path, const FileIdentity& listed, Removal removal) = 0;

    // Deletes the file at `path` only if, at that moment, it is still the
    // listed one and `keptPath` is still its listed file with exactly the
    // same bytes: both are opened inside their folders, checked against
    // what the search saw, locked, compared byte for byte, and checked again
    // right before the unlink. Returns 0, an errno value, kChangedSinceListed
    // (the file to delete changed), or one of the kKeptCopy... and
    // kInUseByAnotherRun reasons.
    virtual int DeleteDuplicate(const std::string& path, const FileIdentity& listed, const std::string& keptPath,
                                const FileIdentity& keptListed, Removal removal) = 0;

    // The end of a run of deletes: whatever the run kept open (folders, the
    // kept copy and its lock) is let go.
    virtual void EndRun() {}

    // Moves the listed file `from` into the folder `destination` +
    // `relative`, under its own name, never replacing an existing file. The
    // folders of `relative` are created and entered one level at a time and
    // never through a link (see EnterTargetFolder); they stay when the move
    // itself then fails. Across file systems the file is copied to a
    // temporary file in the target folder with its holes and extended
    // attributes, flushed to disk, given the source's owner (where allowed),
    // mode and times, put in place without replacing, and only then is the
    // source removed; a failure at any step leaves the source as it was and
    // nothing at the target. Should another program delete the source
    // meanwhile, the file stays at the target (it may be its only copy left)
    // and the move counts as done. Returns 0 or an errno value.
    virtual int MoveListed(const std::string& from, const FileIdentity& listed, const std::string& destination,
                           const std::string& relative) = 0;

    // Bytes the caller may still write on the file system of `folder`, or
    // nothing when that cannot be found out.
    virtual std::optional<std::uint64_t> AvailableBytes(const std::string& folder) = 0;
};

// The steps of the real implementation, named for fault injection.
enum class FileStep {
    Unlink,        // deleting a listed file
    Compare,       // comparing a file to delete with its kept copy (once per block)
    MakeFolder,    // one folder created below the destination
    Rename,        // the no-replace rename within one file system
    Link,          // the link of the link-and-unlink fallback
    UnlinkSource,  // removing the source after link or copy
    OpenSource,    // copy: opening the source
    CreateTemp,    // copy: creating the temporary file
    Write,         // copy: one block written (called once per block)
    Attributes,    // copy: giving the temporary file the source's mode
    Fsync,         // copy: flushing the temporary file
    Publish,       // copy: putting the temporary file in place
    StatFs,        // free space
};

// The real operations on the file system.
class RealFileOps : public FileOps {
public:
    struct Options {
        // Copy through an unnamed temporary file (O_TMPFILE) where the file
        // system supports it; nothing is left behind if the process dies.
        bool UnnamedTemp = true;
        // Copy even within one file system (tests of the copy path).
        bool AlwaysCopy = false;
        // Called before each step; a non-zero result makes the step fail
        // with that errno without doing it.
        std::function<int(FileStep)> Fault;
        // Size of one copied block.
        std::size_t BlockSize = 1 << 20;
        // Where the trash is (tests point the home trash elsewhere).
        TrashSetup Trash{};
    };

    RealFileOps() = default;
    explicit RealFileOps(Options options) : options_(std::move(options)) {}

    int CheckListed(const std::string& path, const FileIdentity& listed) override;
    int DeleteListed(const std::string& path, const FileIdentity& listed, Removal removal) override;
    int DeleteDuplicate(const std::string& path, const FileIdentity& listed, const std::string& keptPath,
                        const FileIdentity& keptListed, Removal removal) override;
    void EndRun() override;
    int MoveListed(const std::string& from, const FileIdentity& listed, const std::string& destination,
                   const std::string& relative) override;
    std::optional<std::uint64_t> AvailableBytes(const std::string& folder) override;

private:
    struct Place;  // a folder descriptor and a name in it
    // The folder of `path`, opened and checked to be the listed one, kept
    // open for the run; `name` is the file's name in it.
    int ListedFolder(const std::string& path, const FileIdentity& listed, int& folder, std::string& name);
    // The kept copy open and share-locked; kept over the deletes of its group.
    int HoldKept(const std::string& path, const FileIdentity& listed, int& fd, int& folder, std::string& name);
    int CompareContent(int victim, int kept, std::int64_t size);
    // The last step of a delete: the name goes, for good or into the trash.
    int Remove(int folder, const std::string& name, const std::string& path, const FileIdentity& listed,
               Removal removal);
    int Fault(FileStep step) const { return options_.Fault ? options_.Fault(step) : 0; }
    int CopyAcross(const Place& from, const Place& to, const FileIdentity& listed);
    int LinkThenUnlink(const Place& from, const Place& to);
    void CleanStaleTemps(int folderFd);

    Options options_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> cleanedFolders_;  // by device and inode

    struct OpenFolder {
        std::string Path;
        std::uint64_t Dev = 0;
        std::uint64_t Ino = 0;
        UniqueFd Fd;
    };
    std::vector<OpenFolder> folders_;  // the latest few, newest last
    struct KeptCopy {
        std::string Path;
        FileIdentity Listed;
        UniqueFd Fd;  // holds the shared lock
    };
    std::optional<KeptCopy> kept_;
    std::vector<unsigned char> compareBuffer_;
};

// The real operations, shared by the window.
FileOps& SystemFileOps();

}  // namespace qx
