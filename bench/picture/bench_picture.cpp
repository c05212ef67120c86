// A headless picture of the game at 1080x2337 (a tall phone), painted by the
// software painter with its caches warm as a run keeps them; and a script
// played headless with a trace of every line beside the same script without
// one (--no-trace) and the same script run as by default (no --trace, its
// pictures kept for a failure's trace). Targets: a picture at most 20 ms; a
// traced script, and one run by default, at most 3 times the untraced one
// (printed as ratios).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/frontend/screen_viewport.h"
#include "app/game/headless_run.h"
#include "app/picture/software_painter.h"
#include "app/scenario/scenario_runner.h"
#include "content/content_loader.h"
#include "engine/base/log.h"
#include "engine/loop/random.h"
#include "engine/platform/data_folder.h"
#include "game/persistence/level_manager.h"
#include "support/bench_main.h"
#include "support/ratio_report.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2337;
constexpr double kMostPictureMs = 20;

std::shared_ptr<const content::GameContent> Content() {
    static const auto content =
        std::make_shared<const content::GameContent>(content::LoadGameContent(QUIZ_CONTENT_DIR));
    return content;
}

double pictureMs = 0;

void BM_HeadlessPicture1080x2337(benchmark::State& state) {
    engine::UseFreshMemoryDataFolder();
    engine::Log::SetSink([](const engine::LogLine&) {});
    app::HeadlessGame game(Content(), {}, {}, 0.75f, frontend::ScreenFor(kWidth, kHeight));
    // The category screen: the wheel, the rivals' pictures, labels.
    for (int i = 0; i < 120; ++i) game.Step();
    picture::SoftwarePainter painter(QUIZ_CONTENT_DIR);
    painter.Paint(game.world(), kWidth, kHeight);  // fonts and textures loaded
    // A frame that moved on every time, as a script's frames do (an
    // unchanged one is not painted again); the game's frame is not timed.
    double painting = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        game.Step();
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        std::optional<picture::Picture> p = painter.Paint(game.world(), kWidth, kHeight);
        benchmark::DoNotOptimize(p);
        painting +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
    }
    pictureMs =
        painting / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    engine::Log::SetSink({});
}
BENCHMARK(BM_HeadlessPicture1080x2337)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The example that plays a level lost and retried (taps, swipes, waits),
// by the game's own command line as a tester runs it: the same process start
// either way (a trace's pictures are vector drawings, so nothing is handed to
// the window program), the trace's pictures and page the difference.
void PlayScript(benchmark::State& state, const std::string& traceOptions) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / "bench_picture_script";
    std::filesystem::create_directories(scratch);
    const std::string command = std::string("'") + QUIZ_GAME_PATH +
                                "' --headless --seed 7 --data-dir :memory: --window-size 390x844 " +
                                traceOptions + " --script '" + QUIZ_SCENARIO_DIR +
                                "/fail_and_retry.scenario' >/dev/null 2>&1";
    for ([[maybe_unused]] auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the script failed");
    std::filesystem::remove_all(scratch);
}
void BM_Script_untraced(benchmark::State& state) {
    PlayScript(state, "--no-trace");
}
// Without --trace a run still keeps its latest pictures, for the trace a
// failure leaves.
void BM_Script_default(benchmark::State& state) {
    PlayScript(state, "");
}
void BM_Script_traced(benchmark::State& state) {
    PlayScript(state, "--trace " + (std::filesystem::temp_directory_path() /
                                    "bench_picture_script" / "trace.html")
                                       .string());
}
BENCHMARK(BM_Script_untraced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Script_default)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Script_traced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::RunWithRatios(
        argc, argv,
        {{"BM_Script_traced/real_time", "BM_Script_untraced/real_time", 3.0},
         {"BM_Script_traced/real_time", "BM_Script_default/real_time", 3.0},
         {"BM_Script_default/real_time", "BM_Script_untraced/real_time", 3.0}});
    if (pictureMs > 0)
        std::fprintf(bench::Notes(), "picture 1080x2337: %.1f ms (target at most %.0f ms: %s)\n",
                     pictureMs, kMostPictureMs, pictureMs <= kMostPictureMs ? "met" : "missed");
    return status;
}
