// How long the marking commands take on a large result list, and whether
// appending rows batch by batch stays linear in the number of rows.
#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/result_list_view.h"
#include "results/marking.h"
#include "results/result_list.h"

namespace {

// Groups of 2, 3 and 4 rows in turn, parities alternating from 1.
std::vector<qx::ResultRow> MakeRows(std::size_t count)
{
    std::vector<qx::ResultRow> rows;
    rows.reserve(count);
    std::uint8_t parity = 0;
    std::size_t leftInGroup = 0;
    std::size_t groupIndex = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (leftInGroup == 0) {
            parity ^= 1;
            leftInGroup = 2 + groupIndex++ % 3;
        }
        --leftInGroup;
        qx::ResultRow row;
        row.Name = "file" + std::to_string(i) + ".dat";
        row.Folder = "/home/user/some/folder/" + std::to_string(i % 97) + "/";
        row.Size = static_cast<std::int64_t>(1000 + i % 5000);
        row.DateText = "12/13/26 00:00:00";
        row.CrcText = "0123ABCD";
        row.Parity = parity;
        rows.push_back(std::move(row));
    }
    return rows;
}

constexpr std::size_t kRows = 100000;

const qx::MarkingCommand kCommands[] = {
    qx::MarkingCommand::CheckAll,      qx::MarkingCommand::CheckNone,
    qx::MarkingCommand::CheckSelected, qx::MarkingCommand::UncheckSelected,
    qx::MarkingCommand::CheckFirst,    qx::MarkingCommand::CheckLast,
};
const char* const kCommandNames[] = {"CheckAll",        "CheckNone",  "CheckSelected",
                                     "UncheckSelected", "CheckFirst", "CheckLast"};

// The command on the plain list; the "selection" is every other row.
void BM_MarkingOnList(benchmark::State& state)
{
    const qx::MarkingCommand command = kCommands[state.range(0)];
    qx::ResultList list;
    list.Append(MakeRows(kRows));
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
    state.SetLabel(kCommandNames[state.range(0)]);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_MarkingOnList)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The button as the user presses it: the shown list, every other row
// selected, the command in its frame and the repaint that follows.
void BM_MarkingInView(benchmark::State& state)
{
    const qx::MarkingCommand command = kCommands[state.range(0)];
    qx::ResultListView view;
    view.resize(700, 400);
    view.AppendRows(MakeRows(kRows));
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
    state.SetLabel(kCommandNames[state.range(0)]);
}
BENCHMARK(BM_MarkingInView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Appending range(0) rows in batches of range(1) rows into a shown list,
// letting the event loop run after each batch as the search does.
void BM_AppendRows(benchmark::State& state)
{
    const auto total = static_cast<std::size_t>(state.range(0));
    const auto batch = static_cast<std::size_t>(state.range(1));
    const std::vector<qx::ResultRow> source = MakeRows(total);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
