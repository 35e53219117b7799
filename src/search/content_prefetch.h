// Reads the content fingerprints that the comparison is about to ask for on
// background threads, so that reading files overlaps with the comparison and
// uses both cores.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/content_file.h"
#include "search/file_table.h"

namespace qx {

// The comparison asks for samples and checksums in an order it alone knows
// exactly; the prefetcher only guesses it from the key buckets and works
// ahead. Whatever the guess, the comparison sees exactly the outcome of a
// read made at the moment it asks:
// - each prefetched result is handed out once; a second request for the same
//   value (a reference whose read failed being tried again) reads the file anew;
// - a value the prefetcher has not started is read by the caller itself; one
//   it is reading right now is waited for;
// - a checksum is a failure when AbortFlag is raised at the moment it is
//   handed out, as a read started then would fail after its first block.
// The prefetcher never touches the table's State, CRC or Sample fields.
class ContentPrefetcher {
public:
    // `members`: the table indices of files that will be compared with each
    // other, group after group, in the order in which the comparison will
    // reach them; `groupEnds`: where each group ends in `members`. A large
    // group is read in pieces, so that every thread has work.
    ContentPrefetcher(const FileVector& files, std::vector<std::uint32_t> members,
                      const std::vector<std::uint32_t>& groupEnds, int threads);
    ~ContentPrefetcher();
    ContentPrefetcher(const ContentPrefetcher&) = delete;
    ContentPrefetcher& operator=(const ContentPrefetcher&) = delete;

    bool Sample(std::size_t k, std::uint32_t& sample);
    bool Crc(std::size_t k, std::uint32_t& crc);

private:
    enum : std::uint8_t { kFree = 0, kReading = 1, kReady = 2, kTaken = 3 };
    // What is known of one value of one file. The two values of a file
    // share one record (12 bytes per file instead of 16).
    struct Values {
        std::atomic<std::uint8_t> SampleState{kFree};
        std::atomic<std::uint8_t> CrcState{kFree};
        bool SampleOk = false;
        bool CrcOk = false;
        std::uint32_t Sample = 0;
        std::uint32_t Crc = 0;
    };
    struct Slot {
        std::atomic<std::uint8_t>& State;
        bool& Ok;
        std::uint32_t& Value;
    };
    Slot SampleSlot(std::size_t k) { return {values_[k].SampleState, values_[k].SampleOk, values_[k].Sample}; }
    Slot CrcSlot(std::size_t k) { return {values_[k].CrcState, values_[k].CrcOk, values_[k].Crc}; }

    void Work();
    void PrefetchPiece(std::size_t begin, std::size_t end, FolderCache& folders);
    static bool Claim(Slot slot);
    static void Publish(Slot slot, bool ok, std::uint32_t value);
    static bool Take(Slot slot, bool& ok, std::uint32_t& value);

    const FileVector& files_;
    std::vector<std::uint32_t> members_;
    std::vector<std::uint32_t> pieceStarts_;  // pieces of the groups, and the end of the last
    std::unique_ptr<Values[]> values_;
    std::atomic<std::size_t> nextPiece_{0};
    std::atomic<bool> stop_{false};
    FolderCache callerFolders_;  // used only by the thread that asks for values
    std::vector<std::thread> threads_;
};

}  // namespace qx
