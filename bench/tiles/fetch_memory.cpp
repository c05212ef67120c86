// Serves the largest sheet the tile tool accepts (1,000 x 1,000 cells, laid
// out one cell a line as the spreadsheet service writes it) on this machine,
// runs `quizduel-tiles fetch` on it and prints the tool's peak memory.
// Exits 1 when the fetch fails or the peak passes the limit. The figures are
// also counters of the benchmark library's report (--benchmark_format,
// --benchmark_out).
//
// Usage: bench_tiles_fetch_memory PATH/TO/quizduel-tiles [LIMIT_MB] [--benchmark_...]

#include <fcntl.h>
#include <httplib.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/bench_main.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kSide = 1000;

std::string LargestSheet() {
    std::string body =
        "{\n  \"range\": \"Level!A1:ALL1000\",\n  \"majorDimension\": \"ROWS\",\n"
        "  \"values\": [\n";
    const char* codes[] = {"0,0,0", "1,0,0", "2,3,1", "3,0,0", "4,0,0", "2,1,0"};
    for (int r = 0; r < kSide; ++r) {
        body += "    [\n";
        for (int c = 0; c < kSide; ++c) {
            body += "      \"";
            body += codes[(r * 7 + c) % 6];
            body += c + 1 < kSide ? "\",\n" : "\"\n";
        }
        body += r + 1 < kSide ? "    ],\n" : "    ]\n";
    }
    body += "  ]\n}\n";
    return body;
}

// One fetch by the tool at `tool` of the sheet served at `host`; its peak
// memory comes from the child's resource usage.
struct Fetch {
    bool ok = false;
    double peakMb = 0;
    double writtenMb = 0;
};

Fetch RunFetch(const std::string& tool, const std::string& host) {
    Fetch result;
    std::string folder = (std::filesystem::temp_directory_path() / "tilesbench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return result;
    const std::string keyFile = folder + "/sheets.key";
    const std::string out = folder + "/Level-1.json";
    std::ofstream(keyFile) << "bench-key\n";

    std::vector<std::string> args = {tool,           "fetch", "--sheet-id", "doc",
                                     "--sheet-name", "Level", "--host",     host,
                                     "--key-file",   keyFile, "--out",      out};
    std::vector<char*> argp;
    argp.reserve(args.size() + 1);
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    // The tool's own line names the scratch folder; only the figure is shown.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, tool.c_str(), &quiet, nullptr, argp.data(), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    if (started == 0) {
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
        std::error_code missing;
        const auto written = std::filesystem::file_size(out, missing);
        result.writtenMb = missing ? 0 : static_cast<double>(written) / 1e6;
    } else {
        std::fprintf(stderr, "cannot start %s\n", tool.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The benchmark library's flags go to it; the rest are this program's.
    std::vector<char*> libraryArgs = {argv[0]};
    std::vector<std::string> own;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("--benchmark"))
            libraryArgs.push_back(argv[i]);
        else
            own.emplace_back(argv[i]);
    }
    if (own.empty() || own.size() > 2) {
        std::fprintf(stderr, "usage: %s PATH/TO/quizduel-tiles [LIMIT_MB] [--benchmark_...]\n",
                     argv[0]);
        return 2;
    }
    const std::string tool = own[0];
    const double limitMb = own.size() > 1 ? std::atof(own[1].c_str()) : 50.0;
    const std::string body = LargestSheet();

    httplib::Server server;
    server.Get(".*", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string host = "http://127.0.0.1:" + std::to_string(port);

    Fetch fetch;
    benchmark::RegisterBenchmark("BM_TilesFetchLargestSheet",
                                 [&](benchmark::State& state) {
                                     for ([[maybe_unused]] auto _ : state)
                                         fetch = RunFetch(tool, host);
                                     if (!fetch.ok) state.SkipWithError("the fetch failed");
                                     state.counters["peak_memory_mb"] = fetch.peakMb;
                                     state.counters["level_file_mb"] = fetch.writtenMb;
                                 })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    const int status =
        bench::RunBenchmarks(static_cast<int>(libraryArgs.size()), libraryArgs.data());
    server.stop();
    serving.join();
    if (status != 0) return status;

    std::fprintf(bench::Notes(),
                 "tiles fetch of the largest allowed sheet: %d x %d cells, answer %.1f MB, "
                 "level file %.1f MB, peak memory %.1f MB (limit %.0f MB)%s\n",
                 kSide, kSide, static_cast<double>(body.size()) / 1e6, fetch.writtenMb,
                 fetch.peakMb, limitMb, fetch.ok ? "" : ", FETCH FAILED");
    return fetch.ok && fetch.peakMb <= limitMb ? 0 : 1;
}
