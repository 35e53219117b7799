#include "search/walk.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dir_reader.h"
#include "platform/dos_time.h"
#include "search/abort_flag.h"
#include "search/mask.h"
#include "search/walk_rules.h"

namespace qx {
namespace {

// Each folder on the way down keeps its descriptor open for opening its next
// subfolder. A deep tree would run out of descriptors (the usual soft limit
// is 1,024) and its lower levels would be lost without a word, so only the
// deepest this many levels stay open; a folder further up gives its
// descriptor back and is reopened when the walk returns to it.
constexpr std::size_t kOpenLevels = 64;

struct FileId {
    std::uint64_t Dev;
    std::uint64_t Ino;
    bool operator==(const FileId&) const = default;
};

// Neighbouring inode numbers (the files of one folder, as most file systems
// number them) land in neighbouring slots, so that a folder's files touch a
// few cache lines; runs of 64 are spread over the table at random.
struct FileIdHash {
    std::size_t operator()(const FileId& id) const noexcept
    {
        // splitmix64's finaliser over the run number.
        std::uint64_t x = (id.Ino >> 6) ^ (id.Dev * 0x9E3779B97F4A7C15ull);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        return static_cast<std::size_t>((x << 6) | (id.Ino & 63));
    }
};

// The identities of the files collected so far. One is inserted per file,
// so this is an open-addressing table in one block rather than a node per
// file. A slot holds the file's place in the table and the low 32 bits of
// its hash (8 bytes, half of an identity); the identity itself is read from
// the file's record only when those bits match, which for two different
// files is rare. The slot's place comes from the same bits, so growing the
// table needs no record.
class FileIdSet {
public:
    explicit FileIdSet(const FileVector& files) : files_(files), slots_(1 << 16) {}

    // False when `id` was already collected; otherwise notes it as the file
    // about to become record `index` of the table. A file system that
    // reports inode 0 gives no usable identity: such files are never taken
    // for one another.
    bool Insert(const FileId& id, std::size_t index)
    {
        if (id.Ino == 0)
            return true;
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        const std::uint32_t tag = static_cast<std::uint32_t>(FileIdHash()(id));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.Index == kFree) {
                slot = {static_cast<std::uint32_t>(index), tag};
                ++count_;
                return true;
            }
            if (slot.Tag == tag) {
                const TFileInfos& f = files_[slot.Index];
                if (f.Ino == id.Ino && f.Dev() == id.Dev)
                    return false;
            }
        }
    }

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    struct Slot {
        std::uint32_t Index = kFree;
        std::uint32_t Tag = 0;
    };

    void Grow()
    {
        std::vector<Slot> bigger(slots_.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.Index == kFree)
                continue;
            std::size_t i = slot.Tag & mask;
            while (bigger[i].Index != kFree)
                i = (i + 1) & mask;
            bigger[i] = slot;
        }
        slots_.swap(bigger);
    }

    const FileVector& files_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// L = value x 1024^unit, saturated: a value beyond any file size filters the
// same as the largest representable one.
std::int64_t SizeLimitBytes(std::int64_t value, int unit)
{
    if (unit < 0)
        unit = 0;
    if (unit > 2)
        unit = 2;
    const std::int64_t factor = std::int64_t{1} << (10 * unit);
    if (value > std::numeric_limits<std::int64_t>::max() / factor)
        return std::numeric_limits<std::int64_t>::max();
    if (value < std::numeric_limits<std::int64_t>::min() / factor)
        return std::numeric_limits<std::int64_t>::min();
    return value * factor;
}

std::string TopFolderPath(const FolderItem& item)
{
    std::string folder = item.Path;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

class Walker {
public:
    Walker(const WalkOptions& options, FileTable& table, SearchHost& host)
        : options_(options), table_(table), host_(host), rules_{options.SkipSystem, ::getuid()},
          seenFiles_(table.Files)
    {
        limit_ = SizeLimitBytes(options.LimitValue, options.LimitUnit);
        if (!options.IncludeMasks.empty()) {
            include_.emplace();
            include_->LoadChecked(options.IncludeMasks);
        }
        if (!options.ExcludeMasks.empty()) {
            exclude_.emplace();
            exclude_->LoadChecked(options.ExcludeMasks);
        }
        if (options.ReadAhead.Workers > 0 && !options.Folders.empty()) {
            std::vector<FolderReadAhead::Top> tops;
            for (const FolderItem& item : options.Folders)
                tops.push_back({TopFolderPath(item), item.Recursive});
            readAhead_.emplace(options.ReadAhead, tops, options.SkipHidden, rules_);
            readAheadSince_ = std::chrono::steady_clock::now();
        }
    }

    // `index`: the folder's place in the folder list.
    void WalkTopFolder(const FolderItem& item, std::size_t index)
    {
        withSubfolders_ = item.Recursive;
        const std::string folder = TopFolderPath(item);
        at_.assign(1, static_cast<std::uint32_t>(index));
        ShowFolder(folder);
        if (AbortFlag.load(std::memory_order_relaxed))
            return;  // after an abort every remaining folder ends at once
        DirReader dir = DirReader::OpenPath(folder);
        topFolder_ = &folder;
        ScanFolder(dir, folder, folder);
    }

private:
    // One folder on the way down from the top folder: its reader (closed
    // while it is far above the folder being walked), its name in its parent
    // and its identity, which a reopened descriptor must show again.
    struct Level {
        DirReader* Dir;
        const std::string* Name;
        std::uint64_t Dev;
        std::uint64_t Ino;
    };

    void ShowFolder(const std::string& folder)
    {
        if (!options_.DetailedStatus)
            return;
        std::string text;
        text.reserve(Tr("Quorvix", kStatusWalkPrefix).size() + Tr("Quorvix", kStatusPathLabel).size() + folder.size() + 8);
        text += Tr("Quorvix", kStatusWalkPrefix);
        text += '\t';
        text += Tr("Quorvix", kStatusPathLabel);
        text += ' ';
        text += host_.FitPath(folder, PathSlot::Walk);
        host_.SetStatus(text);
    }

    bool PassedOverBySize(std::int64_t size) const
    {
        if (!options_.LimitSize)
            return false;
        switch (options_.LimitOp) {
        case SizeLimitOp::Less: return size < limit_;
        case SizeLimitOp::Greater: return size > limit_;
        case SizeLimitOp::Equal: return size == limit_;
        }
        return false;
    }

    // The same file reached under a second path (a bind mount, a folder
    // given twice through a link) would look like its own duplicate, and
    // deleting that "copy" would delete the only one. The names of a
    // hard-linked file are one file too: deleting one of them frees
    // nothing. So a file is collected once, under the first name the walk
    // meets; its other names take no part. The last test before Append: a
    // file it lets through becomes the table's next record.
    bool AlreadyCollected(const DirEntry& e)
    {
        return !seenFiles_.Insert(FileId{e.Dev, e.Ino}, table_.Files.size());
    }

    // Reopens level k step by step from the nearest open level above it,
    // never through a link. False when a folder on the way is gone or is no
    // longer the folder it was.
    bool Reopen(std::size_t k)
    {
        std::size_t m = k;
        while (m > 0 && !levels_[m].Dir->IsOpen())
            --m;
        DirReader current;
        const DirReader* from = levels_[m].Dir;
        if (!from->IsOpen()) {
            // Even the top folder was given back: open it again by its path.
            current = DirReader::OpenPath(*topFolder_);
            if (!IsLevel(current, m))
                return false;
            from = &current;
        }
        while (m < k) {
            ++m;
            DirReader next = from->OpenChild(*levels_[m].Name);
            if (!IsLevel(next, m))
                return false;
            current = std::move(next);
            from = &current;
        }
        *levels_[k].Dir = std::move(current);
        return true;
    }

    bool IsLevel(const DirReader& dir, std::size_t m) const
    {
        return dir.IsOpen() && dir.Dev() == levels_[m].Dev && dir.Ino() == levels_[m].Ino;
    }

    // Gives back the descriptors of every level above the one being walked.
    void ReleaseUpperLevels()
    {
        for (std::size_t m = 0; m + 1 < levels_.size(); ++m)
            *levels_[m].Dir = DirReader();
    }

    DirReader OpenSubfolder(DirReader& dir, const std::string& name)
    {
        if (!dir.IsOpen() && !Reopen(levels_.size() - 1))
            return DirReader();
        DirReader child = dir.OpenChild(name);
        if (!child.IsOpen() && (errno == EMFILE || errno == ENFILE)) {
            // Fewer descriptors than even the open levels need: keep only this one.
            ReleaseUpperLevels();
            child = dir.OpenChild(name);
        }
        return child;
    }

    void ScanFolder(DirReader& dir, const std::string& folder, const std::string& name)
    {
        if (!dir.IsOpen())
            return;
        // A folder that is its own ancestor (a faulty network or user-space
        // file system can report one) would be walked without end.
        if (dir.Ino() != 0)
            for (const Level& up : levels_)
                if (up.Dev == dir.Dev() && up.Ino == dir.Ino())
                    return;
        levels_.push_back({&dir, &name, dir.Dev(), dir.Ino()});
        if (levels_.size() > kOpenLevels)
            *levels_[levels_.size() - 1 - kOpenLevels].Dir = DirReader();
        ScanEntries(dir, folder);
        levels_.pop_back();
    }

    // The folder's sorted entries: read ahead by a worker from this very
    // folder, or else read now.
    std::vector<DirEntry> ReadEntries(DirReader& dir, const std::string& folder)
    {
        // A huge folder takes a while to read: keep the window alive and
        // honour Cancel meanwhile too.
        const std::function<bool()> keepGoing = [this] {
            host_.ProcessMessages();
            return !AbortFlag.load(std::memory_order_relaxed);
        };
        if (!readAhead_)
            return dir.ReadSorted(options_.SkipHidden, keepGoing);
        std::vector<DirEntry> entries;
        if (std::optional<std::vector<DirEntry>> ahead = readAhead_->Take(at_, dir, keepGoing)) {
            entries = std::move(*ahead);
        } else {
            if (AbortFlag.load(std::memory_order_relaxed))
                return {};
            entries = dir.ReadSorted(options_.SkipHidden, keepGoing);
            if (!AbortFlag.load(std::memory_order_relaxed))
                readAhead_->WalkedItself(at_, folder, withSubfolders_, entries);
        }
        NoteFolderRead(entries.size());
        return entries;
    }

    // Stops the workers on a tree of tiny folders in the cache (see
    // ReadAheadOptions): the walk runs faster alone there.
    void NoteFolderRead(std::size_t entries)
    {
        const ReadAheadOptions& rule = options_.ReadAhead;
        ++foldersRead_;
        entriesRead_ += entries;
        if (rule.StopCheckEvery == 0 || foldersRead_ % rule.StopCheckEvery != 0)
            return;
        const auto spent = std::chrono::steady_clock::now() - readAheadSince_;
        const std::int64_t spentNs = std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
        if (entriesRead_ < rule.FewEntries * foldersRead_ &&
            spentNs < rule.QuickFolderNs * static_cast<std::int64_t>(foldersRead_))
            readAhead_.reset();
    }

    void ScanEntries(DirReader& dir, const std::string& folder)
    {
        std::vector<DirEntry> entries = ReadEntries(dir, folder);
        DeliverEntries(dir, folder, entries);
        if (readAhead_)
            readAhead_->GiveBack(std::move(entries));
    }

    void DeliverEntries(DirReader& dir, const std::string& folder, std::vector<DirEntry>& entries)
    {
        if (AbortFlag.load(std::memory_order_relaxed))
            return;
        // The folder's records in the table, once needed: one per device its
        // files are on (nearly always one).
        std::vector<const FolderRecord*> records;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            DirEntry& e = entries[i];
            if (AbortFlag.load(std::memory_order_relaxed))
                return;
            if (rules_.PassedOver(e, withSubfolders_))
                continue;  // not delivered by the enumeration at all
            host_.FilesFound(table_.Files.size());
            host_.ProcessMessages();
            if (e.Kind == EntryKind::Directory) {
                std::string sub;
                sub.reserve(folder.size() + e.Name.size() + 1);
                sub += folder;
                sub += e.Name;
                sub += '/';
                ShowFolder(sub);
                DirReader child = OpenSubfolder(dir, e.Name);
                at_.push_back(static_cast<std::uint32_t>(i));
                ScanFolder(child, sub, e.Name);
                at_.pop_back();
                continue;
            }
            if (PassedOverBySize(e.Size))
                continue;
            if (exclude_ && exclude_->MatchesAny(e.Name))
                continue;
            if (include_ && !include_->MatchesAny(e.Name))
                continue;
            if (AlreadyCollected(e))
                continue;
            Append(e, RecordFor(records, folder, e.Dev));
        }
    }

    const FolderRecord* RecordFor(std::vector<const FolderRecord*>& records, const std::string& folder,
                                  std::uint64_t filesDev)
    {
        for (const FolderRecord* r : records)
            if (r->FilesDev == filesDev)
                return r;
        const Level& level = levels_.back();
        table_.Folders.push_back(FolderRecord{folder, level.Dev, level.Ino, filesDev});
        records.push_back(&table_.Folders.back());
        return records.back();
    }

    void Append(DirEntry& e, const FolderRecord* folder)
    {
        // The table grows a chunk of 16,384 records at a time without moving
        // the records already there.
        TFileInfos& f = table_.Files.emplace_back();
        f.Name = std::move(e.Name);
        f.Folder = folder;
        f.Size = e.Size;
        // From the seconds: the nanosecond count wraps around after 2262,
        // which would give a file of the year 2300 the stamp of 1980.
        f.Time = DosStampFromUnix(e.MtimeSec);
        f.Ino = e.Ino;
        f.MtimeNs = e.MtimeNs;
    }

    const WalkOptions& options_;
    FileTable& table_;
    SearchHost& host_;
    const AttributeRules rules_;
    std::int64_t limit_ = 0;
    bool withSubfolders_ = false;
    std::optional<TMaskList> include_;
    std::optional<TMaskList> exclude_;
    FileIdSet seenFiles_;
    const std::string* topFolder_ = nullptr;
    std::vector<Level> levels_;  // the top folder first, the folder being walked last
    WalkPosition at_;            // of the folder being walked
    // What the walk has read while folders were read ahead.
    std::size_t foldersRead_ = 0;
    std::size_t entriesRead_ = 0;
    std::chrono::steady_clock::time_point readAheadSince_;
    // Last, so that it goes first: its workers are stopped and joined
    // whichever way the walk ends.
    std::optional<FolderReadAhead> readAhead_;
};

}  // namespace

void BuildFileList(const WalkOptions& options, FileTable& table, SearchHost& host)
{
    host.SetStatus(Tr("Quorvix", kStatusWalkStart));
    host.SetAnimation(Animation::FindFolder);
    table.Clear();
    host.SetPercentText("?%");

    Walker walker(options, table, host);  // compiles the masks; may throw
    for (std::size_t k = 0; k < options.Folders.size(); ++k)
        walker.WalkTopFolder(options.Folders[k], k);
    host.FilesFound(table.Files.size());

    table.Files.shrink_to_fit();
}

}  // namespace qx
