#pragma once
#include <string>
#include <vector>

// Ratios of two benchmarks measured in the same run. These machines are
// noisy: an absolute time says little, a ratio of two figures taken side by
// side holds. A program lists its ratios and calls RunWithRatios from main.
namespace bench {

struct Ratio {
    std::string numerator;    // full benchmark name, e.g. "BM_Read/8"
    std::string denominator;  // the reference it is compared with
    double atMost;            // the target, printed beside the figure; 0: none
};

/// Runs the registered benchmarks as RunBenchmarks does (the library's
/// flags apply), then prints to Notes() one line per ratio whose two
/// benchmarks both ran:
///   ratio BM_A / BM_B = 1.12 (target at most 1.50: met)
/// (without the parenthesis for a ratio that has no target).
/// Time per iteration is compared: wall time for benchmarks measured in
/// real time, CPU time for the others. Returns the process exit status.
int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace bench
