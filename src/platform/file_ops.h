// The file operations of deleting and moving checked files, behind an
// interface so that tests can make any of them fail on purpose.
//
// Every operation that removes or moves a file first checks that the file
// is still the one the search listed: same device, inode, size and
// modification time, and still a regular file (not followed if it has become
// a link). A file that changed since is left alone and the operation fails
// with kChangedSinceListed.
#pragma once

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace qx {

// What the search saw of a file.
struct FileIdentity {
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    std::int64_t Size = 0;
    std::int64_t MtimeNs = 0;
};

// The error of an operation refused because the file is no longer the one
// that was listed.
inline constexpr int kChangedSinceListed = ESTALE;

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

class FileOps {
public:
    virtual ~FileOps() = default;

    // Deletes the file at `path` if it is still the listed one.
    // Returns 0 or an errno value.
    virtual int DeleteListed(const std::string& path, const FileIdentity& listed) = 0;

    // Creates `folder` with every missing parent; 0 when it exists afterwards.
    virtual int CreateFolders(const std::string& folder) = 0;

    // Moves the listed file `from` to `to`, never replacing an existing file.
    // Across file systems the file is copied to a temporary file in the
    // target folder, flushed to disk, given the source's mode and times,
    // put in place without replacing, and only then is the source removed;
    // a failure at any step leaves the source as it was and nothing at `to`.
    // Should another program delete the source meanwhile, the file stays at
    // `to` (it may be its only copy left) and the move counts as done.
    // Returns 0 or an errno value.
    virtual int MoveListed(const std::string& from, const std::string& to, const FileIdentity& listed) = 0;

    // Bytes the caller may still write on the file system of `folder`, or
    // nothing when that cannot be found out.
    virtual std::optional<std::uint64_t> AvailableBytes(const std::string& folder) = 0;
};

// The steps of the real implementation, named for fault injection.
enum class FileStep {
    Unlink,        // deleting a listed file
    MakeFolder,    // one mkdir of CreateFolders
    Rename,        // the no-replace rename within one file system
    Link,          // the link of the link-and-unlink fallback
    UnlinkSource,  // removing the source after link or copy
    OpenSource,    // copy: opening the source
    CreateTemp,    // copy: creating the temporary file
    Write,         // copy: one block written (called once per block)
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
    };

    RealFileOps() = default;
    explicit RealFileOps(Options options) : options_(std::move(options)) {}

    int DeleteListed(const std::string& path, const FileIdentity& listed) override;
    int CreateFolders(const std::string& folder) override;
    int MoveListed(const std::string& from, const std::string& to, const FileIdentity& listed) override;
    std::optional<std::uint64_t> AvailableBytes(const std::string& folder) override;

private:
    int Fault(FileStep step) const { return options_.Fault ? options_.Fault(step) : 0; }
    int CopyAcross(const std::string& from, const std::string& to, const FileIdentity& listed);
    int LinkThenUnlink(const std::string& from, const std::string& to);
    void CleanStaleTemps(const std::string& folder);

    Options options_;
    std::set<std::string> cleanedFolders_;
};

// The real operations, shared by the window.
FileOps& SystemFileOps();

}  // namespace qx
