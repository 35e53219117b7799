// Reading the content of collected files: opened by name inside their folder,
// with the folders of the files read last kept open, so that the files of
// one folder cost one path lookup together instead of one each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// A file to read: its name inside an open folder, or a whole path with
// kCurrentFolder. Folder -1 opens nothing.
struct ContentFileRef {
    int Folder = -1;
    const char* Name = "";
};

// Stands for "no folder": Name is then a path of its own.
extern const int kCurrentFolder;

// Why a file could not be read, beside errno values: it is no regular file
// (any more).
inline constexpr int kNotRegularFile = -30;

// Whether a read that failed with `error` would fail again however often it
// were tried within one search: no permission, gone, no regular file, a
// loop of links. Others (an I/O error, no descriptors left, a file that
// changed while it was read) may pass.
bool FailsForGood(int error);

// The folders whose files were read last, open. A folder is opened on the
// second of its files asked for while it is still among the last ones: a
// file whose folder is not open is opened by its full path, which costs no
// more than before, so files scattered over many folders lose nothing and
// the files of one folder read together gain. One cache per thread.
class FolderCache {
public:
    explicit FolderCache(std::size_t capacity = 16);
    ~FolderCache();
    FolderCache(const FolderCache&) = delete;
    FolderCache& operator=(const FolderCache&) = delete;

    // Where to read the file `name` of `folder` (a path ending in '/'):
    // by name in the open folder, or by its full path. Paths of any length
    // are read. The reference is valid until the next call. `folder` is
    // recognised by its address first: callers pass the same string object
    // for every file of a folder.
    ContentFileRef File(const std::string& folder, const std::string& name);

    // A descriptor of `folder`, opened now if need be; -1 when it cannot be
    // opened. Valid until `capacity` other folders have been asked for.
    int Open(const std::string& folder);

private:
    struct Entry {
        const std::string* Key = nullptr;
        std::string Path;
        int Fd = -1;  // -1: seen once, not opened
        std::uint64_t LastUse = 0;
    };
    Entry* Find(const std::string& folder);
    Entry& Take(const std::string& folder);
    std::vector<Entry> entries_;
    std::size_t capacity_;
    std::uint64_t uses_ = 0;
    std::string fullPath_;
};
// An open file; closes itself.
class ContentFile {
public:
    // Opens a regular file for reading, whatever the length of its path;
    // never follows a link in the last component and never blocks (a FIFO
    // that slipped in would hang the search); anything but a regular file
    // is refused after the open.
    explicit ContentFile(const ContentFileRef& ref);
    // Opens the same way but does not look at what was opened yet, for a
    // caller that can tell from a first read that it got the regular file
    // it expected; otherwise it calls CheckRegular before relying on Size.
    enum UncheckedTag { Unchecked };
    ContentFile(const ContentFileRef& ref, UncheckedTag);
    ~ContentFile();
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Why the file is not open: an errno value or kNotRegularFile.
    int Error() const { return error_; }
    int Descriptor() const { return fd_; }
    // Refuses (and closes) anything but a regular file; takes its size.
    bool CheckRegular();
    std::int64_t Size() const { return size_; }  // as the open file reports it
    // Tells the system the file is read from start to end.
    void ExpectSequentialReads() const;
    // Exactly `length` bytes at `offset`; a short read (the file shrank) fails.
    bool ReadExactly(void* buffer, std::size_t length, std::int64_t offset) const;
    // Up to `length` bytes at `offset`: fewer only at the end of the file or
    // on an error.
    std::size_t ReadUpTo(void* buffer, std::size_t length, std::int64_t offset) const;
    // One read of up to `length` bytes at `offset`: fewer also when the
    // system delivers fewer at once; 0 on an error.
    std::size_t ReadOnce(void* buffer, std::size_t length, std::int64_t offset) const;
    // Where the data at or after `offset` begins, and where the hole after
    // data at `offset` begins (the file system's SEEK_DATA and SEEK_HOLE).
    // -1 when the file system cannot tell: then everything counts as data.
    // NextData gives `end` when only a hole follows up to `end`.
    std::int64_t NextData(std::int64_t offset, std::int64_t end) const;
    std::int64_t NextHole(std::int64_t offset, std::int64_t end) const;

private:
    int fd_ = -1;
    int error_ = 0;
    std::int64_t size_ = 0;
};

}  // namespace qx
