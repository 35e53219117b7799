// Reads the content fingerprints that the comparison is going to ask for on
// background threads, so that reading files overlaps with the comparison and
// uses every core.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/content_file.h"
#include "search/content_digest.h"
#include "search/file_table.h"

namespace qx {

// The comparison asks for samples and checksums in an order of its own
// (run of equal keys after run); the files are read in table order instead,
// which is folder after folder: each file is then opened by its name in a
// folder that is already open, not by a path looked up anew from the top.
//   1. the sample of every file the comparison may look at, and with it the
//      checksum of every small file (one read gives both);
//   2. once every sample is known, the checksums of the larger files whose
//      sample another file of their run shares: the only ones the comparison
//      can ask for.
// Whatever the order, the comparison sees exactly the outcome of a read
// made at the moment it asks:
// - each prefetched result is handed out once; a second request for the same
//   value (a reference whose read failed being tried again) reads the file anew;
// - a value due in step 1 is waited for; so is one being read right now. Any
//   other value is read by the caller itself;
// - a checksum is a failure when AbortFlag is raised at the moment it is
//   handed out, as a read started then would fail after its first block.
// The prefetcher never touches the table's State, CRC or Sample fields.
// Where the comparison keeps the runs of files with equal keys: the table
// indices sorted by key, each index's place in that order, and for each
// place the end of its run. Only runs of two files or more are read.
struct RunLayout {
    const std::vector<std::uint32_t>& Order;
    const std::vector<std::uint32_t>& PositionOf;
    const std::vector<std::uint32_t>& RunEnd;

    // Whether a run begins at place p (its lowest table index stands there).
    bool StartsRun(std::uint32_t p) const { return p == 0 || RunEnd[p - 1] != RunEnd[p]; }
};

class ContentPrefetcher {
public:
    // `runs` must outlive the prefetcher and stay unchanged. `digests` (one
    // per file) receives the digest of each checksum the prefetcher reads,
    // written before the checksum is handed out and never after: the
    // caller's own array, so that digests are not kept twice. `whileWaiting`
    // is called over and over while the caller waits for a value (the
    // window keeps its message loop going).
    ContentPrefetcher(const FileVector& files, RunLayout runs, ContentDigest* digests, int threads,
                      std::function<void()> whileWaiting = {});
    ~ContentPrefetcher();
    ContentPrefetcher(const ContentPrefetcher&) = delete;
    ContentPrefetcher& operator=(const ContentPrefetcher&) = delete;

    bool Sample(std::size_t k, std::uint32_t& sample);
    bool Crc(std::size_t k, std::uint32_t& crc, ContentDigest& digest);

    // The values of one whole run of equal keys at once, for a caller that
    // has asked for none of them yet. `start` is the run's first place.
    // Waits until the sample of every member, and the checksum of every
    // member whose sample another member shares, have been read; when all
    // those reads succeeded, takes them and gives one entry per member in
    // run order (an empty file's sample and checksum are 0, its digest is
    // the caller's to fill). Otherwise (a read failed or is left to the
    // caller, or the search is stopping) nothing is taken and the answer
    // is false: the caller asks value by value as usual.
    struct RunValue {
        std::uint32_t Sample = 0;
        std::uint32_t Crc = 0;
        bool CrcKnown = false;  // the sample is shared, so the checksum is here
    };
    bool TakeRun(std::uint32_t start, std::vector<RunValue>& values);
    // Whether the last Sample or Crc that failed failed for good (see
    // ContentReader::LastFailureForGood).
    bool LastFailureForGood() const { return lastForGood_; }

    // How far the reading has come, for a progress bar: work done and work
    // in all, in bytes read plus kOpenCost for each file opened. The whole
    // is first an upper bound (every checksum that might be wanted) and
    // shrinks to what is actually read once the checksums are planned; what
    // is done may pass it (a file read again). Either may be read at any
    // time from any thread.
    static constexpr std::uint64_t kOpenCost = 32 * 1024;
    std::uint64_t WorkDone() const { return done_.load(std::memory_order_relaxed); }
    std::uint64_t WorkTotal() const
    {
        return sampleWork_ + checksumWork_.load(std::memory_order_relaxed);
    }

private:
    // The state of one value of one file. kQueued: step 1 will read it;
    // kFree: nobody has started it; kTakenOk: handed out after a read that
    // succeeded (planning step 2 still needs to know that).
    // kReadyGone: a failure that would not pass another time.
    enum : std::uint8_t { kFree, kQueued, kReading, kReadyFailed, kReadyGone, kReadyOk, kTaken, kTakenOk };
    struct Slot {
        std::atomic<std::uint8_t>& State;
        std::uint32_t& Value;
    };
    // Two values per file, the sample and then the checksum: 10 bytes a file.
    Slot SampleSlot(std::size_t k) { return {states_[2 * k], values_[2 * k]}; }
    Slot CrcSlot(std::size_t k) { return {states_[2 * k + 1], values_[2 * k + 1]}; }
    bool SampleReadOk(std::size_t k) const
    {
        const std::uint8_t s = states_[2 * k].load(std::memory_order_relaxed);
        return s == kReadyOk || s == kTakenOk;
    }
    bool CrcFree(std::size_t k) const { return states_[2 * k + 1].load(std::memory_order_relaxed) == kFree; }

    bool Stopping() const;
    void Work();
    void ReadSamples(std::size_t begin, std::size_t end, FolderCache& folders);
    void PlanChecksums();
    // Whether two or more of `sorted` ((sample, file or member) pairs in
    // order) have this sample.
    static bool SampleShared(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sorted,
                             std::uint32_t sample);
    bool WaitForPlan();
    void ReadChecksums(FolderCache& folders);
    void Notify();
    static bool Claim(Slot slot, std::uint8_t from);
    static void Publish(Slot slot, bool ok, std::uint32_t value, int error);
    // Publishes a checksum with its digest.
    void PublishCrc(std::size_t k, bool ok, std::uint32_t crc, const ContentDigest& digest, int error);
    bool Take(Slot slot, bool& ok, std::uint32_t& value, bool& forGood);
    // Waits a step (at most kWaitStep) for the value to leave `state`, and
    // lets the caller's message loop run.
    void WaitForChange(Slot slot, std::uint8_t state);
    // Waits while the value is due from a worker; its state then.
    std::uint8_t WaitUntilSettled(Slot slot, bool checksum);
    void CountCallerRead(std::uint64_t work);

    const FileVector& files_;
    const RunLayout runs_;
    std::function<void()> whileWaiting_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> states_;
    std::unique_ptr<std::uint32_t[]> values_;
    ContentDigest* digests_;  // the caller's, one per file

    // Step 1: the table in pieces, of which the files queued are read.
    std::size_t pieces_ = 0;
    std::atomic<std::size_t> nextPiece_{0};
    std::atomic<std::size_t> piecesLeft_{0};
    // Step 2: written once, by the thread that finishes step 1.
    std::vector<std::uint32_t> checksums_;
    std::atomic<bool> planned_{false};
    std::atomic<std::size_t> nextChecksum_{0};

    // Progress: step 1's work is known from the start; step 2's is an
    // estimate until planned. A read the caller makes itself counts as done
    // (mostly it is one a worker did not get to yet).
    std::uint64_t sampleWork_ = 0;
    std::atomic<std::uint64_t> checksumWork_{0};
    std::atomic<std::uint64_t> done_{0};

    std::atomic<bool> stop_{false};
    std::atomic<int> workers_{0};  // still running
    std::mutex mutex_;
    std::condition_variable progress_;  // a piece done, a plan made, a worker gone
    FolderCache callerFolders_;  // used only by the thread that asks for values
    bool lastForGood_ = false;   // likewise
    std::vector<std::thread> threads_;
};

}  // namespace qx
