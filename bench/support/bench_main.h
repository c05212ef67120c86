#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

// The main of every benchmark program: the library's own flags as its
// BENCHMARK_MAIN honours them, plus a program's own lines after the table.
namespace bench {

using Runs = std::vector<benchmark::BenchmarkReporter::Run>;

/// Runs the registered benchmarks as the library's main does: filters and
/// repetitions, --benchmark_format=console|json|csv for standard output and
/// --benchmark_out=FILE (with --benchmark_out_format) for a file, so runs can
/// be compared with the library's own tools. `observe`, when set, sees every
/// group of runs as it is reported. Returns the exit status (1 for an
/// unknown flag or format).
int RunBenchmarks(int argc, char** argv, const std::function<void(const Runs&)>& observe = {});

/// Where a program prints its own lines (ratios, shares, verdicts): standard
/// output under the console format, standard error under json or csv, so
/// that what goes to standard output stays one well-formed document. Valid
/// once RunBenchmarks has read the flags.
std::FILE* Notes();

}  // namespace bench
