#include "engine/loop/random.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace engine::Random {
namespace {

// The engine itself is fully specified by the standard, but the standard
// library's distributions are not: libstdc++ and libc++ (the browser build's)
// turn the same numbers into different draws. The draws below are ours, so a
// seeded game plays the same in every build (a recording made in the
// browser replays headless); they are the ones libstdc++ makes, so seeded
// runs of the native build did not change when they were written down here.
// Seeded from the system on the first draw that finds it unseeded: a game
// given a seed never opens the system's random source.
constinit std::optional<std::mt19937> g_generator;

std::mt19937& Generator() {
    if (!g_generator) g_generator.emplace(std::random_device{}());
    return *g_generator;
}

std::uint32_t Next() {
    return static_cast<std::uint32_t>(Generator()());
}

// Uniform in [0, range), range > 0: the multiply-and-shift reduction with
// rejection of the few low products that would bias it (Lemire, "Fast
// random integer generation in an interval", 2019).
std::uint32_t Below(std::uint32_t range) {
    std::uint64_t product = std::uint64_t{Next()} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = std::uint64_t{Next()} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// Uniform in [0, 1): one 32-bit draw scaled down in float arithmetic.
float Canonical() {
    const float r = static_cast<float>(Next()) / 4294967296.0f;
    return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

}  // namespace

void Seed(std::uint32_t seed) {
    g_generator.emplace(seed);
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t range =
        static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
    return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + Below(range));
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Half-open underneath; the closed end hardly matters but the contract
    // says inclusive, so the bound is nudged by one ulp.
    const float end = std::nextafter(maxInclusive, maxInclusive + 1.0f);
    return std::min(Canonical() * (end - minInclusive) + minInclusive, maxInclusive);
}

float Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine::Random
