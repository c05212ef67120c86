#pragma once
#include <cstdint>

namespace engine {

/// The one global random generator. Unseeded (seeded from the system) until
/// Seed() is called by a test or the command line.
namespace Random {

void Seed(std::uint32_t seed);
/// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
/// Uniform float in [0, 1].
float Value();

}  // namespace Random
}  // namespace engine
