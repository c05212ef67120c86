// The reference for scaling across cores: arithmetic on registers only, no
// memory traffic, no system calls. bench/simulate.sh runs one copy and then
// one per core; how much more the copies do together is what the machine's
// cores give to work that shares nothing.
//
// One chain (the default) waits on each result before the next step, so it
// uses a sliver of a core's units and scales even where two of the machine's
// processors are the two threads of one core. Four independent chains keep
// the units as busy as the game's frames do; when they scale worse than one
// chain, the processors share cores underneath, whatever the program.
//   bench_cpu_loop ITERATIONS [CHAINS: 1 or 4]
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

inline void Step(std::uint64_t& x) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
    const long chains = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (chains != 1 && chains != 4) {
        std::fprintf(stderr, "chains: 1 or 4\n");
        return 2;
    }
    std::uint64_t a = 88172645463325252ull, b = a ^ 1, c = a ^ 2, d = a ^ 3;
    if (chains == 1) {
        for (std::uint64_t i = 0; i < n; ++i) Step(a);
    } else {
        for (std::uint64_t i = 0; i < n; ++i) {
            Step(a);
            Step(b);
            Step(c);
            Step(d);
            // Kept in general registers: vectorised, the four would be one
            // chain again.
            asm volatile("" : "+r"(a), "+r"(b), "+r"(c), "+r"(d));
        }
    }
    std::printf("%llu\n", static_cast<unsigned long long>(a ^ b ^ c ^ d));  // keeps the loop
    return 0;
}
