// How long the marking commands take on a large result list, and whether
// appending rows batch by batch stays linear in the number of rows.
#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_rows.h"
#include "controls/result_list_view.h"
#include "results/marking.h"
#include "results/result_list.h"

namespace {

constexpr std::size_t kRows = 100000;

// The command on the plain list; the "selection" is every other row.
void BM_MarkingOnList(benchmark::State& state)
{
    const qx::MarkingCommand command = qx::bench::kMarkingCommands[state.range(0)];
    qx::ResultList list;
    list.Append(qx::bench::MakeRows(kRows));
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < kRows; i += 2)
        selected.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        qx::UncheckAllEntries(list);
        if (command == qx::MarkingCommand::UncheckSelected)
            qx::CheckAllEntries(list);
        state.ResumeTiming();
        qx::ApplyMarking(list, command, selected);
        benchmark::DoNotOptimize(list.CheckedSize());
    }
    state.SetLabel(qx::bench::kMarkingCommandNames[state.range(0)]);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_MarkingOnList)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The button as the user presses it: the shown list, every other row
// selected, the command in its frame and the repaint that follows.
void BM_MarkingInView(benchmark::State& state)
{
    const qx::MarkingCommand command = qx::bench::kMarkingCommands[state.range(0)];
    qx::ResultListView view;
    view.resize(700, 400);
    view.AppendRows(qx::bench::MakeRows(kRows));
    view.show();
    QItemSelection selection;
    for (int i = 0; i < static_cast<int>(kRows); i += 2)
        selection.select(view.Model().index(i, 0), view.Model().index(i, qx::kResultColumnCount - 1));
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        {
            qx::ResultListModel::Edit edit(view.Model());
            qx::UncheckAllEntries(edit.List());
            if (command == qx::MarkingCommand::UncheckSelected)
                qx::CheckAllEntries(edit.List());
        }
        state.ResumeTiming();
        view.RunMarking(command);
        QCoreApplication::processEvents();
    }
    state.SetLabel(qx::bench::kMarkingCommandNames[state.range(0)]);
}
BENCHMARK(BM_MarkingInView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Appending range(0) rows in batches of range(1) rows into a shown list,
// letting the event loop run after each batch as the search does.
void BM_AppendRows(benchmark::State& state)
{
    const auto total = static_cast<std::size_t>(state.range(0));
    const auto batch = static_cast<std::size_t>(state.range(1));
    const std::vector<qx::ResultRow> source = qx::bench::MakeRows(total);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<qx::ResultListView>();
        view->resize(700, 400);
        view->show();
        QCoreApplication::processEvents();
        std::vector<std::vector<qx::ResultRow>> batches;
        for (std::size_t first = 0; first < total; first += batch)
            batches.emplace_back(source.begin() + static_cast<std::ptrdiff_t>(first),
                                 source.begin() + static_cast<std::ptrdiff_t>(std::min(total, first + batch)));
        state.ResumeTiming();
        for (auto& rows : batches) {
            view->AppendRows(std::move(rows));
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * total));
}
BENCHMARK(BM_AppendRows)
    ->ArgsProduct({{12500, 25000, 50000, 100000}, {1000}})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRows)
    ->ArgsProduct({{12500, 25000, 50000, 100000}, {100}})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return qx::bench::RunQtBenchmarks(argc, argv);
}
