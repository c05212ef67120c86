// Serves the largest sheet the tile tool accepts (1,000 x 1,000 cells, laid
// out one cell a line as the spreadsheet service writes it) on this machine,
// runs `quizduel-tiles fetch` on it and prints the tool's peak memory.
// Exits 1 when the fetch fails or the peak passes the limit.
//
// Usage: bench_tiles_fetch_memory PATH/TO/quizduel-tiles [LIMIT_MB]

#include <fcntl.h>
#include <httplib.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kSide = 1000;

std::string LargestSheet() {
    std::string body = "{\n  \"range\": \"Level!A1:ALL1000\",\n  \"majorDimension\": \"ROWS\",\n"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH/TO/quizduel-tiles [LIMIT_MB]\n", argv[0]);
        return 2;
    }
    const double limitMb = argc > 2 ? std::atof(argv[2]) : 50.0;
    const std::string body = LargestSheet();

    httplib::Server server;
    server.Get(".*", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::string folder = (std::filesystem::temp_directory_path() / "tilesbench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 2;
    const std::string keyFile = folder + "/sheets.key";
    const std::string out = folder + "/Level-1.json";
    std::ofstream(keyFile) << "bench-key\n";

    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    std::vector<std::string> args = {argv[1],      "fetch",  "--sheet-id", "doc",
                                     "--sheet-name", "Level", "--host",     host,
                                     "--key-file", keyFile,  "--out",      out};
    std::vector<char*> argp;
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    // The tool's own line names the scratch folder; only the figure is shown.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[1], &quiet, nullptr, argp.data(), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    server.stop();
    serving.join();
    const auto written = std::filesystem::file_size(out);
    std::filesystem::remove_all(folder);

    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("tiles fetch of the largest allowed sheet: %d x %d cells, answer %.1f MB, "
                "level file %.1f MB, peak memory %.1f MB (limit %.0f MB)%s\n",
                kSide, kSide, static_cast<double>(body.size()) / 1e6,
                static_cast<double>(written) / 1e6, peakMb, limitMb, ok ? "" : ", FETCH FAILED");
    return ok && peakMb <= limitMb ? 0 : 1;
}
