#include "search/content_prefetch.h"

#include <algorithm>
#include <unordered_map>

#include "search/abort_flag.h"
#include "search/content_reader.h"
#include "search/crc32.h"

namespace qx {

namespace {

// Files up to this size are read whole when their sample is read: one open
// and one read give both values, and the checksum of most small files is
// wanted anyway (they come in buckets of equal size and similar content).
constexpr std::size_t kReadWholeUpTo = 128u * 1024u;
// A group larger than this is read ahead in pieces of this many files.
constexpr std::uint32_t kPieceFiles = 512;

}  // namespace

ContentPrefetcher::ContentPrefetcher(const FileVector& files, std::vector<std::uint32_t> members,
                                     const std::vector<std::uint32_t>& groupEnds, int threads)
    : files_(files),
      members_(std::move(members)),
      values_(new Values[files.size()])
{
    std::uint32_t begin = 0;
    for (std::uint32_t end : groupEnds) {
        for (; begin < end; begin += std::min(kPieceFiles, end - begin))
            pieceStarts_.push_back(begin);
    }
    pieceStarts_.push_back(begin);
    for (int t = 0; t < threads; ++t)
        threads_.emplace_back([this] { Work(); });
}

ContentPrefetcher::~ContentPrefetcher()
{
    stop_ = true;
    for (std::thread& t : threads_)
        t.join();
}

bool ContentPrefetcher::Claim(Slot slot)
{
    std::uint8_t expected = kFree;
    return slot.State.compare_exchange_strong(expected, kReading, std::memory_order_acq_rel);
}

void ContentPrefetcher::Publish(Slot slot, bool ok, std::uint32_t value)
{
    slot.Ok = ok;
    slot.Value = value;
    slot.State.store(kReady, std::memory_order_release);
    slot.State.notify_all();
}

void ContentPrefetcher::Work()
{
    FolderCache folders;
    for (;;) {
        if (stop_.load(std::memory_order_relaxed) || AbortFlag.load(std::memory_order_relaxed))
            return;
        const std::size_t piece = nextPiece_.fetch_add(1, std::memory_order_relaxed);
        if (piece + 1 >= pieceStarts_.size())
            return;
        PrefetchPiece(pieceStarts_[piece], pieceStarts_[piece + 1], folders);
    }
}

void ContentPrefetcher::PrefetchPiece(std::size_t begin, std::size_t end, FolderCache& folders)
{
    // Samples first (with the checksums of small files), then the checksums
    // of the larger members whose sample another member of the piece
    // shares: the only ones the comparison can ask for (a match across two
    // pieces of a large group is left to the comparison to read).
    std::unordered_map<std::uint32_t, int> sampleCount;
    std::vector<std::size_t> sampled;
    for (std::size_t m = begin; m < end; ++m) {
        const std::size_t k = members_[m];
        // Stopping early still goes through the loop below, which gives back
        // the checksum slots claimed so far: the comparison may be waiting on one.
        if (stop_.load(std::memory_order_relaxed) || AbortFlag.load(std::memory_order_relaxed))
            break;
        if (!Claim(SampleSlot(k)))
            continue;
        const bool wantCrc = Claim(CrcSlot(k));
        const Fingerprints f = FileFingerprints(ContentRefOf(files_[k], folders), wantCrc ? kReadWholeUpTo : 0);
        Publish(SampleSlot(k), f.SampleOk, f.Sample);
        if (wantCrc) {
            if (f.CrcTried)
                Publish(CrcSlot(k), f.CrcOk, f.Crc);
            else
                sampled.push_back(k);  // still claimed: read below or released
        }
        if (f.SampleOk)
            ++sampleCount[f.Sample];
    }
    for (std::size_t k : sampled) {
        const bool stopping = stop_.load(std::memory_order_relaxed) || AbortFlag.load(std::memory_order_relaxed);
        const Slot s = SampleSlot(k);
        if (stopping || !s.Ok || sampleCount[s.Value] < 2) {
            // Not worth reading (or no time): give the slot back to the caller.
            CrcSlot(k).State.store(kFree, std::memory_order_release);
            CrcSlot(k).State.notify_all();
            continue;
        }
        std::uint32_t crc = 0;
        // Stopped only once the comparison is over, when nobody takes the result.
        const bool ok = FileCRC32(ContentRefOf(files_[k], folders), crc, &stop_);
        Publish(CrcSlot(k), ok, crc);
    }
}

bool ContentPrefetcher::Take(Slot slot, bool& ok, std::uint32_t& value)
{
    for (;;) {
        std::uint8_t state = slot.State.load(std::memory_order_acquire);
        if (state == kReady) {
            ok = slot.Ok;
            value = slot.Value;
            slot.State.store(kTaken, std::memory_order_relaxed);
            return true;
        }
        if (state == kTaken)
            return false;
        if (state == kFree) {
            // Read it here; the prefetcher must not start it any more.
            if (slot.State.compare_exchange_strong(state, kTaken, std::memory_order_acq_rel))
                return false;
            continue;
        }
        slot.State.wait(kReading, std::memory_order_acquire);
    }
}

bool ContentPrefetcher::Sample(std::size_t k, std::uint32_t& sample)
{
    bool ok = false;
    std::uint32_t value = 0;
    if (Take(SampleSlot(k), ok, value)) {
        sample = value;
        return ok;
    }
    return FileSample(ContentRefOf(files_[k], callerFolders_), sample);
}

bool ContentPrefetcher::Crc(std::size_t k, std::uint32_t& crc)
{
    bool ok = false;
    std::uint32_t value = 0;
    if (Take(CrcSlot(k), ok, value)) {
        crc = value;
        return ok && !AbortFlag.load(std::memory_order_relaxed);
    }
    return FileCRC32(ContentRefOf(files_[k], callerFolders_), crc);
}

}  // namespace qx
