// The file table of one search: every collected file, in walk order.
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace qx {

// Flags of TFileInfos::State. No flag is ever cleared during a run.
enum : std::uint8_t {
    fiListed = 1,       // takes no further part: shown in the result list, or unreadable
    fiCRCKnown = 2,     // CRC holds the computed CRC-32
    fiSampleKnown = 4,  // Sample holds the computed content sample
    // Beside the three above: a read of the file failed and would fail
    // again (fiFailed), or failed once in a way that may pass (fiRetried; a
    // second failure counts as for good). A file that failed for good is
    // not read again, not even as the reference of its own pass.
    fiFailed = 8,
    fiRetried = 16,
};

// The criteria of a search, one byte of flags.
enum : std::uint8_t {
    ccName = 1,
    ccSize = 2,
    ccDate = 4,
    ccCRC = 8,
};
using CompareCriteriaSet = std::uint8_t;

// Criteria of the last search; set when a search enters the busy state and
// kept until the next one (sorting and export read it).
extern CompareCriteriaSet CompareCriteria;

// One folder that files were collected from, shared by its files: its path
// and its identity as the walk saw it, so that a later delete or move can
// tell it still acts in that same folder. Kept once per folder, not per file.
struct FolderRecord {
    std::string Path;                 // ends in '/'
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    // The device its files are on. A file is on its folder's device unless
    // something is mounted over its name, or a layered file system reports
    // the device of the layer it comes from; files on another device than
    // the first of their folder get a record of their own (same folder).
    // Kept here rather than in every file's record: 8 bytes less per file.
    std::uint64_t FilesDev = 0;
};

// One collected file.
struct TFileInfos {
    std::string Name;                 // name without folder, as enumerated
    const FolderRecord* Folder = nullptr;  // the folder the walk found it in
    std::int64_t Size = 0;            // bytes; files of any size are collected
    std::uint32_t Time = 0;           // DOS date-time stamp of the local modification time
    std::uint32_t CRC = 0;            // valid while fiCRCKnown
    std::uint32_t Sample = 0;         // 4 bytes in file order, valid while fiSampleKnown
    std::uint8_t State = 0;

    // Identity of the file as the walk saw it (with Dev()), so that a later
    // delete or move can tell whether it is still the same file.
    std::uint64_t Ino = 0;
    std::int64_t MtimeNs = 0;         // modification time, ns since the epoch (UTC)

    const std::string& Path() const { return Folder->Path; }
    std::uint64_t Dev() const { return Folder->FilesDev; }
    std::string FullPath() const { return Folder->Path + Name; }
};

// A growing array in fixed chunks of 16,384 records. Growing never moves or
// copies a record, so the table never exists twice in memory (a plain vector
// briefly holds the old and the new block at every reallocation, which
// dominated the peak memory of a large search), and records keep their
// addresses. Trimming (once the walk is done) reallocates only the last
// chunk, which then takes no more records: growing it again would move them.
template <typename T, std::size_t ChunkSize = 16384>
class ChunkedVector {
public:
    template <typename V, typename R>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = R*;
        using reference = R&;
        Iter(V* v, std::size_t i) : v_(v), i_(i) {}
        R& operator*() const { return (*v_)[i_]; }
        R* operator->() const { return &(*v_)[i_]; }
        Iter& operator++() { ++i_; return *this; }
        Iter operator++(int) { Iter t = *this; ++i_; return t; }
        bool operator==(const Iter& o) const { return i_ == o.i_; }
        bool operator!=(const Iter& o) const { return i_ != o.i_; }

    private:
        V* v_;
        std::size_t i_;
    };
    using iterator = Iter<ChunkedVector, T>;
    using const_iterator = Iter<const ChunkedVector, const T>;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return chunks_[i / ChunkSize][i % ChunkSize]; }
    const T& operator[](std::size_t i) const { return chunks_[i / ChunkSize][i % ChunkSize]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    // Throws std::logic_error after shrink_to_fit has trimmed the last chunk.
    T& emplace_back()
    {
        if (chunks_.empty() || chunks_.back().size() == ChunkSize) {
            chunks_.emplace_back();
            chunks_.back().reserve(ChunkSize);
        } else if (chunks_.back().size() == chunks_.back().capacity()) {
            throw std::logic_error("ChunkedVector: no records may follow shrink_to_fit");
        }
        ++size_;
        return chunks_.back().emplace_back();
    }
    void push_back(T&& value) { emplace_back() = std::move(value); }
    void push_back(const T& value) { emplace_back() = value; }

    // Slots allocated, used or not.
    std::size_t capacity() const
    {
        std::size_t n = 0;
        for (const auto& c : chunks_)
            n += c.capacity();
        return n;
    }
    void clear()
    {
        chunks_.clear();
        chunks_.shrink_to_fit();
        size_ = 0;
    }
    // Frees the unused slots of the last chunk.
    void shrink_to_fit()
    {
        if (!chunks_.empty())
            chunks_.back().shrink_to_fit();
        chunks_.shrink_to_fit();
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
};

using FileVector = ChunkedVector<TFileInfos>;

// The table one search fills. Folder strings live in a deque, whose elements
// never move, so a file can point at its folder's string.
struct FileTable {
    std::deque<FolderRecord> Folders;
    FileVector Files;

    std::size_t FileCount() const { return Files.size(); }
    void Clear()
    {
        Files.clear();
        Files.shrink_to_fit();
        Folders.clear();
    }
};

}  // namespace qx
