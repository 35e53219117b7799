// The folder walk, without and with the folders read ahead on worker
// threads, over
//   - a generated tree of 100,000 files in 5,000 folders (50 x 100 folders
//     of 20 files),
//   - a generated tree of 200,000 folders (20 x 100 x 100, one file each),
//   - the tree named by $QUORVIX_WALK_TREE, if set (say the 1,000,000-file
//     tree of bench/scaling),
// kept in $TMPDIR between runs. The Warm benchmarks walk with the page
// cache warm, as for a second search; the Cold ones drop the caches before
// every walk (root only; skipped otherwise). Compare with
//   find DIR -type f -printf '%s %T@\n' > /dev/null
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "search/abort_flag.h"
#include "search/walk.h"

namespace {

std::string TmpRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp");
}

// The tree $TMPDIR/NAME/, made by `fill` the first time and kept: a marker
// beside it says that it was made whole.
template <typename Fill>
std::string BuiltOnce(const std::string& name, Fill fill)
{
    const std::string root = TmpRoot() + "/" + name + "/";
    const std::string done = TmpRoot() + "/" + name + ".complete";
    if (std::filesystem::exists(done))
        return root;
    std::filesystem::remove_all(root);
    fill(root);
    std::ofstream(done) << "1";
    return root;
}

std::string FolderTree()
{
    return BuiltOnce("quorvix-walk-folders", [](const std::string& root) {
        for (int a = 0; a < 20; ++a) {
            for (int b = 0; b < 100; ++b) {
                for (int c = 0; c < 100; ++c) {
                    const std::string dir =
                        root + "a" + std::to_string(a) + "/b" + std::to_string(b) + "/c" + std::to_string(c) + "/";
                    std::filesystem::create_directories(dir);
                    std::ofstream(dir + "file.dat", std::ios::binary) << std::string(static_cast<std::size_t>(c), 'x');
                }
            }
        }
    });
}

std::string BenchTree()
{
    return BuiltOnce("quorvix-walk-bench", [](const std::string& root) {
        for (int a = 0; a < 50; ++a) {
            for (int b = 0; b < 100; ++b) {
                const std::string dir = root + "d" + std::to_string(a) + "/s" + std::to_string(b) + "/";
                std::filesystem::create_directories(dir);
                for (int f = 0; f < 20; ++f) {
                    std::ofstream out(dir + "file" + std::to_string(f) + ".dat", std::ios::binary);
                    out << std::string(static_cast<std::size_t>(f * 7 + b), 'x');
                }
            }
        }
    });
}

// The same tree once more through a link, as a second folder entry: the walk
// must see that every file was already collected.
std::string Alias(const std::string& root)
{
    const std::string alias = root.substr(0, root.size() - 1) + "-alias";
    std::error_code ec;
    std::filesystem::remove(alias, ec);
    std::filesystem::create_directory_symlink(root, alias, ec);
    return alias;
}

enum Tree { kFiles100k = 0, kFolders200k = 1, kNamedTree = 2 };

std::string TreeRoot(int tree)
{
    switch (tree) {
    case kFiles100k: return BenchTree();
    case kFolders200k: return FolderTree();
    default: {
        const char* named = std::getenv("QUORVIX_WALK_TREE");
        return named && *named ? std::string(named) + "/" : std::string();
    }
    }
}

bool DropCaches()
{
    ::sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.flush();
    return static_cast<bool>(drop);
}

// range(0): the tree; range(1): read-ahead workers.
void WalkTree(benchmark::State& state, bool cold)
{
    const std::string root = TreeRoot(static_cast<int>(state.range(0)));
    if (root.empty()) {
        state.SkipWithError("QUORVIX_WALK_TREE is not set");
        return;
    }
    qx::WalkOptions options;
    options.Folders = {{root, true}};
    options.ExcludeMasks = {"*.tmp"};
    options.ReadAhead.Workers = static_cast<int>(state.range(1));
    qx::SearchHost host;
    qx::AbortFlag = false;
    std::size_t files = 0;
    if (!cold) {
        qx::FileTable table;  // warms the cache, untimed
        qx::BuildFileList(options, table, host);
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            const bool dropped = DropCaches();
            state.ResumeTiming();
            if (!dropped) {
                state.SkipWithError("the page cache can only be dropped by root");
                return;
            }
        }
        qx::FileTable table;
        qx::BuildFileList(options, table, host);
        files = table.FileCount();
        benchmark::DoNotOptimize(&table.Files.back());
    }
    state.counters["files"] = static_cast<double>(files);
}

void BM_WalkWarm(benchmark::State& state) { WalkTree(state, false); }
void BM_WalkCold(benchmark::State& state) { WalkTree(state, true); }

void TreesAndWorkers(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"tree", "workers"});
    for (int tree : {kFiles100k, kFolders200k, kNamedTree}) {
        b->Args({tree, 0});
        b->Args({tree, 1});
        b->Args({tree, qx::kReadAheadWorkers});
    }
}
BENCHMARK(BM_WalkWarm)->Apply(TreesAndWorkers)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WalkCold)->Apply(TreesAndWorkers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WalkTreeTwice(benchmark::State& state)
{
    const std::string root = BenchTree();
    qx::WalkOptions options;
    options.Folders = {{root, true}, {Alias(root), true}};
    qx::SearchHost host;
    qx::AbortFlag = false;
    std::size_t files = 0;
    for (auto _ : state) {
        qx::FileTable table;
        qx::BuildFileList(options, table, host);
        files = table.FileCount();
    }
    state.counters["files"] = static_cast<double>(files);  // 100k, not 200k
}
BENCHMARK(BM_WalkTreeTwice)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
