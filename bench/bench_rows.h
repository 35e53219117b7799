// What the window benchmarks share: result rows made up in bulk, the
// marking commands, and a main that runs Google Benchmark inside a
// QApplication.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_time.h"
#include "results/marking.h"
#include "search/result_row.h"

namespace qx::bench {

// Groups of 2, 3 and 4 rows in turn (about count / 3 groups), parities
// alternating from 1; sizes (up to 5 GB), dates and CRC-32s spread over the
// groups.
inline std::vector<ResultRow> MakeRows(std::size_t count)
{
    std::vector<ResultRow> rows;
    rows.reserve(count);
    std::uint8_t parity = 0;
    std::size_t leftInGroup = 0;
    std::size_t group = 0;
    std::int64_t size = 0;
    std::string date;
    std::string crc;
    for (std::size_t i = 0; i < count; ++i) {
        if (leftInGroup == 0) {
            parity ^= 1;
            leftInGroup = 2 + group % 3;
            size = static_cast<std::int64_t>((group * 2654435761u) % 5000000000u);
            date = DosTimeText(DosStampFromUnix(1500000000 + static_cast<std::int64_t>(group) * 3607));
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(group * 2246822519u));
            crc = hex;
            ++group;
        }
        --leftInGroup;
        ResultRow row;
        row.Name = "file" + std::to_string(group) + ".dat";
        row.Folder = "/home/user/some/folder/" + std::to_string(i % 97) + "/";
        row.Size = size;
        row.DateText = date;
        row.CrcText = crc;
        row.Parity = parity;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The marking commands in the order of the buttons, with their names.
inline constexpr MarkingCommand kMarkingCommands[] = {
    MarkingCommand::CheckAll,      MarkingCommand::CheckNone,  MarkingCommand::CheckSelected,
    MarkingCommand::UncheckSelected, MarkingCommand::CheckFirst, MarkingCommand::CheckLast,
};
inline constexpr const char* kMarkingCommandNames[] = {"CheckAll",        "CheckNone",  "CheckSelected",
                                                       "UncheckSelected", "CheckFirst", "CheckLast"};

// Runs the registered benchmarks on the offscreen platform unless another
// one is asked for.
// `beforeQuit` runs while the application still exists: widgets shared by
// the benchmarks must go then, not among the static destructors after it.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    if (beforeQuit)
        beforeQuit();
    return 0;
}

}  // namespace qx::bench
