// Showing a help document in the help view, its web and mail links marked:
// a 120 KB file with 10,000 links in one paragraph, 30,000 links in one
// paragraph, a 1 MB plain text with a link on every line, and the built-in
// help. Each shows in well under a second, reading, building, marking and
// laying out the whole document.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench_rows.h"
#include "controls/rich_edit_url.h"

#include <QTextDocument>

namespace {

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string Document(int which)
{
    switch (which) {
    case 0: return "{\\rtf1\\ansi " + Repeat("see www.a.org ", 10'000) + "\\par}";  // ~140 KB
    case 1: return "{\\rtf1\\ansi " + Repeat("see www.a.org ", 30'000) + "\\par}";
    case 2: return Repeat("A line of plain text with a link https://www.example.org/page and more.\n", 14'000);
    default: {
        std::ifstream in(QUORVIX_SOURCE_DIR "/src/app/resources/qx-help.rtf", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    }
}

const char* const kNames[] = {"10,000 links in one paragraph", "30,000 links in one paragraph",
                              "1 MB plain text with links", "built-in help"};

void BM_ShowHelp(benchmark::State& state)
{
    const std::string bytes = Document(static_cast<int>(state.range(0)));
    qx::TRichEditURL view;
    view.resize(600, 400);
    for (auto _ : state) {
        view.LoadContent(bytes);
        // The whole document laid out, as scrolling through it would.
        benchmark::DoNotOptimize(view.document()->size());
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
}
BENCHMARK(BM_ShowHelp)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return qx::bench::RunQtBenchmarks(argc, argv);
}
