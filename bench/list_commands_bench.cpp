// The result list's commands on 1,000,000 rows (about 333,000 groups) in
// the real window: sorting by each column (with the longest stall of the
// event loop), copying and exporting all rows, the
// marking commands. Each figure is one command from the click to the end
// of the repaint that follows, which is also how long the event loop is
// blocked. The window's memory is reported as rss_MiB (now) and
// peak_rss_MiB (the peak so far; filling the list holds the rows twice for
// a moment, as the made-up rows are handed over in one batch).
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_rows.h"
#include "app/tform1.h"
#include "results/marking.h"
#include "results/result_sort.h"
#include "search/file_table.h"
#include "support/scripted_save_dialog.h"

namespace {

constexpr std::size_t kRows = 1000000;

// A figure of /proc/self/status in KiB ("VmHWM:" the peak, "VmRSS:" now).
long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    }
    return 0;
}

// One window with the rows, shared by all benchmarks (filling it takes a while).
std::unique_ptr<qx::TForm1> sharedWindow;

qx::TForm1& Window()
{
    if (!sharedWindow) {
        auto made = std::make_unique<qx::TForm1>();
        made->show();
        made->ListView1->AppendRows(qx::bench::MakeRows(kRows));
        qx::CompareCriteria = qx::ccName | qx::ccSize | qx::ccDate | qx::ccCRC;
        qx::SortState = qx::kSortNone;
        made->SetFormState(false);
        QCoreApplication::processEvents();
        sharedWindow = std::move(made);
    }
    return *sharedWindow;
}

void Finish(benchmark::State& state)
{
    state.counters["peak_rss_MiB"] = static_cast<double>(StatusKiB("VmHWM:")) / 1024.0;
    state.counters["rss_MiB"] = static_cast<double>(StatusKiB("VmRSS:")) / 1024.0;
}

// The longest time the event loop went without running while a command ran:
// a timer that wants to run every millisecond notes the gaps between its
// runs, and the command's start and end count as runs.
class StallWatch {
public:
    StallWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(1);
    }
    void Start()
    {
        clock_.restart();
        last_ = 0;
    }
    void Stop() { Tick(); }
    double LongestMs() const { return static_cast<double>(longestNs_) / 1e6; }

private:
    void Tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longestNs_ = std::max(longestNs_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longestNs_ = 0;
};

// A click on a column header, twice per iteration's pair (ascending, then
// descending), with the longest stall of the event loop as stall_ms.
void SortBy(benchmark::State& state, int column)
{
    qx::TForm1& form = Window();
    StallWatch watch;
    QCoreApplication::processEvents();
    for (auto _ : state) {
        watch.Start();
        form.ListView1ColumnClick(column);
        QCoreApplication::processEvents();
        watch.Stop();
    }
    state.counters["stall_ms"] = watch.LongestMs();
    Finish(state);
}

void BM_SortBySize(benchmark::State& state) { SortBy(state, qx::kSizeColumn); }
BENCHMARK(BM_SortBySize)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SortByDate(benchmark::State& state) { SortBy(state, qx::kDateColumn); }
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortByCrc(benchmark::State& state) { SortBy(state, qx::kCrcColumn); }
BENCHMARK(BM_SortByCrc)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortByName(benchmark::State& state) { SortBy(state, 0); }
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CopyAll(benchmark::State& state)
{
    qx::TForm1& form = Window();
    form.ListView1->selectAll();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.popCopySelectedClick();
        QCoreApplication::processEvents();
    }
    form.ListView1->clearSelection();
    Finish(state);
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportAll(benchmark::State& state)
{
    qx::TForm1& form = Window();
    qx::test::ScriptedSaveDialog dialog;
    const std::string path = "/tmp/quorvix-export-bench.txt";
    dialog.Choose(path, 0);
    for (auto _ : state) {
        form.popExportAllClick();
        QCoreApplication::processEvents();
    }
    std::remove(path.c_str());
    Finish(state);
}
BENCHMARK(BM_ExportAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every command with every row selected (the selection commands' worst case).
void BM_Marking(benchmark::State& state)
{
    qx::TForm1& form = Window();
    form.ListView1->selectAll();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.ListView1->RunMarking(qx::bench::kMarkingCommands[state.range(0)]);
        QCoreApplication::processEvents();
    }
    form.ListView1->clearSelection();
    state.SetLabel(qx::bench::kMarkingCommandNames[state.range(0)]);
    Finish(state);
}
BENCHMARK(BM_Marking)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return qx::bench::RunQtBenchmarks(argc, argv, [] { sharedWindow.reset(); });
}
