// The whole headless process beside C++'s hello world built with the same
// flags, both started fresh, in one run, their output thrown away: process
// start, the boot scene, the game scene and its first frame, and the end
// (--frames 2: the boot scene's frame, then the game scene's). The figure is
// wall time per start, compared as a ratio (target at most 3), with the peak
// resident memory of the game beside it (target at most 8 MB): the process
// ends right after that first frame of the game, so its peak is its memory at
// that frame.
//
// The ratio comes from pairs: the two programs are started one right after
// the other, the order swapped from pair to pair, and the figure is the
// median of the pairs' ratios. These machines are shared, and their speed
// drifts over a second or two; a pair sees the same machine for both starts,
// where a second of one program and then a second of the other need not.
//
// The data folder is in memory (--data-dir :memory:), so what is measured is
// the game and not the disk's fsync; the same start with a data folder on
// disk is measured too, without a target.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bench_main.h"
#include "support/ratio_report.h"

extern char** environ;

namespace {

/// Runs `args` to its end with stdout and stderr on /dev/null. Returns the
/// child's peak resident memory in kB, or -1 when it could not start or did
/// not exit with 0.
long RunQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

long g_gamePeakKilobytes = 0;  // the largest peak of the in-memory starts

/// Runs `args` to its end as RunQuietly does; returns the wall time from
/// starting it to reaping it in seconds, or a negative number when it failed.
double TimedRun(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    if (RunQuietly(args) < 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct Pairs {
    double ratio = 0;  // the median of the pairs' ratios, game / hello
    std::size_t count = 0;
};
Pairs g_pairs;

void Starts(benchmark::State& state, const std::vector<std::string>& args, long* peak = nullptr) {
    long largest = 0;
    for ([[maybe_unused]] auto _ : state) {
        const long kilobytes = RunQuietly(args);
        if (kilobytes < 0) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            return;
        }
        largest = std::max(largest, kilobytes);
    }
    state.counters["peak_rss_mb"] = static_cast<double>(largest) / 1024.0;
    if (peak) *peak = std::max(*peak, largest);
}

/// The game and hello world started one right after the other, the order
/// swapped every pair; the median of the pairs' ratios is the target's figure.
void PairsOfStarts(benchmark::State& state, const std::vector<std::string>& game,
                   const std::vector<std::string>& hello) {
    std::vector<double> ratios, gameSeconds, helloSeconds;
    bool gameFirst = false;
    for ([[maybe_unused]] auto _ : state) {
        double g = -1, h = -1;
        if (gameFirst) {
            g = TimedRun(game);
            h = TimedRun(hello);
        } else {
            h = TimedRun(hello);
            g = TimedRun(game);
        }
        gameFirst = !gameFirst;
        if (g <= 0 || h <= 0) {
            state.SkipWithError(("cannot run " + (g <= 0 ? game : hello)[0]).c_str());
            return;
        }
        ratios.push_back(g / h);
        gameSeconds.push_back(g);
        helloSeconds.push_back(h);
    }
    g_pairs = {Median(ratios), ratios.size()};
    state.counters["ratio"] = g_pairs.ratio;
    state.counters["game_ms"] = Median(gameSeconds) * 1000;
    state.counters["hello_ms"] = Median(helloSeconds) * 1000;
}

std::string DataFolder() {
    static const std::string folder = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "quizduel-start-XXXXXX");
        return std::string(mkdtemp(templ.data()) ? templ : "");
    }();
    return folder;
}

std::vector<std::string> Game(const std::string& dataFolder) {
    return {QUIZ_GAME_PATH, "--headless", "--frames",      "2", "--seed", "7", "--data-dir",
            dataFolder,     "--content",  QUIZ_CONTENT_DIR};
}

void BM_StartHelloWorld(benchmark::State& state) {
    Starts(state, {QUIZ_HELLO_WORLD_PATH});
}
BENCHMARK(BM_StartHelloWorld)->UseRealTime()->MinTime(1.0);

void BM_StartHeadlessGame(benchmark::State& state) {
    Starts(state, Game(":memory:"), &g_gamePeakKilobytes);
}
BENCHMARK(BM_StartHeadlessGame)->UseRealTime()->MinTime(1.0);

void BM_StartHeadlessGameBesideHelloWorld(benchmark::State& state) {
    PairsOfStarts(state, Game(":memory:"), {QUIZ_HELLO_WORLD_PATH});
}
BENCHMARK(BM_StartHeadlessGameBesideHelloWorld)->UseRealTime()->Iterations(300);

void BM_StartHeadlessGameOnDisk(benchmark::State& state) {
    Starts(state, Game(DataFolder()));
}
BENCHMARK(BM_StartHeadlessGameOnDisk)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    constexpr double kTargetRatio = 3;
    constexpr double kTargetMegabytes = 8;
    const int status = bench::RunWithRatios(argc, argv,
                                            {{"BM_StartHeadlessGame/min_time:1.000/real_time",
                                              "BM_StartHelloWorld/min_time:1.000/real_time", 0},
                                             {"BM_StartHeadlessGameOnDisk/min_time:1.000/real_time",
                                              "BM_StartHelloWorld/min_time:1.000/real_time", 0}});
    if (status == 0 && g_pairs.count > 0)
        std::fprintf(bench::Notes(),
                     "ratio headless game / hello world = %.2f, the median of %zu pairs started "
                     "side by side (target at most %.2f: %s)\n",
                     g_pairs.ratio, g_pairs.count, kTargetRatio,
                     g_pairs.ratio <= kTargetRatio ? "met" : "missed");
    if (status == 0 && g_gamePeakKilobytes > 0) {
        const double megabytes = static_cast<double>(g_gamePeakKilobytes) / 1024.0;
        std::fprintf(bench::Notes(),
                     "resident memory at the first frame = %.1f MB (target at most %.0f MB: %s)\n",
                     megabytes, kTargetMegabytes, megabytes <= kTargetMegabytes ? "met" : "missed");
    }
    std::fflush(bench::Notes());
    std::error_code ignored;
    if (!DataFolder().empty()) std::filesystem::remove_all(DataFolder(), ignored);
    return status;
}
