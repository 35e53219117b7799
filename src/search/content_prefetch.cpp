#include "search/content_prefetch.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "search/abort_flag.h"
#include "search/content_reader.h"
#include "search/crc32.h"

namespace qx {

namespace {

// Files up to this size are read whole when their sample is read: one open
// and one read give both values, and the checksum of most small files is
// wanted anyway (they come in runs of equal size and similar content).
constexpr std::int64_t kReadWholeUpTo = 128 * 1024;
// Step 1 hands out the files in pieces of this many: small enough that
// every thread has work and that a caller waiting for one file is woken
// soon, large enough that the folders of a piece are opened once.
constexpr std::size_t kPieceFiles = 256;
// A caller waiting for a value wakes at least this often to keep its
// message loop going and to see an abort.
constexpr std::chrono::milliseconds kWaitStep{10};

}  // namespace

ContentPrefetcher::ContentPrefetcher(const FileVector& files, RunLayout runs, ContentDigest* digests, int threads,
                                     std::function<void()> whileWaiting)
    : files_(files),
      runs_(runs),
      whileWaiting_(std::move(whileWaiting)),
      states_(new std::atomic<std::uint8_t>[2 * files.size()]()),
      values_(new std::uint32_t[2 * files.size()]()),
      digests_(digests),
      pieces_((files.size() + kPieceFiles - 1) / kPieceFiles)
{
    for (std::size_t k = 0; k < files_.size(); ++k) {
        const std::uint32_t p = runs_.PositionOf[k];
        if ((runs_.StartsRun(p) && runs_.RunEnd[p] == p + 1) || files_[k].Size == 0)
            continue;  // nothing to compare it with, or nothing to read
        SampleSlot(k).State.store(kQueued, std::memory_order_relaxed);
        const auto size = static_cast<std::uint64_t>(files_[k].Size);
        if (files_[k].Size <= kReadWholeUpTo) {
            CrcSlot(k).State.store(kQueued, std::memory_order_relaxed);
            sampleWork_ += kOpenCost + size;
        } else {
            sampleWork_ += kOpenCost;
            checksumWork_.fetch_add(kOpenCost + size, std::memory_order_relaxed);
        }
    }
    piecesLeft_.store(pieces_, std::memory_order_relaxed);
    if (pieces_ == 0)
        planned_.store(true, std::memory_order_relaxed);  // nothing to read
    threads_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
    workers_.store(threads, std::memory_order_relaxed);
    for (int t = 0; t < threads; ++t) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // No more threads to be had: the caller reads what those started
            // do not (with no worker at all, every value).
            workers_.fetch_sub(threads - t, std::memory_order_acq_rel);
            Notify();
            break;
        }
    }
}

ContentPrefetcher::~ContentPrefetcher()
{
    stop_ = true;
    Notify();
    for (std::thread& t : threads_)
        t.join();
}

bool ContentPrefetcher::Stopping() const
{
    return stop_.load(std::memory_order_relaxed) || AbortFlag.load(std::memory_order_relaxed);
}

void ContentPrefetcher::Notify()
{
    // Taking the lock orders the change before a waiter's check of it.
    { std::lock_guard<std::mutex> lock(mutex_); }
    progress_.notify_all();
}

bool ContentPrefetcher::Claim(Slot slot, std::uint8_t from)
{
    return slot.State.compare_exchange_strong(from, kReading, std::memory_order_acq_rel);
}

void ContentPrefetcher::Publish(Slot slot, bool ok, std::uint32_t value, int error)
{
    slot.Value = value;
    slot.State.store(ok ? kReadyOk : FailsForGood(error) ? kReadyGone : kReadyFailed, std::memory_order_release);
}

void ContentPrefetcher::PublishCrc(std::size_t k, bool ok, std::uint32_t crc, const ContentDigest& digest, int error)
{
    digests_[k] = digest;  // ordered before the state by Publish's release
    Publish(CrcSlot(k), ok, crc, error);
}

void ContentPrefetcher::Work()
{
    FolderCache folders;
    for (;;) {
        if (Stopping())
            break;
        const std::size_t piece = nextPiece_.fetch_add(1, std::memory_order_relaxed);
        if (piece >= pieces_)
            break;
        const std::size_t begin = piece * kPieceFiles;
        ReadSamples(begin, std::min(begin + kPieceFiles, files_.size()), folders);
        if (piecesLeft_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            PlanChecksums();
        Notify();
    }
    if (WaitForPlan())
        ReadChecksums(folders);
    workers_.fetch_sub(1, std::memory_order_acq_rel);
    Notify();
}

void ContentPrefetcher::ReadSamples(std::size_t begin, std::size_t end, FolderCache& folders)
{
    for (std::size_t k = begin; k < end; ++k) {
        if (Stopping())
            return;  // what is left stays queued: the caller reads it itself
        if (!Claim(SampleSlot(k), kQueued))
            continue;
        const bool wantCrc = Claim(CrcSlot(k), kQueued);
        const TFileInfos& file = files_[k];
        // The next file lies in the same folder: open the folder now, so
        // that both are opened by name in it.
        if (k + 1 < end && files_[k + 1].Folder == file.Folder)
            folders.Open(file.Path());
        const Fingerprints f =
            FileFingerprints(ContentRefOf(file, folders), wantCrc ? kReadWholeUpTo : 0, file.Size);
        Publish(SampleSlot(k), f.SampleOk, f.Sample, f.Error);
        done_.fetch_add(kOpenCost + (wantCrc ? static_cast<std::uint64_t>(file.Size) : 0), std::memory_order_relaxed);
        if (wantCrc) {
            if (f.CrcTried)
                PublishCrc(k, f.CrcOk, f.Crc, f.Digest, f.Error);
            else  // grew too large to be read whole: whoever needs it reads it
                CrcSlot(k).State.store(kFree, std::memory_order_release);
        }
    }
}

bool ContentPrefetcher::SampleShared(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sorted,
                                     std::uint32_t sample)
{
    const auto range = std::equal_range(sorted.begin(), sorted.end(), std::make_pair(sample, 0u),
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    return range.second - range.first >= 2;
}

// Runs on the thread that finished the last piece of step 1, so every
// sample read in step 1 is visible here.
void ContentPrefetcher::PlanChecksums()
{
    std::vector<std::uint32_t> plan;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> samples;  // (sample, file)
    // The runs in the order the comparison reaches them: by their first
    // (lowest) table index, which comes first in the run.
    for (std::size_t k = 0; k < files_.size(); ++k) {
        const std::uint32_t start = runs_.PositionOf[k];
        const std::uint32_t end = runs_.RunEnd[start];
        if (!runs_.StartsRun(start) || end - start < 2)
            continue;  // not the first of its run, or alone
        const auto first = runs_.Order.begin() + start;
        const auto last = runs_.Order.begin() + end;
        const bool unread = std::any_of(first, last, [&](std::uint32_t m) {
            return CrcFree(m);
        });
        if (!unread)
            continue;
        samples.clear();
        for (auto it = first; it != last; ++it)
            if (SampleReadOk(*it))
                samples.emplace_back(SampleSlot(*it).Value, *it);
        std::sort(samples.begin(), samples.end());
        for (auto it = first; it != last; ++it) {
            if (CrcFree(*it) && SampleReadOk(*it) && SampleShared(samples, SampleSlot(*it).Value))
                plan.push_back(*it);
        }
        if (Stopping())
            return;
    }
    std::uint64_t planned = 0;
    for (std::uint32_t k : plan)
        planned += kOpenCost + static_cast<std::uint64_t>(files_[k].Size);
    checksumWork_.store(planned, std::memory_order_relaxed);
    checksums_ = std::move(plan);
    planned_.store(true, std::memory_order_release);
}

bool ContentPrefetcher::WaitForPlan()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!planned_.load(std::memory_order_acquire) && !Stopping())
        progress_.wait_for(lock, kWaitStep);
    return planned_.load(std::memory_order_acquire) && !Stopping();
}

void ContentPrefetcher::ReadChecksums(FolderCache& folders)
{
    for (;;) {
        if (Stopping())
            return;
        const std::size_t i = nextChecksum_.fetch_add(1, std::memory_order_relaxed);
        if (i >= checksums_.size())
            return;
        const std::size_t k = checksums_[i];
        if (!Claim(CrcSlot(k), kFree))
            continue;  // the caller got there first
        std::uint32_t crc = 0;
        ContentDigest digest;
        int error = 0;
        // Stopped only once the comparison is over, when nobody takes the result.
        done_.fetch_add(kOpenCost, std::memory_order_relaxed);
        const bool ok = FileCRC32(ContentRefOf(files_[k], folders), crc, &stop_, &digest, &error, &done_);
        PublishCrc(k, ok, crc, digest, error);
        Notify();
    }
}

void ContentPrefetcher::WaitForChange(Slot slot, std::uint8_t state)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        progress_.wait_for(lock, kWaitStep, [&] {
            return slot.State.load(std::memory_order_acquire) != state || Stopping() ||
                   workers_.load(std::memory_order_acquire) == 0;
        });
    }
    if (whileWaiting_)
        whileWaiting_();
}

bool ContentPrefetcher::Take(Slot slot, bool& ok, std::uint32_t& value, bool& forGood)
{
    for (;;) {
        std::uint8_t state = slot.State.load(std::memory_order_acquire);
        switch (state) {
        case kReadyOk:
        case kReadyFailed:
        case kReadyGone:
            ok = state == kReadyOk;
            forGood = state == kReadyGone;
            value = slot.Value;
            slot.State.store(ok ? kTakenOk : kTaken, std::memory_order_relaxed);
            return true;
        case kTaken:
        case kTakenOk:
            return false;
        case kFree:
            // Read it here; the prefetcher must not start it any more.
            if (slot.State.compare_exchange_strong(state, kTaken, std::memory_order_acq_rel))
                return false;
            continue;
        case kQueued:
            // Nobody will read it any more: read it here.
            if (Stopping() || workers_.load(std::memory_order_acquire) == 0) {
                if (slot.State.compare_exchange_strong(state, kTaken, std::memory_order_acq_rel))
                    return false;
                continue;
            }
            break;
        default:  // being read
            break;
        }
        WaitForChange(slot, state);
    }
}

std::uint8_t ContentPrefetcher::WaitUntilSettled(Slot slot, bool checksum)
{
    for (;;) {
        const std::uint8_t state = slot.State.load(std::memory_order_acquire);
        // A free checksum whose sample is shared is due from step 2: planned
        // there, or about to be once step 1 is done.
        const bool due = state == kQueued || state == kReading || (checksum && state == kFree);
        if (!due || Stopping() || workers_.load(std::memory_order_acquire) == 0)
            return state;
        WaitForChange(slot, state);
    }
}

bool ContentPrefetcher::TakeRun(std::uint32_t start, std::vector<RunValue>& values)
{
    const std::uint32_t end = runs_.RunEnd[start];
    values.assign(end - start, RunValue{});
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bySample;  // (sample, member)
    bySample.reserve(end - start);
    for (std::uint32_t m = 0; m < end - start; ++m) {
        const std::uint32_t k = runs_.Order[start + m];
        if (files_[k].Size != 0) {
            const Slot slot = SampleSlot(k);
            if (WaitUntilSettled(slot, false) != kReadyOk)
                return false;
            values[m].Sample = slot.Value;
        }
        bySample.emplace_back(values[m].Sample, m);
    }
    std::sort(bySample.begin(), bySample.end());
    for (std::uint32_t m = 0; m < end - start; ++m) {
        RunValue& v = values[m];
        if (!SampleShared(bySample, v.Sample))
            continue;
        const std::uint32_t k = runs_.Order[start + m];
        if (files_[k].Size != 0) {
            const Slot slot = CrcSlot(k);
            if (WaitUntilSettled(slot, true) != kReadyOk)
                return false;
            v.Crc = slot.Value;
        }
        v.CrcKnown = true;
    }
    // Every read succeeded: the values are the caller's now.
    for (std::uint32_t m = 0; m < end - start; ++m) {
        const std::uint32_t k = runs_.Order[start + m];
        if (files_[k].Size == 0)
            continue;
        SampleSlot(k).State.store(kTakenOk, std::memory_order_relaxed);
        if (values[m].CrcKnown)
            CrcSlot(k).State.store(kTakenOk, std::memory_order_relaxed);
    }
    return true;
}

void ContentPrefetcher::CountCallerRead(std::uint64_t work)
{
    done_.fetch_add(work, std::memory_order_relaxed);
}

bool ContentPrefetcher::Sample(std::size_t k, std::uint32_t& sample)
{
    bool ok = false;
    std::uint32_t value = 0;
    if (Take(SampleSlot(k), ok, value, lastForGood_)) {
        sample = value;
        return ok;
    }
    CountCallerRead(kOpenCost);
    int error = 0;
    ok = FileSample(ContentRefOf(files_[k], callerFolders_), sample, &error);
    lastForGood_ = !ok && FailsForGood(error);
    return ok;
}

bool ContentPrefetcher::Crc(std::size_t k, std::uint32_t& crc, ContentDigest& digest)
{
    bool ok = false;
    std::uint32_t value = 0;
    if (Take(CrcSlot(k), ok, value, lastForGood_)) {
        crc = value;
        digest = digests_[k];  // Take's acquire made it visible (often the very same place)
        return ok && !AbortFlag.load(std::memory_order_relaxed);
    }
    CountCallerRead(kOpenCost);
    int error = 0;
    ok = FileCRC32(ContentRefOf(files_[k], callerFolders_), crc, nullptr, &digest, &error, &done_);
    lastForGood_ = !ok && FailsForGood(error);
    return ok;
}

}  // namespace qx
