// Reading one folder without following links: the entries with what the walk
// needs of each, sorted by name so that every file system gives one order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx {

enum class EntryKind : std::uint8_t {
    File,       // a regular file
    Directory,  // a real folder, not a link to one
    Other,      // a link, device, FIFO or socket: never collected nor opened
};

struct DirEntry {
    std::string Name;
    EntryKind Kind = EntryKind::Other;
    std::uint32_t Uid = 0;
    std::uint64_t Links = 0;
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    std::int64_t Size = 0;
    std::int64_t MtimeSec = 0;  // seconds since the epoch (UTC)
    // ns since the epoch (UTC); wraps around for times after 2262, so it
    // tells whether a file changed but is not a time to convert.
    std::int64_t MtimeNs = 0;
};

// An open folder. Owns its descriptor; movable, not copyable.
class DirReader {
public:
    DirReader() = default;
    ~DirReader();
    DirReader(DirReader&& other) noexcept;
    DirReader& operator=(DirReader&& other) noexcept;
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    // A folder the user named: a link given here is followed, since the
    // entry itself is the user's choice.
    static DirReader OpenPath(const std::string& path);
    // A subfolder found inside this one: never through a link.
    DirReader OpenChild(const std::string& name) const;
    // A subfolder found earlier, opened again by its full path: a link in
    // its last place is refused as OpenChild refuses it. Links further up
    // are followed, so only the identity tells which folder this is.
    static DirReader OpenFoundPath(const std::string& path);

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Dev() const { return dev_; }
    std::uint64_t Ino() const { return ino_; }

    // Reads every entry except "." and "..", and except names beginning with
    // '.' when `skipDotNames`, sorted by name (byte order). Entries that
    // vanish before they can be looked at are left out. Reading stops quietly
    // at an error, keeping what was read. `keepGoing`, when given, is asked
    // every few hundred entries and stops the reading when it says false.
    // Call once; the folder stays open for OpenChild.
    std::vector<DirEntry> ReadSorted(bool skipDotNames,
                                     const std::function<bool()>& keepGoing = {});
    // The same into `entries`; false when the reading stopped before the
    // end (an error, or `keepGoing` said no).
    bool ReadAllSorted(bool skipDotNames, std::vector<DirEntry>& entries,
                       const std::function<bool()>& keepGoing = {});

private:
    explicit DirReader(int fd);
    void Close();
    int fd_ = -1;
    bool read_ = false;  // reading began
    std::uint64_t dev_ = 0;
    std::uint64_t ino_ = 0;
};

}  // namespace qx
