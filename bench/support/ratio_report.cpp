#include "support/ratio_report.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>

namespace bench {
namespace {

// Prints as usual and remembers the time per iteration of every run: wall
// time for benchmarks that measure it (their names end in "/real_time"), CPU
// time for the others.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so that piped output greps cleanly.
    RecordingReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
            const std::string name = run.benchmark_name();
            const bool wall = name.ends_with("/real_time");
            perIteration[name] = (wall ? run.real_accumulated_time : run.cpu_accumulated_time) /
                                 static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const Ratio& r : ratios) {
        const auto a = reporter.perIteration.find(r.numerator);
        const auto b = reporter.perIteration.find(r.denominator);
        if (a == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0)
            continue;
        const double value = a->second / b->second;
        if (r.atMost > 0)
            std::printf("ratio %s / %s = %.2f (target at most %.2f: %s)\n", r.numerator.c_str(),
                        r.denominator.c_str(), value, r.atMost,
                        value <= r.atMost ? "met" : "missed");
        else
            std::printf("ratio %s / %s = %.2f\n", r.numerator.c_str(), r.denominator.c_str(),
                        value);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace bench
