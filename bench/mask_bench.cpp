// Cost of one mask test per file name during the walk, and of the worst
// masks a user can type (30 stars against a long name that almost matches).
#include "search/mask.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <string>

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

void BM_TypicalExtension(benchmark::State& state)
{
    const qx::TMask mask("*.jpg");
    const std::string name = "IMG_20240101_123456_holiday_photo.JPG";
    for (auto _ : state)
        benchmark::DoNotOptimize(mask.Matches(name));
}
BENCHMARK(BM_TypicalExtension);

void BM_ListOfFourExcludes(benchmark::State& state)
{
    qx::TMaskList list;
    list.LoadChecked({"*.tmp", "*.bak", "~*", "thumbs.db"});
    const std::string name = "Quarterly report (final) v3.docx";
    for (auto _ : state)
        benchmark::DoNotOptimize(list.MatchesAny(name));
}
BENCHMARK(BM_ListOfFourExcludes);

void BM_ThirtyStarsNearMiss(benchmark::State& state)
{
    const qx::TMask mask(Repeat("*a", 29) + "*b");
    const std::string name(255, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(mask.Matches(name));
}
BENCHMARK(BM_ThirtyStarsNearMiss);

void BM_Compile(benchmark::State& state)
{
    for (auto _ : state) {
        qx::TMask mask("[A-C]?" "?-[0-9][0-9]_?*.txt");
        benchmark::DoNotOptimize(mask);
    }
}
BENCHMARK(BM_Compile);

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
