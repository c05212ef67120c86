#include "engine/loop/random.h"

#include <random>

namespace engine::Random {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution is half-open; the closed end hardly matters
    // but the contract says inclusive, so nudge the bound by one ulp.
    std::uniform_real_distribution<float> d(minInclusive,
                                            std::nextafter(maxInclusive, maxInclusive + 1.0f));
    return std::min(d(Generator()), maxInclusive);
}

float Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine::Random
