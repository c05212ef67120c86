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
    /// Game milliseconds of the attempts here: each from the end of the
    /// attempt before (the start of the game for the first) to its own end.
    std::int64_t attemptMs = 0;
    /// Coins the wallet gained and lost here, the bets' answers summed.
    std::int64_t coinsWon = 0;
    std::int64_t coinsLost = 0;
    /// Game milliseconds since the start of the game when the level was reached.
    std::int64_t reachedAtMs = 0;
};

/// How often one card of one level was answered, and how often wrongly.
struct CardKey {
    std::int32_t level = 0;
    std::string question;
    std::string picture;
    bool answerYes = false;
    auto operator<=>(const CardKey&) const = default;
};
struct CardCounts {
    std::uint64_t shown = 0;
    std::uint64_t missed = 0;
};
using CardTally = std::map<CardKey, CardCounts>;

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
    std::int64_t playMs = 0;         ///< game time from the start to the last attempt's end
    std::vector<LevelVisit> levels;  ///< in the order reached, level numbers rising
    CardTally cards;
};

/// The players.csv header and one player's row of it.
extern const char* const kPlayersHeader;
std::string PlayerRow(const PlayerResult& p);

/// The width of a bucket of the time-to-reach histograms.
inline constexpr std::int64_t kReachBucketSeconds = 6;

/// Everything levels.csv, the histograms, level_totals.csv and cards.csv
/// say: counts, exact integer totals and fixed-bucket histograms per level.
/// Adding players, or adding two tallies, is exact and order-free, so
/// shards merge into what one run would write.
class Tally {
  public:
    struct Level {
        std::uint64_t reached = 0, attempts = 0, wins = 0, fails = 0, gaveUp = 0;
        std::uint64_t attemptMs = 0, coinsWon = 0, coinsLost = 0;
        MoneyHistogram money;  ///< money on reaching -> players
        /// Bucket start (whole seconds, a multiple of kReachBucketSeconds)
        /// of the game time when the level was reached -> players.
        MoneyHistogram reachSeconds;
    };

    void Add(const PlayerResult& player);
    /// For merges: the counts of one row of a file, one histogram bucket.
    Level& At(int level) { return levels_[level]; }
    const std::map<int, Level>& levels() const { return levels_; }
    CardTally& cards() { return cards_; }
    const CardTally& cards() const { return cards_; }

    /// The file texts, header first, one row a level (a card) in order.
    std::string LevelsCsv() const;
    std::string HistogramsCsv() const;
    std::string ReachHistogramsCsv() const;
    std::string TotalsCsv() const;
    std::string CardsCsv() const;

    static constexpr const char* kLevelsFile = "levels.csv";
    static constexpr const char* kHistogramsFile = "money_histograms.csv";
    static constexpr const char* kReachHistogramsFile = "reach_histograms.csv";
    static constexpr const char* kTotalsFile = "level_totals.csv";
    static constexpr const char* kCardsFile = "cards.csv";
    static constexpr const char* kPlayersFile = "players.csv";
    static const char* const kLevelsHeader;
    static const char* const kHistogramsHeader;
    static const char* const kReachHistogramsHeader;
    static const char* const kTotalsHeader;
    static const char* const kCardsHeader;

  private:
    std::map<int, Level> levels_;
    CardTally cards_;
};

/// A field of a CSV row as written: quoted (quotes doubled) when it holds a
/// comma, a quote or a line break.
std::string CsvField(const std::string& text);

/// Writes `text` to `path` whole or not at all: a temporary beside it,
/// then a rename. Throws std::runtime_error naming the file.
void WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace sim
