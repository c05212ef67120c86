// The audio callback's cost: mixing every voice the mixer allows, with the
// music looping under them, for one 10 ms block, as a share of the 10 ms the
// device gives it. Goal: under 2%.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/mixer.h"
#include "game/quiz/game_sounds.h"
#include "support/bench_main.h"

namespace {

constexpr std::size_t kBlock = engine::kAudioSampleRate / 100;  // 10 ms
constexpr double kBlockSeconds = 0.010;
constexpr double kGoalPercent = 2.0;

// Sixteen voices of the game's own clips, kept sounding, over the music: a
// voice that ends is started again before the next block, so every block
// mixes sixteen and the loop.
void BM_Mix16Voices10ms(benchmark::State& state) {
    engine::Mixer mixer(GameSounds::Make());
    const int voices = static_cast<int>(state.range(0));
    const int count = static_cast<int>(GameSounds::Names().size());
    const auto& clips = mixer.clips();
    const auto music = std::find_if(clips.begin(), clips.end(),
                                    [](const engine::SoundClip& c) { return c.name == "music"; });
    if (music == clips.end()) {
        state.SkipWithError("no music in the bank");
        return;
    }
    mixer.SetMusic(static_cast<int>(music - clips.begin()));
    std::vector<float> out(kBlock);
    for ([[maybe_unused]] auto _ : state) {
        for (int missing = voices - mixer.ActiveVoices(), i = 0; i < missing; ++i)
            mixer.Play(i % count, 0.5f);
        mixer.Mix(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Mix16Voices10ms)->Arg(engine::Mixer::kMaxVoices);

}  // namespace

// The library's report, then one plain line per run with the share.
int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv, [](const bench::Runs& runs) {
        for (const auto& run : runs) {
            if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration ||
                run.iterations == 0)
                continue;
            const double seconds =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double percent = 100 * seconds / kBlockSeconds;
            std::fprintf(bench::Notes(),
                         "mixing %lld voices and the music for one 10 ms block: %.3f%% of the "
                         "block's real time "
                         "(goal under %.0f%%: %s)\n",
                         static_cast<long long>(engine::Mixer::kMaxVoices), percent, kGoalPercent,
                         percent < kGoalPercent ? "met" : "missed");
        }
    });
}
