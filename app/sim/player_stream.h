#pragma once
#include <cstdint>

namespace sim {

/// A simulated player's own random numbers: SplitMix64 started from the run
/// seed and the player's index alone, so a player is the same whatever
/// process, job or shard plays it.
class PlayerStream {
  public:
    PlayerStream(std::uint64_t seed, std::uint64_t index);

    std::uint64_t Next();
    /// Uniform in (0, 1], never 0 (a logarithm takes it).
    double Uniform();
    /// Standard normal (Box-Muller, our own, so every standard library draws
    /// the same players).
    double Normal();

  private:
    std::uint64_t state_;
};

/// What a player is made of, drawn from its stream in a fixed order.
struct PlayerDraw {
    /// Share of right answers: normal(mean, sd) clipped to [0, 1].
    float accuracy = 0;
    /// Seed of the game's own generator for this player's game.
    std::uint32_t gameSeed = 0;
};

PlayerDraw DrawPlayer(std::uint64_t seed, std::uint64_t index, double accuracyMean,
                      double accuracySd);

}  // namespace sim
