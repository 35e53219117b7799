#include "search/matching.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dos_time.h"
#include "search/abort_flag.h"
#include "search/content_prefetch.h"
#include "search/key_sort.h"
#include "search/match_lower.h"

namespace qx {

namespace {

// Two readers: the comparison itself mostly waits for them, and the
// machines this runs on have two cores or more.
constexpr int kPrefetchThreads = 2;

// How many members ahead step 2 of a pass fetches records.
constexpr std::uint32_t kLookAhead = 8;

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
// So the files are sorted by (key, table index) into runs of equal keys, and
// a reference looks only at the later members of its own run, in table
// order.
//
// Within a run, a candidate has an effect (a read, a row) only when its
// sample is not known yet, when it shares the reference's sample and one of
// the two checksums is not known yet, or when it matches. All other members
// fail the content test without any effect and are never looked at: the
// members of a run with a known sample are chained by sample, and those with
// a known checksum also by (sample, checksum), in table order. A pass then
// goes through
//   1. while the reference's own sample is unknown (its reads fail), every
//      later member: each one retries the reference's sample;
//   2. the members whose sample is unknown: each one is read;
//   3. the reference's sample chain: each member either retries the
//      reference's checksum or has its own read;
//   4. once the reference's checksum is known and the sample chain reaches
//      members whose checksum is known, the reference's (sample, checksum,
//      digest) chain: each one matches.
// This relies on the order of the members after the reference when a pass
// starts: those with an unknown sample come before all whose sample is
// known (a pass that reads samples reads every one after its first success),
// and in each sample chain those with an unknown checksum come before those
// with a known one (likewise). So the content tests, reads, emitted rows and
// failures happen in exactly the order of a plain pass over every later
// file, and the work of a pass is its reads and rows plus the retries of a
// reference that cannot be read.
//
// A member that becomes known in a pass lies after the reference and, by
// the same order, before every member that was already in its chain beyond
// the reference; the members of one chain that become known in one pass do
// so in table order. So a chain grows by inserting each pass's new members,
// in order, at the front of what lies beyond the reference.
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

    // The read-ahead threads look at the run arrays below: they stop first.
    ~Matcher() { prefetcher_.reset(); }

    void Run()
    {
        const std::size_t count = files_.size();
        if (count < 2)
            return;
        BuildKeyOrder();
        if (options_.Criteria & ccCRC) {
            DigestSeed.store(NewDigestSeed(), std::memory_order_relaxed);
            digests_.resize(count);
            emptyDigest_ = DigestOf(nullptr, 0, DigestSeed.load(std::memory_order_relaxed));
        }
        if (!reader_ && (options_.Criteria & ccCRC)) {
            prefetcher_ = StartPrefetch();
            if (!options_.StepBeforeEachRead)
                settled_.assign(count, false);
        }
        const int maximum = static_cast<int>(count - 1);
        int position = 0;
        host_.SetProgress(0, maximum);
        host_.SetPercentText("0%");
        if (!options_.DetailedStatus)
            host_.SetStatus(Tr("Quorvix", kStatusCompareNoDetail));

        for (std::size_t i = 0; i + 1 < count; ++i) {
            if (options_.DetailedStatus) {
                host_.SetStatus(std::string(Tr("Quorvix", kStatusComparePrefix)) + "\t\t" +
                                host_.FitPath(files_[i].FullPath(), PathSlot::Compare));
            }
            host_.ProcessMessages();
            if (!(files_[i].State & fiListed)) {
                groupStarted_ = false;
                reference_ = positionOf_[i];
                if (Aborted())
                    Candidate(i, i + 1, /*keysKnownEqual=*/false);
                else if (options_.Criteria & ccCRC)
                    ContentPass(static_cast<Index>(i));
                else
                    KeysOnlyPass(static_cast<Index>(i));
                if (groupStarted_)
                    toggle_ = !toggle_;
                EndPass();
            }
            ++position;
            host_.SetProgress(position, maximum);
            host_.SetPercentText(std::to_string(static_cast<long long>(position) * 100 / maximum) + "%");
            TellReadAhead();
            if (Aborted())
                return;
        }
    }

private:
    // Table indices and positions in the key order. A table of four billion
    // files would need far more memory than any machine has for its records.
    using Index = std::uint32_t;
    static constexpr Index kNone = std::numeric_limits<Index>::max();

    // A chain of one run's members with the same sample, or the same sample
    // and checksum: `First` is where it starts beyond the latest reference
    // that added to it, `Last` the member added last in the running pass
    // (kNone when the pass has added none).
    struct Chain {
        Index First = kNone;
        Index Last = kNone;
    };

    template <std::size_t Words>
    static std::uint64_t HashOfKey(const std::array<Index, Words>& key)
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (Index w : key) {
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 29;
        }
        return h;
    }

    // Open addressing over a few 32-bit words: one slot per chain, no node
    // per entry (a large run has about as many chains as members). A slot is
    // in use once its chain has a first member.
    template <std::size_t Words>
    class ChainTable {
    public:
        using Key = std::array<Index, Words>;

        Chain& operator[](const Key& key)
        {
            if ((count_ + 1) * 4 > slots_.size() * 3)
                Grow();
            Slot& slot = Find(slots_, key);
            if (slot.Value.First == kNone) {
                slot.Id = key;
                ++count_;
            }
            return slot.Value;
        }

    private:
        struct Slot {
            Key Id{};
            Chain Value;
        };

        static std::size_t Hash(const Key& key) { return static_cast<std::size_t>(HashOfKey(key)); }

        static Slot& Find(std::vector<Slot>& slots, const Key& key)
        {
            const std::size_t mask = slots.size() - 1;
            for (std::size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
                Slot& slot = slots[at];
                if (slot.Value.First == kNone || slot.Id == key)
                    return slot;
            }
        }

        void Grow()
        {
            std::vector<Slot> bigger(slots_.empty() ? 1024 : slots_.size() * 2);
            for (const Slot& slot : slots_)
                if (slot.Value.First != kNone)
                    Find(bigger, slot.Id) = slot;
            slots_.swap(bigger);
        }

        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };

    // A ChainTable for long keys: a slot holds a 64-bit hash of its key, not
    // the key (16 bytes instead of 36 for the checksum chains, which on a
    // large tree are among the largest blocks of the search). A slot whose
    // hash matches is checked against the key of the chain's first member,
    // which every member shares: `keyAt(position)` gives it.
    template <std::size_t Words>
    class HashedChainTable {
    public:
        using Key = std::array<Index, Words>;

        template <typename KeyAt>
        Chain& Get(const Key& key, const KeyAt& keyAt)
        {
            if ((count_ + 1) * 4 > slots_.size() * 3)
                Grow();
            const std::uint64_t hash = HashOfKey(key);
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
                Slot& slot = slots_[at];
                if (slot.Value.First == kNone) {
                    slot.Hash = hash;
                    ++count_;
                    return slot.Value;
                }
                if (slot.Hash == hash && keyAt(slot.Value.First) == key)
                    return slot.Value;
            }
        }

    private:
        struct Slot {
            std::uint64_t Hash = 0;
            Chain Value;
        };

        void Grow()
        {
            std::vector<Slot> bigger(slots_.empty() ? 1024 : slots_.size() * 2);
            const std::size_t mask = bigger.size() - 1;
            for (const Slot& slot : slots_) {
                if (slot.Value.First == kNone)
                    continue;
                std::size_t at = slot.Hash & mask;
                while (bigger[at].Value.First != kNone)
                    at = (at + 1) & mask;
                bigger[at] = slot;
            }
            slots_.swap(bigger);
        }

        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };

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

    // runEnd_ from the key order: `sameAsNext(p)` tells whether positions p
    // and p + 1 have equal keys.
    template <typename SameAsNext>
    void MarkRunEnds(const SameAsNext& sameAsNext)
    {
        const std::size_t count = runEnd_.size();
        for (std::size_t p = count; p-- > 0;) {
            const bool lastOfRun = p + 1 == count || !sameAsNext(p);
            runEnd_[p] = lastOfRun ? static_cast<Index>(p + 1) : runEnd_[p + 1];
        }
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
        positionOf_.resize(count);
        runEnd_.resize(count);
        stateAt_.resize(count);
        if (!(c & ccName)) {
            // The keys side by side, made in one pass down the table: sorting
            // and comparing through the table would fetch a record from far
            // away every time.
            std::vector<SizeTimeKey> keys(count);
            std::vector<std::uint8_t> states(count);
            for (Index k = 0; k < count; ++k) {
                const TFileInfos& f = files_[k];
                keys[k] = {(c & ccSize) ? f.Size : 0, (c & ccDate) ? f.Time : 0u, k};
                states[k] = f.State;
            }
            SortSizeTimeKeys(keys);
            for (Index p = 0; p < count; ++p) {
                const Index k = keys[p].File;
                order_[p] = k;
                positionOf_[k] = p;
                stateAt_[p] = states[k];
            }
            MarkRunEnds([&](std::size_t p) { return keys[p].SameKey(keys[p + 1]); });
        } else {
            std::iota(order_.begin(), order_.end(), Index{0});
            std::sort(order_.begin(), order_.end(), [&](Index a, Index b) {
                if ((c & ccSize) && files_[a].Size != files_[b].Size)
                    return files_[a].Size < files_[b].Size;
                if ((c & ccDate) && files_[a].Time != files_[b].Time)
                    return files_[a].Time < files_[b].Time;
                const int cmp = lowerNames_[a].compare(lowerNames_[b]);
                if (cmp != 0)
                    return cmp < 0;
                return a < b;
            });
            for (Index p = 0; p < count; ++p) {
                positionOf_[order_[p]] = p;
                stateAt_[p] = files_[order_[p]].State;
            }
            MarkRunEnds([&](std::size_t p) { return SameKeys(order_[p], order_[p + 1]); });
        }
        skip_.resize(count + 1);
        std::iota(skip_.begin(), skip_.end(), Index{1});
        if (c & ccCRC) {
            nextBySample_.assign(count, kNone);
            nextByCrc_.assign(count, kNone);
        }
    }

    RunLayout Runs() const { return {order_, positionOf_, runEnd_}; }

    // Starts reading ahead the content of the runs of equal keys that hold
    // two files or more.
    std::unique_ptr<ContentPrefetcher> StartPrefetch()
    {
        return std::make_unique<ContentPrefetcher>(files_, Runs(), digests_.data(),
                                                   kPrefetchThreads, [this] {
                                                       TellReadAhead();
                                                       host_.WhileWaiting();
                                                   });
    }

    // Most of a comparison's time goes into reading ahead, much of it while
    // the first references wait: the host hears how far the reading is.
    void TellReadAhead() const
    {
        if (prefetcher_)
            host_.ReadAheadProgress(prefetcher_->WorkDone(), prefetcher_->WorkTotal());
    }

    bool ReadSample(std::size_t k, std::uint32_t& sample)
    {
        // An empty file's values are known without opening it.
        if (files_[k].Size == 0) {
            sample = 0;
            return true;
        }
        // Without a reader of its own the comparison reads through the
        // prefetcher, which exists whenever content is compared.
        return reader_ ? reader_->Sample(files_[k], sample) : prefetcher_->Sample(k, sample);
    }

    bool ReadCrc(std::size_t k, std::uint32_t& crc, ContentDigest& digest)
    {
        if (files_[k].Size == 0) {
            crc = 0;
            digest = emptyDigest_;
            return true;
        }
        return reader_ ? reader_->Crc(files_[k], crc, digest) : prefetcher_->Crc(k, crc, digest);
    }

    const TFileInfos& At(Index p) const { return files_[order_[p]]; }
    // The State of the file at position p, kept also in key order: the
    // passes test the states of a run's members one after another, and
    // fetching each from its record far away in the table was most of
    // their time.
    std::uint8_t StateAt(Index p) const { return stateAt_[p]; }
    bool Listed(Index p) const { return StateAt(p) & fiListed; }
    void AddState(std::size_t k, std::uint8_t flags)
    {
        files_[k].State |= flags;
        stateAt_[positionOf_[k]] |= flags;
    }

    // First position at or after p whose file is not listed. Listed files
    // stay listed, so the jumps over them are shortened as they are walked.
    Index NextUnlisted(Index p)
    {
        const Index count = static_cast<Index>(order_.size());
        Index r = p;
        while (r < count && Listed(r))
            r = skip_[r];
        while (p < r) {
            const Index next = skip_[p];
            skip_[p] = r;
            p = next;
        }
        return r;
    }

    // With no content criterion every later member of the run matches.
    void KeysOnlyPass(Index i)
    {
        const Index end = runEnd_[positionOf_[i]];
        for (Index p = NextUnlisted(positionOf_[i] + 1); p < end; p = NextUnlisted(p + 1)) {
            Candidate(i, order_[p], /*keysKnownEqual=*/true);
            if (Aborted())
                return;
        }
    }

    // The next member of a chain after `p` beyond position `after`, taking
    // listed members out of the chain on the way.
    Index NextInChain(std::vector<Index>& next, Index p, Index after)
    {
        Index q = next[p];
        while (q != kNone && (q <= after || Listed(q))) {
            if (Listed(q)) {
                q = next[q];
                next[p] = q;
            } else {
                p = q;
                q = next[q];
            }
        }
        return q;
    }

    void ContentPass(Index i)
    {
        const Index reference = positionOf_[i];
        if (!settled_.empty()) {
            if (Runs().StartsRun(reference))
                TrySettleRun(reference);
            if (settled_[reference]) {
                SettledPass(i);
                return;
            }
        }
        const Index end = runEnd_[reference];
        const TFileInfos& ref = files_[i];
        Index at = reference;  // the last candidate examined

        // 1. The reference's sample is unknown: every member retries it,
        //    until it fails for good (then no member can match it).
        while (!(ref.State & fiSampleKnown)) {
            if (ref.State & fiFailed)
                return;
            at = NextUnlisted(at + 1);
            if (at >= end || !Examine(i, at))
                return;
        }
        // 2. The members whose sample is unknown, up to the first known one.
        for (;;) {
            const Index p = NextUnlisted(at + 1);
            if (p >= end || (StateAt(p) & fiSampleKnown))
                break;
            at = p;
            // These members come one after another in key order but lie
            // anywhere in the table: fetch the records a few ahead.
            if (p + kLookAhead < end)
                __builtin_prefetch(&At(p + kLookAhead));
            if (!Examine(i, at))
                return;
        }
        // 3. The reference's sample chain.
        Index last = reference;
        for (Index p = NextInChain(nextBySample_, last, at); p != kNone; p = NextInChain(nextBySample_, last, at)) {
            if (ref.State & fiFailed)
                return;
            if ((ref.State & fiCRCKnown) && (StateAt(p) & fiCRCKnown))
                break;  // from here on every member's checksum is known
            at = p;
            last = p;
            if (!Examine(i, at))
                return;
        }
        if (!(ref.State & fiCRCKnown))
            return;
        // 4. The members that share the reference's checksum.
        last = reference;
        for (Index p = NextInChain(nextByCrc_, last, at); p != kNone; p = NextInChain(nextByCrc_, last, at)) {
            at = p;
            last = p;
            if (!Examine(i, at))
                return;
        }
    }

    // Runs the candidate at position p; false when the pass must end.
    bool Examine(Index i, Index p)
    {
        Candidate(i, order_[p], /*keysKnownEqual=*/true);
        return !Aborted();
    }

    // Puts the member at position p, whose value just became known, into
    // its chain (see above for why the front of the live part is its place).
    template <typename Key>
    void AddToChain(Chain& chain, const Key& key, std::vector<Index>& next, Index p, std::vector<Key>& touched)
    {
        if (chain.Last != kNone) {
            next[p] = next[chain.Last];
            next[chain.Last] = p;
        } else {
            // Members up to the reference are never candidates again.
            Index first = chain.First;
            while (first != kNone && (first <= reference_ || Listed(first)))
                first = next[first];
            assert(first == kNone || first > p);
            next[p] = first;
            chain.First = p;
            touched.push_back(key);
        }
        chain.Last = p;
    }

    // Ends the running pass for the chains: none has a member added in it.
    void EndPass()
    {
        for (const auto& key : touchedSamples_)
            bySample_[key].Last = kNone;
        for (const auto& key : touchedCrcs_)
            CrcChain(key).Last = kNone;
        touchedSamples_.clear();
        touchedCrcs_.clear();
    }

    void SampleBecameKnown(std::size_t k)
    {
        const Index p = positionOf_[k];
        const ChainTable<2>::Key key{runEnd_[p], files_[k].Sample};
        AddToChain(bySample_[key], key, nextBySample_, p, touchedSamples_);
    }

    void CrcBecameKnown(std::size_t k)
    {
        const Index p = positionOf_[k];
        const CrcKey key = CrcKeyAt(p);
        AddToChain(CrcChain(key), key, nextByCrc_, p, touchedCrcs_);
    }

    void Candidate(std::size_t i, std::size_t j, bool keysKnownEqual)
    {
        if (files_[j].State & fiListed)
            return;
        if (!keysKnownEqual && !SameKeys(i, j))
            return;
        if ((options_.Criteria & ccCRC) && !ContentEqual(i, j))
            return;
        Match(i, j);
    }

    void Match(std::size_t i, std::size_t j)
    {
        if (!groupStarted_) {
            ++groupId_;
            EmitEntry(i);
            groupStarted_ = true;
        }
        EmitEntry(j);
    }

    // A run whose values were all read ahead without a failure is grouped
    // at once when its first file is reached, which is what its passes
    // would come to: with every read succeeding, the first pass reads every
    // member's sample, and the first member of each set of equal samples
    // has the checksum of the whole set read in its pass. Every match is
    // then the equality of (sample, checksum, digest), so each class of
    // equal values is one group, formed by its first member in table order,
    // and no other member of the class is listed before that. The members
    // of a class are linked in table order through nextBySample_, which the
    // chains of a settled run do not use.
    void TrySettleRun(Index start)
    {
        const Index end = runEnd_[start];
        if (end - start < 2 || !prefetcher_->TakeRun(start, runValues_))
            return;
        struct Member {
            std::uint32_t Sample;
            std::uint32_t Crc;
            ContentDigest Digest;
            Index Position;
            auto Key() const { return std::tie(Sample, Crc, Digest.Low, Digest.High, Position); }
        };
        std::vector<Member> withCrc;
        for (Index p = start; p < end; ++p) {
            const std::size_t k = order_[p];
            const ContentPrefetcher::RunValue& v = runValues_[p - start];
            TFileInfos& file = files_[k];
            file.Sample = v.Sample;
            std::uint8_t flags = fiSampleKnown;
            if (v.CrcKnown) {
                file.CRC = v.Crc;
                if (file.Size == 0)
                    digests_[k] = emptyDigest_;
                flags |= fiCRCKnown;
                withCrc.push_back({v.Sample, v.Crc, digests_[k], p});
            }
            AddState(k, flags);
            settled_[p] = true;
        }
        std::sort(withCrc.begin(), withCrc.end(), [](const Member& a, const Member& b) { return a.Key() < b.Key(); });
        for (std::size_t x = 0; x + 1 < withCrc.size(); ++x) {
            const Member& a = withCrc[x];
            const Member& b = withCrc[x + 1];
            if (a.Sample == b.Sample && a.Crc == b.Crc && a.Digest == b.Digest)
                nextBySample_[a.Position] = b.Position;
        }
    }

    // The reference is the first of its class that is not listed, so the
    // rest of the class are its matches.
    void SettledPass(Index i)
    {
        for (Index q = nextBySample_[positionOf_[i]]; q != kNone; q = nextBySample_[q]) {
            Match(i, order_[q]);
            if (Aborted())
                return;
        }
    }

    // A value that failed for good is not read again: the test fails where
    // that read would have failed, and everything before it happens as
    // always (the candidate's own sample is still read).
    bool ContentEqual(std::size_t i, std::size_t j)
    {
        if (!(files_[i].State & fiSampleKnown) && ((files_[i].State & fiFailed) || !EnsureSample(i)))
            return false;
        if (!(files_[j].State & fiSampleKnown) && !EnsureSample(j))
            return false;
        if (files_[i].Sample != files_[j].Sample)
            return false;
        if (!(files_[i].State & fiCRCKnown) && ((files_[i].State & fiFailed) || !EnsureCRC(i)))
            return false;
        if (!(files_[j].State & fiCRCKnown) && !EnsureCRC(j))
            return false;
        // Equal CRC-32 values alone prove nothing: the checksum is linear,
        // so different files can be made to share it.
        return files_[i].CRC == files_[j].CRC && digests_[i] == digests_[j];
    }

    // The flags of a file whose read just failed: listed, and failed for
    // good when the reader says so or when it had failed before.
    std::uint8_t FailureState(std::size_t k) const
    {
        const bool forGood = (reader_ ? reader_->LastFailureForGood() : prefetcher_->LastFailureForGood()) ||
                             (files_[k].State & fiRetried);
        return fiListed | (forGood ? fiFailed : fiRetried);
    }

    void ShowContentStatus(const TFileInfos& file)
    {
        if (options_.DetailedStatus)
            host_.SetStatus(std::string(Tr("Quorvix", kStatusCrcPrefix)) + "\t" + host_.FitPath(file.FullPath(), PathSlot::Crc));
        host_.ProcessMessages();
    }

    bool EnsureSample(std::size_t k)
    {
        TFileInfos& file = files_[k];
        ShowContentStatus(file);
        const bool ok = ReadSample(k, file.Sample);
        AddState(k, ok ? std::uint8_t{fiSampleKnown} : FailureState(k));
        if (ok)
            SampleBecameKnown(k);
        return ok;
    }

    bool EnsureCRC(std::size_t k)
    {
        TFileInfos& file = files_[k];
        ShowContentStatus(file);
        const bool ok = ReadCrc(k, file.CRC, digests_[k]);
        AddState(k, ok ? std::uint8_t{fiCRCKnown} : FailureState(k));
        if (ok)
            CrcBecameKnown(k);
        return ok;
    }

    void EmitEntry(std::size_t k)
    {
        TFileInfos& file = files_[k];
        AddState(k, fiListed);
        ResultRow row;
        row.Name = file.Name;
        row.Folder = file.Path();
        row.Size = file.Size;
        row.DateText = DosTimeText(file.Time);
        row.Time = file.Time;
        if (options_.ShowCrc)
            row.CrcText = CrcText(file.CRC);
        row.Parity = toggle_ ? 0 : 1;
        row.GroupId = groupId_;
        row.Checked = false;
        row.Dev = file.Dev();
        row.Ino = file.Ino;
        row.MtimeNs = file.MtimeNs;
        row.FolderDev = file.Folder->Dev;
        row.FolderIno = file.Folder->Ino;
        host_.AppendRow(std::move(row));
        host_.ProcessMessages();
    }

    FileVector& files_;
    const MatchOptions& options_;
    SearchHost& host_;
    ContentReader* reader_;
    std::unique_ptr<ContentPrefetcher> prefetcher_;

    bool toggle_ = false;
    std::uint32_t groupId_ = 0;            // of the latest group, from 1
    bool groupStarted_ = false;
    Index reference_ = 0;                  // position of the pass's reference
    std::vector<std::string> lowerNames_;  // only with the name criterion
    std::vector<Index> order_;             // table indices sorted by (keys, index)
    std::vector<Index> positionOf_;        // table index -> position in order_
    std::vector<Index> runEnd_;            // position -> end of its run of equal keys
    std::vector<Index> skip_;              // position -> a later position, skipping listed files
    std::vector<std::uint8_t> stateAt_;    // position -> State of its file
    // Without a message-loop step before each read: position -> whether its
    // run was grouped at once (see TrySettleRun).
    std::vector<bool> settled_;
    std::vector<ContentPrefetcher::RunValue> runValues_;
    // With the content criterion: position -> next member of its chain.
    std::vector<Index> nextBySample_;
    std::vector<Index> nextByCrc_;
    ChainTable<2> bySample_;  // (run, sample)
    // (run, sample, checksum, digest)
    using CrcKey = HashedChainTable<7>::Key;
    CrcKey CrcKeyAt(Index p) const
    {
        const std::size_t k = order_[p];
        const ContentDigest& d = digests_[k];
        return {runEnd_[p],
                files_[k].Sample,
                files_[k].CRC,
                static_cast<Index>(d.Low),
                static_cast<Index>(d.Low >> 32),
                static_cast<Index>(d.High),
                static_cast<Index>(d.High >> 32)};
    }
    Chain& CrcChain(const CrcKey& key)
    {
        return byCrc_.Get(key, [this](Index p) { return CrcKeyAt(p); });
    }
    HashedChainTable<7> byCrc_;
    std::vector<ChainTable<2>::Key> touchedSamples_;  // chains that got a first member this pass
    std::vector<CrcKey> touchedCrcs_;
    std::vector<ContentDigest> digests_;  // table index -> digest, while its CRC is known
    ContentDigest emptyDigest_;           // of no bytes, with this run's seed
};

}  // namespace

void FindDuplicates(FileTable& table, const MatchOptions& options, SearchHost& host, ContentReader* reader)
{
    Matcher(table, options, host, reader).Run();
}

}  // namespace qx
