#include "support/ratio_report.h"

#include <cstdio>
#include <map>

#include "support/bench_main.h"

namespace bench {

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    // The time per iteration of every run: wall time for benchmarks that
    // measure it (their names end in "/real_time"), CPU time for the others.
    std::map<std::string, double> perIteration;
    const int status = RunBenchmarks(argc, argv, [&perIteration](const Runs& runs) {
        for (const auto& run : runs) {
            if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration ||
                run.iterations <= 0)
                continue;
            const std::string name = run.benchmark_name();
            const bool wall = name.ends_with("/real_time");
            perIteration[name] = (wall ? run.real_accumulated_time : run.cpu_accumulated_time) /
                                 static_cast<double>(run.iterations);
        }
    });
    if (status != 0) return status;
    for (const Ratio& r : ratios) {
        const auto a = perIteration.find(r.numerator);
        const auto b = perIteration.find(r.denominator);
        if (a == perIteration.end() || b == perIteration.end() || b->second <= 0) continue;
        const double value = a->second / b->second;
        if (r.atMost > 0)
            std::fprintf(Notes(), "ratio %s / %s = %.2f (target at most %.2f: %s)\n",
                         r.numerator.c_str(), r.denominator.c_str(), value, r.atMost,
                         value <= r.atMost ? "met" : "missed");
        else
            std::fprintf(Notes(), "ratio %s / %s = %.2f\n", r.numerator.c_str(),
                         r.denominator.c_str(), value);
    }
    std::fflush(Notes());
    return 0;
}

}  // namespace bench
