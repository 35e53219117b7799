// The file table of one search: every collected file, in walk order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace qx {

// Flags of TFileInfos::State. No flag is ever cleared during a run.
enum : std::uint8_t {
    fiListed = 1,       // takes no further part: shown in the result list, or unreadable
    fiCRCKnown = 2,     // CRC holds the computed CRC-32
    fiSampleKnown = 4,  // Sample holds the computed content sample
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

// One collected file.
struct TFileInfos {
    std::string Name;                 // name without folder, as enumerated
    const std::string* Path = nullptr;  // folder ending in '/', shared by the folder's files
    std::int32_t Size = 0;            // 0 <= Size < 2^31 (larger files are never collected)
    std::uint32_t Time = 0;           // DOS date-time stamp of the local modification time
    std::uint32_t CRC = 0;            // valid while fiCRCKnown
    std::uint32_t Sample = 0;         // 4 bytes in file order, valid while fiSampleKnown
    std::uint8_t State = 0;

    // Identity of the file as the walk saw it, so that a later delete or move
    // can tell whether it is still the same file.
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    std::int64_t MtimeNs = 0;         // modification time, ns since the epoch (UTC)

    std::string FullPath() const { return *Path + Name; }
};

// The table one search fills. Folder strings live in a deque, whose elements
// never move, so a file can point at its folder's string.
struct FileTable {
    std::deque<std::string> Folders;
    std::vector<TFileInfos> Files;

    std::size_t FileCount() const { return Files.size(); }
    void Clear()
    {
        Files.clear();
        Files.shrink_to_fit();
        Folders.clear();
    }
};

}  // namespace qx
