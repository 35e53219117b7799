// Reads the folders that the walk will enter next on worker threads, so that
// listing folders and looking at their entries (the bulk of the walk's time)
// uses every core while the walk itself stays one sequential pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dir_reader.h"
#include "search/walk_rules.h"

namespace qx {

inline constexpr int kReadAheadWorkers = 2;

struct ReadAheadOptions {
    int Workers = kReadAheadWorkers;  // 0: the walk reads every folder itself
    // At most this many folders are read ahead and not yet walked (those
    // being read included), and a new one is begun only while those hold
    // fewer than this many entries.
    std::size_t MaxFolders = 256;
    std::size_t MaxEntries = 32768;
    // Reading ahead pays where folders hold many entries or take long to
    // read (a cold cache, a slow disk). On a tree of tiny folders already in
    // the cache, handing each folder over costs more than reading it: every
    // StopCheckEvery folders the walk looks at the average so far, and when
    // folders held fewer than FewEntries entries and took less than
    // QuickFolderNs each, it stops the workers and reads the rest itself.
    std::size_t StopCheckEvery = 4096;
    std::size_t FewEntries = 4;
    std::int64_t QuickFolderNs = 20000;
    // Called on a worker once it has read `folder`, before the walk can take
    // the entries (tests pause or change the tree here).
    std::function<void(const std::string& folder)> AfterRead;
};

// Where a folder stands in the walk: the index of its top folder in the
// folder list, then at each level its index among its parent's sorted
// entries. The walk enters folders in increasing order of these.
using WalkPosition = std::vector<std::uint32_t>;

// What the workers read is a guess at what the walk will open: the walk opens
// every folder itself, never through a link, and takes entries read ahead
// only when they were read from that very folder (the same identity); a
// folder renamed or swapped meanwhile is read by the walk as before. Entries
// read a moment before the walk arrives are what the walk would have seen
// had it been that much faster.
class FolderReadAhead {
public:
    struct Top {
        std::string Path;  // ends in '/'
        bool Recursive = false;
    };

    // Starts the workers on the top folders, the first one first.
    FolderReadAhead(const ReadAheadOptions& options, const std::vector<Top>& tops, bool skipHidden,
                    AttributeRules rules);
    // Stops the workers and waits for them.
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    // The sorted entries of the folder at `at`, which the walk has just
    // opened as `opened`, when a worker read that same folder; otherwise the
    // walk reads it itself. Positions asked for only grow: everything before
    // `at` is dropped. While a worker is still reading the folder this waits
    // for it, asking `keepGoing` every few milliseconds; nothing when it says no.
    std::optional<std::vector<DirEntry>> Take(const WalkPosition& at, const DirReader& opened,
                                              const std::function<bool()>& keepGoing);
    // The walk read the folder at `at` itself: its subfolders are read ahead.
    void WalkedItself(const WalkPosition& at, const std::string& folder, bool withSubfolders,
                      const std::vector<DirEntry>& entries);
    // Entries the walk is done with, freed by a worker: memory a worker
    // allocated goes back to its own pool, which freeing it here would have
    // to lock for each name, against the worker's own allocations.
    void GiveBack(std::vector<DirEntry>&& entries);

private:
    struct Task {
        std::string Path;  // ends in '/'
        bool Recursive = false;
        bool IsTop = false;  // opened as the user named it, a link followed
    };
    struct Result {
        std::uint64_t Dev = 0;
        std::uint64_t Ino = 0;
        std::vector<DirEntry> Entries;
    };
    using TaskList = std::map<WalkPosition, Task>;

    void Work();
    std::unique_lock<std::mutex> Lock();
    bool HasRoom();  // for one more folder to be begun
    // Unlocks; wakes the workers when there is work and room for it.
    void WakeWorkers(std::unique_lock<std::mutex>& lock);
    // The subfolders the walk will enter, as tasks.
    TaskList Subfolders(const WalkPosition& at, const std::string& folder, bool recursive,
                        const std::vector<DirEntry>& entries) const;
    bool Reading(const WalkPosition& at) const;
    // Moves the tasks at places not yet read nor passed into the queue; a
    // task already queued at the same place is kept, or replaced.
    void Queue(TaskList& tasks, bool replace);
    bool WalkMayGoOn() const;  // the walk waiting for a worker is woken
    void DropBefore(const WalkPosition& at);

    const ReadAheadOptions options_;
    const bool skipHidden_;
    const AttributeRules rules_;

    std::mutex mutex_;
    std::condition_variable workWanted_;  // workers: a task, room, or the stop
    std::condition_variable resultDone_;  // the walk: a folder it waits for
    // The workers begin the earliest task in walk order: in the order the
    // walk will want them, as far as it is known.
    std::map<WalkPosition, Task> tasks_;
    std::map<WalkPosition, Result> results_;  // read, not yet taken
    std::vector<WalkPosition> reading_;
    std::size_t heldEntries_ = 0;
    std::vector<std::vector<DirEntry>> spent_;  // given back, to be freed
    std::size_t spentEntries_ = 0;
    WalkPosition walkAt_;  // the last position the walk asked for
    bool walkWaits_ = false;  // for the folder at walkAt_
    std::size_t idleWorkers_ = 0;
    bool full_ = false;  // the workers wait for the walk to take some
    std::atomic<bool> stop_{false};  // also asked while reading, without the lock
    std::vector<std::thread> threads_;
};

}  // namespace qx
