#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/persistence/save_stream.h"
#include "support/alloc_counter.h"
#include "support/bench_main.h"
#include "tests/persistence_compat/graph_description.h"

// Saving and loading the whole graph to and from memory, the work of every
// save point and of the load at start. bench/save_vs_binaryformatter.sh runs
// the same graph through .NET's BinaryFormatter for comparison.

namespace {

using Dovra::SaveLoadManager::ReadGameDataStream;
using Dovra::SaveLoadManager::WriteGameDataStream;

GameData BenchGraph() {
    GameData g(0, 0.5f, {0, 6, -8}, {35, 0, 0}, 3, {0, 4, -6}, {20, 0, 0}, 4, 10);
    g.Settings.RemoteLevelOrder = "1/2/3/4/5/6/7/8";
    g.Player.Money = 1480;
    g.LevelNumber = 12;
    g.Player.TutorialFinished = true;
    return g;
}

void AllocationsPerOp(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_op"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_SaveGameData(benchmark::State& state) {
    const GameData g = BenchGraph();
    std::vector<std::uint8_t> buffer;
    WriteGameDataStream(g, buffer);  // the buffer lives across saves, as a caller would keep it
    const std::uint64_t before = bench::AllocationCount();
    for ([[maybe_unused]] auto _ : state) {
        WriteGameDataStream(g, buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    AllocationsPerOp(state, before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_SaveGameData);

void BM_LoadGameData(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = WriteGameDataStream(BenchGraph());
    GameData out = BenchGraph();
    const std::uint64_t before = bench::AllocationCount();
    for ([[maybe_unused]] auto _ : state) {
        bool present = ReadGameDataStream(bytes, out);
        benchmark::DoNotOptimize(present);
        benchmark::DoNotOptimize(out);
    }
    AllocationsPerOp(state, before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadGameData);

}  // namespace

// `bench_save --describe FILE` writes the benchmark graph in the text form the
// C# side reads, so both sides time the same graph.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--describe") == 0) {
        std::FILE* f = std::fopen(argv[2], "w");
        if (f == nullptr) return 1;
        const std::string text = save_compat::Describe(BenchGraph());
        std::fwrite(text.data(), 1, text.size(), f);
        return std::fclose(f) == 0 ? 0 : 1;
    }
    return bench::RunBenchmarks(argc, argv);
}
