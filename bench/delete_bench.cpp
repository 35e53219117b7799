// What deleting costs on real files: one group of 200,000 rows (one kept
// copy, every other row checked), against plain unlinks of as many files;
// and 1,000 pairs of 1 MiB files, where each delete first compares the
// file with its kept copy byte for byte.
//
//   bench_delete_bench --benchmark_filter=Group
//   bench_delete_bench --benchmark_filter=Pairs
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "results/delete_files.h"
#include "results/result_list.h"
#include "results/safety_checks.h"
#include "support/disk_files.h"
#include "support/temp_tree.h"

namespace {

using namespace qx;

// Answers every question Yes and the single-row question No.
class YesUi final : public FileOpsUi {
public:
    Reply Notice(std::string_view text, MsgKind kind) override
    {
        if (kind != MsgKind::Question)
            return Reply::Ok;
        return text.find("单个") != std::string_view::npos ? Reply::No : Reply::Yes;
    }
    Reply AskSystemFolders(std::string_view) override { return Reply::No; }
};

void WriteFile(int dir, const std::string& name, const std::string& content)
{
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        std::perror("write");
    ::close(fd);
}

// `count` files of `content` in the folder `folder` (created), as rows of one
// group: the first unchecked, the others checked.
std::vector<ResultRow> MakeGroup(test::TempTree& tree, const std::string& folder, std::size_t count,
                                 const std::string& content, std::uint32_t group)
{
    const std::string path = tree.Dir(folder);
    const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<ResultRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i);
        WriteFile(dir, name, content);
        rows.push_back(test::RowForFile(path + name, static_cast<std::uint8_t>(group & 1), i > 0));
        rows.back().GroupId = group;
    }
    ::close(dir);
    return rows;
}

// The whole delete (questions answered, loop, clean-up) of one group of
// `range(0)` rows of small files.
void BM_DeleteOneLargeGroup(benchmark::State& state)
{
    const std::size_t rows = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        test::TempTree tree;
        ResultList list;
        list.Append(MakeGroup(tree, "g", rows, "the same few bytes", 1));
        YesUi ui;
        RealFileOps ops;
        state.ResumeTiming();
        const FileRunOutcome out = DeleteCheckedFiles(list, ui, ops, {});
        state.PauseTiming();
        if (out.Done != rows - 1)
            state.SkipWithError("not every checked file was deleted");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows - 1));
}
BENCHMARK(BM_DeleteOneLargeGroup)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The unlinks alone of as many files, for comparison.
void BM_UnlinkAsManyFiles(benchmark::State& state)
{
    const std::size_t files = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        test::TempTree tree;
        const std::string path = tree.Dir("g");
        const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t i = 0; i < files; ++i)
            WriteFile(dir, "f" + std::to_string(i), "the same few bytes");
        state.ResumeTiming();
        for (std::size_t i = 1; i < files; ++i)
            ::unlinkat(dir, ("f" + std::to_string(i)).c_str(), 0);
        state.PauseTiming();
        ::close(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UnlinkAsManyFiles)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000 groups of two 1 MiB files, the second checked: each delete reads
// both files (from the page cache) and compares them.
void BM_DeletePairs(benchmark::State& state)
{
    const bool compare = state.range(0) != 0;
    const std::size_t pairs = 1000;
    std::string content(1 << 20, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 2654435761u >> 24);
    for (auto _ : state) {
        state.PauseTiming();
        test::TempTree tree;
        ResultList list;
        for (std::size_t p = 0; p < pairs; ++p) {
            content[0] = static_cast<char>(p);
            list.Append(MakeGroup(tree, "p" + std::to_string(p), 2, content, static_cast<std::uint32_t>(p + 1)));
        }
        // Without the comparison: every row of its group checked, so the
        // plain delete of a confirmed group runs instead.
        if (!compare)
            for (std::size_t r = 0; r < list.Count(); ++r)
                list.CheckEntry(r);
        YesUi ui;
        RealFileOps ops;
        state.ResumeTiming();
        const FileRunOutcome out = DeleteCheckedFiles(list, ui, ops, {});
        state.PauseTiming();
        if (out.Done != (compare ? pairs : 2 * pairs))
            state.SkipWithError("not every checked file was deleted");
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(compare ? pairs : 2 * pairs);
}
BENCHMARK(BM_DeletePairs)->ArgName("compare")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
