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
    // A folder that cannot be opened is skipped without a message, so a wrong path just yields
    // fewer files.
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
    // Sorting the names makes the walk order, and so the table order, the same on every run.
    std::sort(names.begin(), names.end());
    table.Folders.push_back(qx::FolderRecord{folder});
    // Each file found below is given this folder's record as its Folder.
    const qx::FolderRecord* path = &table.Folders.back();
    for (const std::string& name : names) {
        struct stat st{};
        // lstat reports a symbolic link as itself, so links are neither followed nor counted;
        // entries that fail are skipped.
        if (::lstat((folder + name).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            Collect(table, folder + name + "/");
        } else if (S_ISREG(st.st_mode) && st.st_size < (std::int64_t{1} << 31)) {
            qx::TFileInfos f;
            f.Name = name;
            f.Folder = path;
            // The size check above keeps this cast within int32_t; files of 2 GiB and more are
            // left out.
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
    // Collect joins folder and name directly, so the root must end in a slash.
    if (folder.back() != '/')
        folder += '/';
    Collect(pristine, folder);
    // For each file, the index of its folder record, found by a linear search, so the copies made
    // in each iteration can be re-pointed.
    std::vector<std::size_t> folderOf;
    for (const qx::TFileInfos& file : pristine.Files) {
        std::size_t d = 0;
        while (&pristine.Folders[d] != file.Folder)
            ++d;
        folderOf.push_back(d);
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        // The table is rebuilt from the pristine copy outside the timed part, so every iteration
        // starts from the same table.
        state.PauseTiming();
        qx::FileTable table;
        table.Folders = pristine.Folders;
        table.Files = pristine.Files;
        // Re-point each file at the copy of its folder.
        for (std::size_t k = 0; k < table.Files.size(); ++k)
            table.Files[k].Folder = &table.Folders[folderOf[k]];
        // The host only counts rows, so building and storing results stays out of the figure.
        struct CountingHost : qx::SearchHost {
            std::size_t Rows = 0;
            void AppendRow(qx::ResultRow&&) override { ++Rows; }
        } host;
        state.ResumeTiming();
        // Criteria size plus CRC-32, with no reader passed here, unlike the synthetic benchmark.
        qx::FindDuplicates(table, qx::MatchOptions{qx::ccSize | qx::ccCRC, false, true}, host, nullptr);
        rows = host.Rows;
    }
    state.counters["files"] = static_cast<double>(pristine.Files.size());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FindDuplicatesTree)->Unit(benchmark::kMillisecond)->Iterations(3);

// A table of state.range(0) files with sizes spread like a real disk (many
// small sizes shared, few large ones), names from a small pool, and a reader
// that answers from memory: what the bucketing itself costs.
void BM_FindDuplicatesKeys(benchmark::State& state)
{
    // Answers come from the inode number: the sample takes 3 values and the CRC 5, so an inode of
    // 12 gives sample 0 and CRC 2.
    struct MemoryReader final : qx::ContentReader {
        bool Sample(const qx::TFileInfos& f, std::uint32_t& s) override
        {
            s = static_cast<std::uint32_t>(f.Ino % 3);
            return true;
        }
        bool Crc(const qx::TFileInfos& f, std::uint32_t& c, qx::ContentDigest& d) override
        {
            c = static_cast<std::uint32_t>(f.Ino % 5);
            d = {c, 0};
            return true;
        }
    } reader;
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const qx::CompareCriteriaSet criteria = static_cast<qx::CompareCriteriaSet>(state.range(1));
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qx::FileTable table;
        table.Folders.push_back(qx::FolderRecord{"/bench/"});
        // The fixed seed gives every iteration the same table.
        std::uint64_t seed = 12345;
        for (std::size_t k = 0; k < count; ++k) {
            // Each step advances the seed; separate bit slices give up to 5000 names, sizes below
            // 65536, times below 1000 and inodes below 16384.
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            qx::TFileInfos f;
            f.Folder = &table.Folders.back();
            f.Name = "name" + std::to_string((seed >> 20) % 5000) + ".TXT";
            f.Size = static_cast<std::int32_t>((seed >> 33) % 65536);
            f.Time = static_cast<std::uint32_t>((seed >> 40) % 1000);
            f.Ino = seed >> 50;
            table.Files.push_back(std::move(f));
        }
        struct CountingHost : qx::SearchHost {
            std::size_t Rows = 0;
            void AppendRow(qx::ResultRow&&) override { ++Rows; }
        } host;
        state.ResumeTiming();
        // Content CRCs are asked for only when the criteria include ccCRC.
        qx::FindDuplicates(table, qx::MatchOptions{criteria, false, (criteria & qx::ccCRC) != 0}, host, &reader);
        rows = host.Rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// The same 100,000 files are run under three criteria sets.
BENCHMARK(BM_FindDuplicatesKeys)
    ->Args({100000, qx::ccSize | qx::ccCRC})
    ->Args({100000, qx::ccName})
    ->Args({100000, qx::ccName | qx::ccSize | qx::ccDate})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The library's own main runs all registered benchmarks.
BENCHMARK_MAIN();
