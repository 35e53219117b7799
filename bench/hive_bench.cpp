// Reading and writing settings files of hostile shapes: 100,000 sibling keys
// or values under one key (each name is looked up once when read), and a
// key at the depth limit. Reading 100,000 siblings takes well under a second.
#include "settings/hive.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <string>

namespace {

std::string WideHive(int count, bool keys)
{
    std::string text = "[Wide]\n";
    for (int i = 0; i < count; ++i)
        text += keys ? "[Wide\\Key" + std::to_string(i) + "]\n" : "\"Value" + std::to_string(i) + "\"=dword:00000000\n";
    return text;
}

void BM_ReadSiblingKeys(benchmark::State& state)
{
    const std::string text = WideHive(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::ReadHiveText(text));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_ReadSiblingKeys)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ReadSiblingValues(benchmark::State& state)
{
    const std::string text = WideHive(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::ReadHiveText(text));
}
BENCHMARK(BM_ReadSiblingValues)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_WriteSiblingKeys(benchmark::State& state)
{
    const qx::HiveKey hive = *qx::ReadHiveText(WideHive(100'000, true));
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::WriteHiveText(hive));
}
BENCHMARK(BM_WriteSiblingKeys)->Unit(benchmark::kMillisecond);

void BM_ReadKeyAtDepthLimit(benchmark::State& state)
{
    std::string text = "[k";
    for (std::size_t i = 1; i < qx::kMaxHiveKeyDepth; ++i)
        text += "\\k";
    text += "]\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(qx::ReadHiveText(text));
}
BENCHMARK(BM_ReadKeyAtDepthLimit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
