// Comparison speed. BM_FindDuplicatesTree runs the real content path over the
// tree named by QUORVIX_BENCH_TREE (e.g. a make-corpus folder) with the
// criteria size + CRC-32; BM_FindDuplicatesKeys measures the key bucketing
// alone on a large synthetic table.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "search/matching.h"

namespace {

// A plain depth-first walk, entries sorted by name: enough to fill a table.
void Collect(qx::FileTable& table, const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    table.Folders.push_back(folder);
    const std::string* path = &table.Folders.back();
    for (const std::string& name : names) {
        struct stat st{};
        if (::lstat((folder + name).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            Collect(table, folder + name + "/");
        } else if (S_ISREG(st.st_mode) && st.st_size < (std::int64_t{1} << 31)) {
            qx::TFileInfos f;
            f.Name = name;
            f.Path = path;
            f.Size = static_cast<std::int32_t>(st.st_size);
            f.Time = static_cast<std::uint32_t>(st.st_mtime);
            table.Files.push_back(std::move(f));
        }
    }
}

void BM_FindDuplicatesTree(benchmark::State& state)
{
    const char* root = std::getenv("QUORVIX_BENCH_TREE");
    if (!root) {
        state.SkipWithError("set QUORVIX_BENCH_TREE to a folder");
        return;
    }
    qx::FileTable pristine;
    std::string folder = root;
    if (folder.back() != '/')
        folder += '/';
    Collect(pristine, folder);
    std::vector<std::size_t> folderOf;
    for (const qx::TFileInfos& file : pristine.Files) {
        std::size_t d = 0;
        while (&pristine.Folders[d] != file.Path)
            ++d;
        folderOf.push_back(d);
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qx::FileTable table;
        table.Folders = pristine.Folders;
        table.Files = pristine.Files;
        // Re-point each file at the copy of its folder.
        for (std::size_t k = 0; k < table.Files.size(); ++k)
            table.Files[k].Path = &table.Folders[folderOf[k]];
        struct CountingHost : qx::SearchHost {
            std::size_t Rows = 0;
            void AppendRow(qx::ResultRow&&) override { ++Rows; }
        } host;
        state.ResumeTiming();
        qx::FindDuplicates(table, qx::MatchOptions{qx::ccSize | qx::ccCRC, false, true}, host, nullptr);
        rows = host.Rows;
    }
    state.counters["files"] = static_cast<double>(pristine.Files.size());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FindDuplicatesTree)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
