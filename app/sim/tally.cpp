#include "app/sim/tally.h"

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/file_write.h"

namespace sim {

const char* const kPlayersHeader =
    "player,accuracy,last_level,levels_played,wins,fails,money,gave_up\n";
const char* const Tally::kLevelsHeader =
    "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
    "gave_up\n";
const char* const Tally::kHistogramsHeader = "level,money,players\n";

std::string PlayerRow(const PlayerResult& p) {
    char row[200];
    std::snprintf(row, sizeof row, "%" PRIu64 ",%.4f,%d,%d,%d,%d,%" PRId64 ",%d\n", p.index,
                  static_cast<double>(p.accuracy), p.lastLevel, p.levelsPlayed, p.wins, p.fails,
                  p.money, p.gaveUp);
    return row;
}

void Tally::Add(const PlayerResult& player) {
    for (const LevelVisit& v : player.levels) {
        Level& l = levels_[v.level];
        ++l.reached;
        l.attempts += static_cast<std::uint64_t>(v.attempts);
        l.wins += static_cast<std::uint64_t>(v.wins);
        l.fails += static_cast<std::uint64_t>(v.fails);
        l.gaveUp += static_cast<std::uint64_t>(v.gaveUp);
        ++l.money[v.moneyOnReaching];
    }
}

std::string Tally::LevelsCsv() const {
    std::string out = kLevelsHeader;
    for (const auto& [level, l] : levels_) {
        // The mean from the histogram: exact sums, the same after any merge.
        long double sum = 0;
        std::uint64_t players = 0;
        for (const auto& [money, n] : l.money) {
            sum += static_cast<long double>(money) * static_cast<long double>(n);
            players += n;
        }
        const double mean =
            players ? static_cast<double>(sum / static_cast<long double>(players)) : 0.0;
        const double winRate =
            l.attempts ? static_cast<double>(l.wins) / static_cast<double>(l.attempts) : 0.0;
        char row[320];
        std::snprintf(row, sizeof row,
                      "%d,%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%.4f,%.2f,%" PRId64
                      ",%" PRId64 ",%" PRId64 ",%" PRIu64 "\n",
                      level, l.reached, l.attempts, l.wins, l.fails, winRate, mean,
                      MoneyQuantile(l.money, 0.25), MoneyQuantile(l.money, 0.5),
                      MoneyQuantile(l.money, 0.75), l.gaveUp);
        out += row;
    }
    return out;
}

std::string Tally::HistogramsCsv() const {
    std::string out = kHistogramsHeader;
    for (const auto& [level, l] : levels_)
        for (const auto& [money, n] : l.money) {
            char row[96];
            std::snprintf(row, sizeof row, "%d,%" PRId64 ",%" PRIu64 "\n", level, money, n);
            out += row;
        }
    return out;
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    try {
        engine::ReplaceFile(path, text);
    } catch (const engine::FileError& e) {
        throw std::runtime_error(path + ": cannot write: " + e.what());
    }
}

}  // namespace sim
