#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/bench_main.h"

// Start-up of the game as a player meets it: the time from starting the
// process to its first frame, headless and in the window (on a virtual
// display under xvfb-run; skipped without a display). The game prints
// "first frame" once that frame is done (on the screen, in the window) when
// it is given --frames; the clock stops at that line.

extern char** environ;

namespace {

// Where CMake built the game; QUIZDUEL_GAME overrides it.
std::string GamePath() {
    if (const char* game = std::getenv("QUIZDUEL_GAME"); game && *game) return game;
    return QUIZDUEL_GAME_PATH;
}

/// Seconds from spawning the game with `args` to its "first frame" line, or
/// a negative number when it never printed one.
double TimeToFirstFrame(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return -1;
    }
    std::string seen;
    double seconds = -1;
    char buffer[4096];
    while (seen.find("first frame\n") == std::string::npos) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 30000) <= 0) break;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    if (seen.find("first frame\n") != std::string::npos)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seconds;
}

void RunStartup(benchmark::State& state, bool window) {
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("quizduel-startup-" + std::to_string(::getpid())))
                                 .string();
    std::filesystem::create_directories(data);
    std::vector<std::string> args = {GamePath(), "--frames", window ? "2" : "1", "--data-dir",
                                     data};
    if (!window) args.push_back("--headless");
    double worst = 0;
    for ([[maybe_unused]] auto _ : state) {
        const double seconds = TimeToFirstFrame(args);
        if (seconds < 0) {
            state.SkipWithError("the game printed no \"first frame\" line");
            break;
        }
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    std::filesystem::remove_all(data);
}

void BM_StartupToFirstFrameHeadless(benchmark::State& state) {
    RunStartup(state, false);
}

void BM_StartupToFirstDrawnFrameInTheWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run it under xvfb-run (bench/startup.sh does)");
        return;
    }
    RunStartup(state, true);
}

}  // namespace

BENCHMARK(BM_StartupToFirstFrameHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StartupToFirstDrawnFrameInTheWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
