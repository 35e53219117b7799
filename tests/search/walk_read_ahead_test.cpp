// The walk with folders read ahead on worker threads must give exactly the
// table of the walk that reads every folder itself.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "search/abort_flag.h"
#include "search/walk.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

class StepHost : public SearchHost {
public:
    void SetStatus(std::string_view text) override { statuses.emplace_back(text); }
    void ProcessMessages() override
    {
        ++steps;
        if (onStep)
            onStep(steps);
    }

    std::vector<std::string> statuses;
    int steps = 0;
    std::function<void(int step)> onStep;
};

// Everything the table holds of each file, one line per file in table order.
std::vector<std::string> Rows(const FileTable& table)
{
    std::vector<std::string> rows;
    for (const TFileInfos& f : table.Files) {
        char ids[160];
        std::snprintf(ids, sizeof ids, " %llu:%llu %lld %u %llu:%llu %lld",
                      static_cast<unsigned long long>(f.Folder->Dev),
                      static_cast<unsigned long long>(f.Folder->Ino), static_cast<long long>(f.Size), f.Time,
                      static_cast<unsigned long long>(f.Dev()), static_cast<unsigned long long>(f.Ino),
                      static_cast<long long>(f.MtimeNs));
        rows.push_back(f.FullPath() + ids);
    }
    return rows;
}

int ThreadCount()
{
    int count = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(d))
            count += e->d_name[0] != '.';
        ::closedir(d);
    }
    return count;
}

class ReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override { AbortFlag = false; }
    void TearDown() override { AbortFlag = false; }

    FolderItem Top(const std::string& relative, bool recursive) { return {tree.Root() + relative, recursive}; }

    void Link(const std::string& target, const std::string& relative)
    {
        ASSERT_EQ(::symlink(target.c_str(), (tree.Root() + relative).c_str()), 0) << relative;
    }

    // Nested folders of uneven depth, many small folders, one folder with
    // thousands of entries, hidden names, links to folders and files, hard
    // links, and a link to the whole tree.
    void MakeMixedTree()
    {
        unsigned seed = 12345;
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        std::function<void(const std::string&, int)> grow = [&](const std::string& folder, int depth) {
            const unsigned files = next() % 6;
            for (unsigned k = 0; k < files; ++k)
                tree.File(folder + (k % 3 == 0 ? "F" : "f") + std::to_string(next() % 100), std::string(next() % 5, 'x'));
            if (next() % 4 == 0)
                tree.File(folder + ".dot" + std::to_string(depth), "h");
            const unsigned subs = depth >= 4 ? 0 : next() % 4;
            for (unsigned k = 0; k < subs; ++k)
                grow(folder + (k == 2 ? ".hidden" : "sub") + std::to_string(k) + "/", depth + 1);
        };
        grow("t/nested/", 0);
        for (int k = 0; k < 150; ++k)
            tree.File("t/many/d" + std::to_string(k) + "/only", std::to_string(k % 7));
        for (int k = 0; k < 3000; ++k)
            tree.File("t/big/e" + std::to_string(k), k % 11 == 0 ? "same" : "");
        tree.Dir("t/big/zfolder");
        tree.File("t/big/zfolder/last", "1");
        tree.File("t/é/x", "1");
        Link(tree.Root() + "t/nested", "t/link_to_folder");
        Link(tree.Root() + "t/many/d1/only", "t/link_to_file");
        ASSERT_EQ(::link((tree.Root() + "t/many/d2/only").c_str(), (tree.Root() + "t/nested/hard").c_str()), 0);
        ASSERT_EQ(::link((tree.Root() + "t/many/d2/only").c_str(), (tree.Root() + "t/hard").c_str()), 0);
        Link(tree.Root() + "t", "alias");
    }

    std::vector<std::string> WalkRows(WalkOptions o, const ReadAheadOptions& readAhead)
    {
        o.ReadAhead = readAhead;
        FileTable table;
        StepHost host;
        BuildFileList(o, table, host);
        statuses = host.statuses;
        return Rows(table);
    }

    test::TempTree tree;
    std::vector<std::string> statuses;  // of the last WalkRows
};

TEST_F(ReadAheadTest, TablesAreThoseOfTheWalkWithoutIt)
{
    MakeMixedTree();
    if (::geteuid() == 0) {  // a folder of a system account, left out with "skip system"
        ASSERT_EQ(::chown((tree.Root() + "t/nested/sub0").c_str(), 2, 2), 0);
        ASSERT_EQ(::chown((tree.Root() + "t/many/d5").c_str(), 2, 2), 0);
    }

    struct Case { const char* what; std::vector<FolderItem> tops; bool hidden; bool system; };
    const Case cases[] = {
        {"whole tree, then again through a link", {Top("t", true), Top("alias", true)}, false, false},
        {"hidden left out", {Top("t", true)}, true, false},
        {"system left out", {Top("t/nested", true), Top("t/many", true)}, false, true},
        {"top without subfolders among others",
         {Top("t", false), Top("t/nested/", true), Top("missing", true), Top("t/big", false)}, true, false},
    };
    ReadAheadOptions off;
    off.Workers = 0;
    ReadAheadOptions tight;  // the caps reached all the time
    tight.MaxFolders = 3;
    tight.MaxEntries = 40;
    ReadAheadOptions many;
    many.Workers = 5;
    for (const Case& c : cases) {
        WalkOptions o;
        o.Folders = c.tops;
        o.SkipHidden = c.hidden;
        o.SkipSystem = c.system;
        const std::vector<std::string> expected = WalkRows(o, off);
        const std::vector<std::string> expectedStatuses = statuses;
        ASSERT_GT(expected.size(), 3u) << c.what;
        for (const ReadAheadOptions& ahead : {ReadAheadOptions{}, tight, many}) {
            // Only folders the walk itself enters are ever read ahead.
            std::mutex m;
            std::set<std::string> readAhead;
            ReadAheadOptions watched = ahead;
            watched.AfterRead = [&](const std::string& folder) {
                std::lock_guard<std::mutex> lock(m);
                readAhead.insert(folder);
            };
            EXPECT_EQ(WalkRows(o, watched), expected) << c.what << ", " << ahead.Workers << " workers";
            EXPECT_EQ(statuses, expectedStatuses) << c.what;
            std::set<std::string> entered;
            for (const std::string& s : statuses) {
                const std::size_t at = s.find(tree.Root());
                if (at != std::string::npos)
                    entered.insert(s.substr(at));
            }
            for (const std::string& folder : readAhead)
                EXPECT_TRUE(entered.count(folder)) << c.what << ": read ahead but never entered: " << folder;
        }
    }
}

// On a tree of tiny folders the walk stops the workers part way (here
// forced by a generous time limit) and reads the rest itself: the table and
// the statuses are those of the walk without workers.
TEST_F(ReadAheadTest, WorkersStoppedPartWayLeaveTheTableAsItIs)
{
    for (int k = 0; k < 300; ++k)
        tree.File("t/d" + std::to_string(k) + "/f", std::to_string(k % 5));
    for (int k = 0; k < 30; ++k)
        tree.File("t/zz/e" + std::to_string(k), "x");
    WalkOptions o;
    o.Folders = {Top("t", true)};
    ReadAheadOptions off;
    off.Workers = 0;
    const std::vector<std::string> expected = WalkRows(o, off);
    const std::vector<std::string> expectedStatuses = statuses;

    ReadAheadOptions stopping;
    stopping.StopCheckEvery = 64;
    stopping.QuickFolderNs = 1000000000;
    o.ReadAhead = stopping;
    FileTable table;
    StepHost host;
    int threadsAtTheEnd = 0;
    host.onStep = [&](int) { threadsAtTheEnd = ThreadCount(); };
    BuildFileList(o, table, host);
    EXPECT_EQ(Rows(table), expected);
    EXPECT_EQ(host.statuses, expectedStatuses);
    EXPECT_EQ(threadsAtTheEnd, 1);  // the workers were stopped long before

    // A tree of large folders keeps them to the end.
    stopping.FewEntries = 0;
    o.ReadAhead = stopping;
    FileTable again;
    StepHost keeping;
    keeping.onStep = [&](int) { threadsAtTheEnd = ThreadCount(); };
    BuildFileList(o, again, keeping);
    EXPECT_EQ(Rows(again), expected);
    EXPECT_GT(threadsAtTheEnd, 1);
}

// A folder swapped after a worker read it: the walk opens the folder now
// standing there itself and lists that one, or nothing when a link stands
// there now.
TEST_F(ReadAheadTest, AFolderSwappedAfterItWasReadAheadIsReadAgain)
{
    struct Case { const char* what; bool byLink; std::vector<std::string> expected; };
    const Case cases[] = {
        {"another folder", false, {"top/a_file", "top/b/in_new", "top/b/sub/x_new", "top/c/z"}},
        {"a link to the folder", true, {"top/a_file", "top/c/z"}},
    };
    for (const Case& c : cases) {
        test::TempTree fresh;
        const std::string root = fresh.Root();
        for (const char* f : {"top/a_file", "top/b/in_old", "top/b/sub/x_old", "top/c/z", "new/in_new", "new/sub/x_new"})
            fresh.File(f, "1");

        std::mutex m;
        std::condition_variable cv;
        bool bRead = false;
        WalkOptions o;
        o.Folders = {{root + "top", true}};
        o.ReadAhead.AfterRead = [&](const std::string& folder) {
            if (folder != root + "top/b/")
                return;
            std::lock_guard<std::mutex> lock(m);
            bRead = true;
            cv.notify_all();
        };
        StepHost host;
        host.onStep = [&](int step) {
            if (step != 1)
                return;  // the walk is at "top/a_file", before "top/b"
            std::unique_lock<std::mutex> lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return bRead; }))
                << "no worker read top/b/";
            ASSERT_EQ(::rename((root + "top/b").c_str(), (root + "old_b").c_str()), 0);
            if (c.byLink)
                ASSERT_EQ(::symlink((root + "old_b").c_str(), (root + "top/b").c_str()), 0);
            else
                ASSERT_EQ(::rename((root + "new").c_str(), (root + "top/b").c_str()), 0);
        };
        FileTable table;
        BuildFileList(o, table, host);
        std::vector<std::string> names;
        for (const TFileInfos& f : table.Files)
            names.push_back(f.FullPath().substr(root.size()));
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

// However the walk ends, no worker outlives it.
TEST_F(ReadAheadTest, AnAbortOrAnErrorInTheMiddleStopsTheWorkers)
{
    for (int k = 0; k < 300; ++k)
        tree.File("w/d" + std::to_string(k) + "/s/f", "1");
    const int before = ThreadCount();

    struct Case { const char* what; bool raise; };
    for (const Case& c : {Case{"abort", false}, Case{"exception", true}}) {
        WalkOptions o;
        o.Folders = {Top("w", true)};
        int busiest = 0;
        StepHost host;
        host.onStep = [&](int step) {
            busiest = std::max(busiest, ThreadCount());
            if (step < 40)
                return;
            if (c.raise)
                throw std::runtime_error("host failed");
            AbortFlag = true;
        };
        FileTable table;
        if (c.raise)
            EXPECT_THROW(BuildFileList(o, table, host), std::runtime_error) << c.what;
        else
            BuildFileList(o, table, host);
        EXPECT_EQ(ThreadCount(), before) << c.what;
        EXPECT_GT(busiest, before) << c.what << ": no worker ran";
        EXPECT_LT(table.FileCount(), 300u) << c.what;
        AbortFlag = false;
    }
}

// While the walk stands still, the workers read no more than the caps allow
// (a fault here shows as the whole tree read while the walk waits).
TEST_F(ReadAheadTest, WorkersStayWithinTheCapsWhileTheWalkWaits)
{
    tree.File("c/a_file", "1");
    for (int k = 0; k < 200; ++k)
        tree.File("c/d" + std::to_string(1000 + k) + "/f", "1");
    WalkOptions o;
    o.Folders = {Top("c", true)};
    o.ReadAhead.MaxFolders = 8;
    std::mutex m;
    int reads = 0;
    int readsWhileWaiting = 0;
    o.ReadAhead.AfterRead = [&](const std::string&) {
        std::lock_guard<std::mutex> lock(m);
        ++reads;
    };
    StepHost host;
    host.onStep = [&](int step) {
        if (step != 1)
            return;  // at "c/a_file"
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::lock_guard<std::mutex> lock(m);
        readsWhileWaiting = reads;
    };
    FileTable table;
    BuildFileList(o, table, host);
    EXPECT_EQ(table.FileCount(), 201u);
    // The caps count the folders being read too; "c" itself may have been one.
    EXPECT_LE(readsWhileWaiting, 8 + 1);
}

}  // namespace
}  // namespace qx
