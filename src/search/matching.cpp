#include "search/matching.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/dos_time.h"
#include "search/abort_flag.h"
#include "search/content_prefetch.h"
#include "search/crc32.h"
#include "search/match_lower.h"

namespace qx {

namespace {

// Two readers: the comparison itself mostly waits for them, and the
// machines this runs on have two cores or more.
constexpr int kPrefetchThreads = 2;

bool Aborted() { return AbortFlag.load(std::memory_order_relaxed); }

std::string CrcText(std::uint32_t crc)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

// Every file is compared with the later files of the table, but only those
// that share its cheap keys (size, date, lower-cased name, as far as they
// are criteria) can pass; all others fail a cheap test without any effect.
// So the files are sorted by (key, table index) and a reference walks only
// the later members of its own run of equal keys, in table order: the
// content tests, reads, emitted rows and failures happen in exactly the
// order of a plain pass over every later file.
//
// Abort: the plain pass polls AbortFlag after every candidate. The flag is
// raised only by the host inside ProcessMessages (or asynchronously by a
// signal, whose timing is arbitrary anyway). ProcessMessages runs only where
// work is done - per reference, per content computation, per emitted row -
// and those happen here in the same order, so polling after each candidate
// actually examined stops at the same point. The one difference is a flag
// already raised when a pass starts (by the reference's own message step or
// before the phase): the plain pass then examines exactly candidate i + 1
// and stops, so that case examines i + 1 directly.
class Matcher {
public:
    // `reader` null: the real files, read ahead on background threads.
    Matcher(FileTable& table, const MatchOptions& options, SearchHost& host, ContentReader* reader)
        : files_(table.Files), options_(options), host_(host), reader_(reader)
    {
    }

    void Run()
    {
        const std::size_t count = files_.size();
        if (count < 2)
            return;
        BuildKeyOrder();
        if (!reader_ && (options_.Criteria & ccCRC))
            prefetcher_ = std::make_unique<ContentPrefetcher>(files_, BucketsInOrderOfUse(), kPrefetchThreads);
        const int maximum = static_cast<int>(count - 1);
        int position = 0;
        host_.SetProgress(0, maximum);
        host_.SetPercentText("0%");
        if (!options_.DetailedStatus)
            host_.SetStatus(kStatusCompareNoDetail);

        for (std::size_t i = 0; i + 1 < count; ++i) {
            if (options_.DetailedStatus) {
                host_.SetStatus(std::string(kStatusComparePrefix) + "\t\t" +
                                host_.FitPath(files_[i].FullPath(), PathSlot::Compare));
            }
            host_.ProcessMessages();
            if (!(files_[i].State & fiListed)) {
                groupStarted_ = false;
                if (Aborted())
                    Candidate(i, i + 1, /*keysKnownEqual=*/false);
                else
                    WalkBucket(i);
                if (groupStarted_)
                    toggle_ = !toggle_;
            }
            ++position;
            host_.SetProgress(position, maximum);
            host_.SetPercentText(std::to_string(static_cast<long long>(position) * 100 / maximum) + "%");
            if (Aborted())
                return;
        }
    }

private:
    bool SameKeys(std::size_t i, std::size_t j) const
    {
        const CompareCriteriaSet c = options_.Criteria;
        if ((c & ccSize) && files_[i].Size != files_[j].Size)
            return false;
        if ((c & ccDate) && files_[i].Time != files_[j].Time)
            return false;
        if ((c & ccName) && lowerNames_[i] != lowerNames_[j])
            return false;
        return true;
    }

    void BuildKeyOrder()
    {
        const std::size_t count = files_.size();
        const CompareCriteriaSet c = options_.Criteria;
        if (c & ccName) {
            LocaleLowerCaser lower;
            lowerNames_.reserve(count);
            for (const TFileInfos& f : files_)
                lowerNames_.push_back(lower(f.Name));
        }
        order_.resize(count);
        std::iota(order_.begin(), order_.end(), std::size_t{0});
        if (c & (ccSize | ccDate | ccName)) {
            std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
                if ((c & ccSize) && files_[a].Size != files_[b].Size)
                    return files_[a].Size < files_[b].Size;
                if ((c & ccDate) && files_[a].Time != files_[b].Time)
                    return files_[a].Time < files_[b].Time;
                if (c & ccName) {
                    const int cmp = lowerNames_[a].compare(lowerNames_[b]);
                    if (cmp != 0)
                        return cmp < 0;
                }
                return a < b;
            });
        }
        positionOf_.resize(count);
        bucketEnd_.resize(count);
        for (std::size_t p = 0; p < count; ++p)
            positionOf_[order_[p]] = p;
        for (std::size_t p = count; p-- > 0;) {
            const bool lastOfRun = p + 1 == count || !SameKeys(order_[p], order_[p + 1]);
            bucketEnd_[p] = lastOfRun ? p + 1 : bucketEnd_[p + 1];
        }
        skip_.resize(count + 1);
        std::iota(skip_.begin(), skip_.end(), std::size_t{1});
    }

    // The runs of equal keys that hold two files or more, in the order in
    // which the passes reach them: by their first (lowest) table index.
    std::vector<std::vector<std::size_t>> BucketsInOrderOfUse() const
    {
        std::vector<std::vector<std::size_t>> buckets;
        for (std::size_t p = 0; p < order_.size(); p = bucketEnd_[p]) {
            if (bucketEnd_[p] - p >= 2)
                buckets.emplace_back(order_.begin() + static_cast<std::ptrdiff_t>(p),
                                     order_.begin() + static_cast<std::ptrdiff_t>(bucketEnd_[p]));
        }
        std::sort(buckets.begin(), buckets.end(),
                  [](const auto& a, const auto& b) { return a.front() < b.front(); });
        return buckets;
    }

    bool ReadSample(std::size_t k, std::uint32_t& sample)
    {
        if (reader_)
            return reader_->Sample(files_[k], sample);
        if (prefetcher_)
            return prefetcher_->Sample(k, sample);
        return FileSample(files_[k].FullPath(), sample);
    }

    bool ReadCrc(std::size_t k, std::uint32_t& crc)
    {
        if (reader_)
            return reader_->Crc(files_[k], crc);
        if (prefetcher_)
            return prefetcher_->Crc(k, crc);
        return FileCRC32(files_[k].FullPath(), crc);
    }

    bool Listed(std::size_t p) const { return files_[order_[p]].State & fiListed; }

    // First position at or after p whose file is not listed. Listed files
    // stay listed, so the jumps over them are shortened as they are walked.
    std::size_t NextUnlisted(std::size_t p)
    {
        const std::size_t count = order_.size();
        std::size_t r = p;
        while (r < count && Listed(r))
            r = skip_[r];
        while (p < r) {
            const std::size_t next = skip_[p];
            skip_[p] = r;
            p = next;
        }
        return r;
    }

    void WalkBucket(std::size_t i)
    {
        const std::size_t end = bucketEnd_[positionOf_[i]];
        for (std::size_t p = NextUnlisted(positionOf_[i] + 1); p < end; p = NextUnlisted(p + 1)) {
            Candidate(i, order_[p], /*keysKnownEqual=*/true);
            if (Aborted())
                return;
        }
    }

    void Candidate(std::size_t i, std::size_t j, bool keysKnownEqual)
    {
        if (files_[j].State & fiListed)
            return;
        if (!keysKnownEqual && !SameKeys(i, j))
            return;
        if ((options_.Criteria & ccCRC) && !ContentEqual(i, j))
            return;
        if (!groupStarted_) {
            EmitEntry(i);
            groupStarted_ = true;
        }
        EmitEntry(j);
    }

    bool ContentEqual(std::size_t i, std::size_t j)
    {
        if (!(files_[i].State & fiSampleKnown) && !EnsureSample(i))
            return false;
        if (!(files_[j].State & fiSampleKnown) && !EnsureSample(j))
            return false;
        if (files_[i].Sample != files_[j].Sample)
            return false;
        if (!(files_[i].State & fiCRCKnown) && !EnsureCRC(i))
            return false;
        if (!(files_[j].State & fiCRCKnown) && !EnsureCRC(j))
            return false;
        return files_[i].CRC == files_[j].CRC;
    }

    void ShowContentStatus(const TFileInfos& file)
    {
        if (options_.DetailedStatus)
            host_.SetStatus(std::string(kStatusCrcPrefix) + "\t" + host_.FitPath(file.FullPath(), PathSlot::Crc));
        host_.ProcessMessages();
    }

    bool EnsureSample(std::size_t k)
    {
        TFileInfos& file = files_[k];
        ShowContentStatus(file);
        const bool ok = ReadSample(k, file.Sample);
        file.State |= ok ? fiSampleKnown : fiListed;
        return ok;
    }

    bool EnsureCRC(std::size_t k)
    {
        TFileInfos& file = files_[k];
        ShowContentStatus(file);
        const bool ok = ReadCrc(k, file.CRC);
        file.State |= ok ? fiCRCKnown : fiListed;
        return ok;
    }

    void EmitEntry(std::size_t k)
    {
        TFileInfos& file = files_[k];
        file.State |= fiListed;
        ResultRow row;
        row.Name = file.Name;
        row.Folder = *file.Path;
        row.Size = file.Size;
        row.DateText = DosTimeText(file.Time);
        if (options_.ShowCrc)
            row.CrcText = CrcText(file.CRC);
        row.Parity = toggle_ ? 0 : 1;
        row.Checked = false;
        row.Dev = file.Dev;
        row.Ino = file.Ino;
        row.MtimeNs = file.MtimeNs;
        row.FolderDev = file.FolderDev;
        row.FolderIno = file.FolderIno;
        host_.AppendRow(std::move(row));
        host_.ProcessMessages();
    }

    FileVector& files_;
    const MatchOptions& options_;
    SearchHost& host_;
    ContentReader* reader_;
    std::unique_ptr<ContentPrefetcher> prefetcher_;

    bool toggle_ = false;
    bool groupStarted_ = false;
    std::vector<std::string> lowerNames_;   // only with the name criterion
    std::vector<std::size_t> order_;        // table indices sorted by (keys, index)
    std::vector<std::size_t> positionOf_;   // table index -> position in order_
    std::vector<std::size_t> bucketEnd_;    // position -> end of its run of equal keys
    std::vector<std::size_t> skip_;         // position -> a later position, skipping listed files
};

}  // namespace

void FindDuplicates(FileTable& table, const MatchOptions& options, SearchHost& host, ContentReader* reader)
{
    Matcher(table, options, host, reader).Run();
}

}  // namespace qx
