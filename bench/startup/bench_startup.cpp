// Start-up of the headless game up to its first frame, beside a C++ program
// that only prints a line. Both run as fresh processes, one after the other,
// their output thrown away; the figure is wall time per start (the children's
// CPU time is not the parent's), compared as a ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ratio_report.h"

extern char** environ;

namespace {

/// Runs `args` to its end with stdout and stderr on /dev/null; false when it
/// could not start or did not exit with 0.
bool RunQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Starts(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (!RunQuietly(args)) {
            state.SkipWithError(("cannot run " + args[0]).c_str());
            break;
        }
}

std::string DataFolder() {
    static const std::string folder = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "quizduel-start-XXXXXX");
        return std::string(mkdtemp(templ.data()) ? templ : "");
    }();
    return folder;
}

void BM_StartPrintLine(benchmark::State& state) {
    Starts(state, {QUIZ_PRINT_LINE_PATH});
}
BENCHMARK(BM_StartPrintLine)->UseRealTime()->MinTime(1.0);

// One frame of game time: start-up, content, the boot scene and one Step.
void BM_StartHeadlessGame(benchmark::State& state) {
    Starts(state, {QUIZ_GAME_PATH, "--headless", "--seconds", "0.01", "--seed", "7", "--data-dir",
                   DataFolder(), "--content", QUIZ_CONTENT_DIR});
}
BENCHMARK(BM_StartHeadlessGame)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::RunWithRatios(argc, argv,
                                            {{"BM_StartHeadlessGame/min_time:1.000/real_time",
                                              "BM_StartPrintLine/min_time:1.000/real_time", 3.0}});
    std::error_code ignored;
    if (!DataFolder().empty()) std::filesystem::remove_all(DataFolder(), ignored);
    return status;
}
