// The reference for scaling across cores: arithmetic on registers only, no
// memory traffic, no system calls. bench/simulate.sh runs one copy and then
// one per core; how much more the copies do together is what the machine's
// cores give to work that shares nothing.
//   bench_cpu_loop ITERATIONS
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
    std::uint64_t x = 88172645463325252ull;
    for (std::uint64_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(x));  // keeps the loop
    return 0;
}
