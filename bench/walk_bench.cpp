// The folder walk over a generated tree of 100,000 files in 5,000 folders
// (50 x 100 folders of 20 files), kept in $TMPDIR between runs so that the
// page cache is warm, as for a second search. Compare with
//   find DIR -type f -printf '%s %T@\n' > /dev/null
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "search/abort_flag.h"
#include "search/walk.h"

namespace {

std::string BenchTree()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvix-walk-bench/";
    const std::string done = root.substr(0, root.size() - 1) + ".complete";
    if (std::filesystem::exists(done))
        return root;
    std::filesystem::remove_all(root);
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
    std::ofstream(done) << "1";
    return root;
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

void BM_WalkTree(benchmark::State& state)
{
    const std::string root = BenchTree();
    qx::WalkOptions options;
    options.Folders = {{root, true}};
    options.ExcludeMasks = {"*.tmp"};
    options.ReadAhead.Workers = static_cast<int>(state.range(0));
    qx::SearchHost host;
    qx::AbortFlag = false;
    std::size_t files = 0;
    for (auto _ : state) {
        qx::FileTable table;
        qx::BuildFileList(options, table, host);
        files = table.FileCount();
        benchmark::DoNotOptimize(&table.Files.back());
    }
    state.counters["files"] = static_cast<double>(files);
}
// Without and with the folders read ahead on worker threads.
BENCHMARK(BM_WalkTree)->ArgName("workers")->Arg(0)->Arg(qx::kReadAheadWorkers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
