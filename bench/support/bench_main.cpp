#include "support/bench_main.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

namespace bench {
namespace {

std::FILE* notes = stdout;

// Shows every run to an observer, then hands it to the reporter the format
// asks for.
class ObservedReporter : public benchmark::BenchmarkReporter {
  public:
    ObservedReporter(std::unique_ptr<benchmark::BenchmarkReporter> shown,
                     std::function<void(const Runs&)> observe)
        : shown_(std::move(shown)), observe_(std::move(observe)) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        shown_->ReportRuns(runs);
        if (observe_) observe_(runs);
    }
    void Finalize() override { shown_->Finalize(); }

  private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
    std::function<void(const Runs&)> observe_;
};

// The value of --benchmark_format, which Initialize reads but does not tell.
std::string FormatFlag(int argc, char** argv) {
    std::string format = "console";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--")) arg.remove_prefix(1);
        constexpr std::string_view kFlag = "-benchmark_format=";
        if (arg.starts_with(kFlag)) format = std::string(arg.substr(kFlag.size()));
    }
    return format;
}

}  // namespace

std::FILE* Notes() {
    return notes;
}

int RunBenchmarks(int argc, char** argv, const std::function<void(const Runs&)>& observe) {
    const std::string format = FormatFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    if (format == "console") {
        // Colours only on a terminal, so that piped output greps cleanly.
        shown = std::make_unique<benchmark::ConsoleReporter>(
            ::isatty(1) ? benchmark::ConsoleReporter::OO_Defaults
                        : benchmark::ConsoleReporter::OO_Tabular);
    } else if (format == "json") {
        shown = std::make_unique<benchmark::JSONReporter>();
    } else if (format == "csv") {
        // The library marks its CSV reporter deprecated but still ships it
        // and still takes --benchmark_format=csv itself; so do we.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        shown = std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    } else {
        std::fprintf(stderr, "%s: --benchmark_format is console, json or csv, not \"%s\"\n",
                     argv[0], format.c_str());
        return 1;
    }
    if (format != "console") notes = stderr;
    ObservedReporter reporter(std::move(shown), observe);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    return 0;
}

}  // namespace bench
