#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/sim/money_quantile.h"

namespace sim {

/// One level as one player met it.
struct LevelVisit {
    std::int32_t level = 0;
    std::int32_t attempts = 0;
    std::int32_t wins = 0;
    std::int32_t fails = 0;
    /// Money when the player first reached the level (before its bet).
    std::int64_t moneyOnReaching = 0;
    /// The player gave up here (too many fails in a row).
    std::int32_t gaveUp = 0;
};

/// One player's whole game.
struct PlayerResult {
    std::uint64_t index = 0;
    float accuracy = 0;
    std::int32_t lastLevel = 0;
    std::int32_t levelsPlayed = 0;  ///< attempts, won or lost
    std::int32_t wins = 0;
    std::int32_t fails = 0;
    std::int64_t money = 0;  ///< at the end
    std::int32_t gaveUp = 0;
    std::vector<LevelVisit> levels;  ///< in the order reached, level numbers rising
};

/// The players.csv header and one player's row of it.
extern const char* const kPlayersHeader;
std::string PlayerRow(const PlayerResult& p);

/// Everything levels.csv and money_histograms.csv say: counts and money
/// histograms (one coin a bucket) per level. Adding players, or adding two
/// tallies, is exact and order-free, so shards merge into what one run
/// would write.
class Tally {
  public:
    struct Level {
        std::uint64_t reached = 0, attempts = 0, wins = 0, fails = 0, gaveUp = 0;
        MoneyHistogram money;  ///< money on reaching -> players
    };

    void Add(const PlayerResult& player);
    /// For merges: the counts of one row of levels.csv, one histogram bucket.
    Level& At(int level) { return levels_[level]; }

    /// The file texts, header first, one row a level in level order.
    std::string LevelsCsv() const;
    std::string HistogramsCsv() const;

    static constexpr const char* kLevelsFile = "levels.csv";
    static constexpr const char* kHistogramsFile = "money_histograms.csv";
    static constexpr const char* kPlayersFile = "players.csv";
    static const char* const kLevelsHeader;
    static const char* const kHistogramsHeader;

  private:
    std::map<int, Level> levels_;
};

/// Writes `text` to `path` whole or not at all: a temporary beside it,
/// then a rename. Throws std::runtime_error naming the file.
void WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace sim
