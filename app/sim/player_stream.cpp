#include "app/sim/player_stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Mixing the index before it meets the seed keeps neighbouring players'
// streams apart (a plain seed + index * gamma start would make each
// player's second number its neighbour's first).
PlayerStream::PlayerStream(std::uint64_t seed, std::uint64_t index)
    : state_(Mix(seed ^ Mix(index + kGamma))) {}

std::uint64_t PlayerStream::Next() {
    state_ += kGamma;
    return Mix(state_);
}

double PlayerStream::Uniform() {
    return static_cast<double>((Next() >> 11) + 1) * 0x1.0p-53;
}

double PlayerStream::Normal() {
    const double u1 = Uniform();
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

PlayerDraw DrawPlayer(std::uint64_t seed, std::uint64_t index, double accuracyMean,
                      double accuracySd) {
    PlayerStream stream(seed, index);
    PlayerDraw draw;
    const double accuracy = accuracyMean + accuracySd * stream.Normal();
    draw.accuracy = static_cast<float>(std::clamp(accuracy, 0.0, 1.0));
    draw.gameSeed = static_cast<std::uint32_t>(stream.Next() >> 32);
    return draw;
}

}  // namespace sim
