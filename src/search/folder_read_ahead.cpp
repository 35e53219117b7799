#include "search/folder_read_ahead.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "search/abort_flag.h"

namespace qx {
namespace {

// How often a walk waiting for a worker keeps the window alive meanwhile.
constexpr auto kAskEvery = std::chrono::milliseconds(20);
// A walk that caught up with the workers sleeps until this many folders are
// ready: woken for each one, it would spend more time switching than walking.
constexpr std::size_t kWakeWithReady = 32;
// Entries given back and not yet freed by a worker.
constexpr std::size_t kMaxSpentEntries = 4096;
constexpr int kLockSpins = 100;

}  // namespace

FolderReadAhead::FolderReadAhead(const ReadAheadOptions& options, const std::vector<Top>& tops,
                                 bool skipHidden, AttributeRules rules)
    : options_(options), skipHidden_(skipHidden), rules_(rules)
{
    for (std::size_t k = 0; k < tops.size(); ++k)
        tasks_.emplace(WalkPosition{static_cast<std::uint32_t>(k)}, Task{tops[k].Path, tops[k].Recursive, true});
    threads_.reserve(static_cast<std::size_t>(std::max(options_.Workers, 0)));
    reading_.reserve(threads_.capacity());  // no allocation on a worker while it holds the lock
    try {
        for (int t = 0; t < options_.Workers; ++t)
            threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the walk reads what those started do not.
    }
}

FolderReadAhead::~FolderReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    workWanted_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

bool FolderReadAhead::HasRoom()
{
    const std::size_t folders = results_.size() + reading_.size();
    if (folders == 0) {
        full_ = false;
        return true;  // one folder at a time, however large
    }
    // Once full, the workers wait until the walk has taken a quarter of it:
    // woken for every folder taken, they would spend more time switching
    // than reading.
    std::size_t maxFolders = options_.MaxFolders;
    std::size_t maxEntries = options_.MaxEntries;
    if (full_) {
        maxFolders -= maxFolders / 4;
        maxEntries -= maxEntries / 4;
    }
    full_ = folders >= maxFolders || heldEntries_ >= maxEntries;
    return !full_;
}

std::unique_lock<std::mutex> FolderReadAhead::Lock()
{
    // Held for a moment only: a short spin spares the sleep and the wake-up,
    // which cost far more.
    for (int spin = 0; spin < kLockSpins; ++spin) {
        if (mutex_.try_lock())
            return std::unique_lock<std::mutex>(mutex_, std::adopt_lock);
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    return std::unique_lock<std::mutex>(mutex_);
}

FolderReadAhead::TaskList FolderReadAhead::Subfolders(const WalkPosition& at, const std::string& folder,
                                                      bool recursive, const std::vector<DirEntry>& entries) const
{
    TaskList list;
    if (!recursive)
        return list;
    WalkPosition sub = at;
    sub.push_back(0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DirEntry& e = entries[i];
        if (e.Kind != EntryKind::Directory || rules_.PassedOver(e, true))
            continue;
        sub.back() = static_cast<std::uint32_t>(i);
        list.emplace_hint(list.end(), sub, Task{folder + e.Name + '/', true, false});
    }
    return list;
}

bool FolderReadAhead::Reading(const WalkPosition& at) const
{
    return std::find(reading_.begin(), reading_.end(), at) != reading_.end();
}

void FolderReadAhead::Queue(TaskList& tasks, bool replace)
{
    for (auto it = tasks.begin(); it != tasks.end();) {
        auto next = std::next(it);
        if (!(it->first < walkAt_) && results_.count(it->first) == 0 && !Reading(it->first)) {
            if (replace)
                tasks_.erase(it->first);
            tasks_.insert(tasks.extract(it));
        }
        it = next;
    }
}

bool FolderReadAhead::WalkMayGoOn() const
{
    if (Reading(walkAt_))
        return false;
    return results_.count(walkAt_) == 0  // the read failed: the walk reads the folder itself
           || results_.size() >= kWakeWithReady || full_ || (tasks_.empty() && reading_.empty());
}

void FolderReadAhead::DropBefore(const WalkPosition& at)
{
    auto r = results_.begin();
    for (; r != results_.end() && r->first < at; ++r)
        heldEntries_ -= r->second.Entries.size();
    results_.erase(results_.begin(), r);
    tasks_.erase(tasks_.begin(), tasks_.lower_bound(at));
}

void FolderReadAhead::Work()
{
    std::vector<std::vector<DirEntry>> spent;
    for (;;) {
        std::unique_lock<std::mutex> lock = Lock();
        const auto ready = [this] { return stop_ || (!tasks_.empty() && HasRoom()); };
        if (!ready()) {
            ++idleWorkers_;
            workWanted_.wait(lock, ready);
            --idleWorkers_;
        }
        if (stop_ || AbortFlag.load(std::memory_order_relaxed))
            return;
        // The earliest folder in walk order that nobody has read yet.
        auto node = tasks_.extract(tasks_.begin());
        const WalkPosition at = std::move(node.key());
        const Task task = std::move(node.mapped());
        reading_.push_back(at);
        spent.swap(spent_);
        spentEntries_ = 0;
        lock.unlock();
        spent.clear();

        std::map<WalkPosition, Result> done;  // one node, made without the lock
        TaskList subfolders;
        bool complete = false;
        try {
            Result& result = done[at];
            DirReader dir = task.IsTop ? DirReader::OpenPath(task.Path) : DirReader::OpenFoundPath(task.Path);
            result.Dev = dir.Dev();
            result.Ino = dir.Ino();
            // An identity of 0 could not tell this folder from another.
            complete = dir.IsOpen() && dir.Ino() != 0 &&
                       dir.ReadAllSorted(skipHidden_, result.Entries, [this] {
                           return !stop_.load(std::memory_order_relaxed) &&
                                  !AbortFlag.load(std::memory_order_relaxed);
                       });
            if (complete)
                subfolders = Subfolders(at, task.Path, task.Recursive, result.Entries);
            if (options_.AfterRead)
                options_.AfterRead(task.Path);
        } catch (...) {
            complete = false;  // out of memory: the walk reads this folder itself
            subfolders.clear();
        }

        lock = Lock();
        reading_.erase(std::find(reading_.begin(), reading_.end(), at));
        // A folder the walk has already passed (not entered after all) is dropped.
        if (complete && !stop_ && !(at < walkAt_) && results_.count(at) == 0) {
            heldEntries_ += done.begin()->second.Entries.size();
            results_.insert(done.extract(done.begin()));
        }
        Queue(subfolders, false);
        const bool wakeWorker = HasRoom() && idleWorkers_ > 0 && !tasks_.empty();
        const bool wakeWalk = walkWaits_ && WalkMayGoOn();  // after HasRoom: it tells whether full
        lock.unlock();
        if (wakeWalk)
            resultDone_.notify_one();
        if (wakeWorker)
            workWanted_.notify_one();
    }
}

std::optional<std::vector<DirEntry>> FolderReadAhead::Take(const WalkPosition& at, const DirReader& opened,
                                                           const std::function<bool()>& keepGoing)
{
    std::unique_lock<std::mutex> lock = Lock();
    walkAt_ = at;
    DropBefore(at);
    auto deadline = std::chrono::steady_clock::now() + kAskEvery;
    for (;;) {
        const auto found = results_.find(at);
        if (found != results_.end()) {
            auto node = results_.extract(found);
            heldEntries_ -= node.mapped().Entries.size();
            WakeWorkers(lock);
            Result& result = node.mapped();
            if (opened.Ino() == 0 || result.Dev != opened.Dev() || result.Ino != opened.Ino())
                return std::nullopt;  // not the folder the walk opened
            return std::move(result.Entries);
        }
        if (!Reading(at)) {
            tasks_.erase(at);  // not begun, or the read failed: the walk reads it
            WakeWorkers(lock);
            return std::nullopt;
        }
        walkWaits_ = true;
        const bool woken = resultDone_.wait_until(lock, deadline, [this] { return WalkMayGoOn(); });
        walkWaits_ = false;
        if (!woken) {
            lock.unlock();
            if (!keepGoing())
                return std::nullopt;
            lock = Lock();
            deadline = std::chrono::steady_clock::now() + kAskEvery;
        }
    }
}

void FolderReadAhead::WakeWorkers(std::unique_lock<std::mutex>& lock)
{
    const bool wake = idleWorkers_ > 0 && !tasks_.empty() && HasRoom();
    lock.unlock();
    if (wake)
        workWanted_.notify_all();
}

void FolderReadAhead::GiveBack(std::vector<DirEntry>&& entries)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Left to the caller when no worker would get round to it soon.
    if (idleWorkers_ == threads_.size() || spentEntries_ + entries.size() > kMaxSpentEntries)
        return;
    spentEntries_ += entries.size();
    spent_.push_back(std::move(entries));
}

void FolderReadAhead::WalkedItself(const WalkPosition& at, const std::string& folder, bool withSubfolders,
                                   const std::vector<DirEntry>& entries)
{
    TaskList subfolders = Subfolders(at, folder, withSubfolders, entries);
    if (subfolders.empty())
        return;
    std::unique_lock<std::mutex> lock = Lock();
    // What the walk read replaces what a worker may have queued from
    // another folder that stood at this place.
    Queue(subfolders, true);
    WakeWorkers(lock);
}

}  // namespace qx
