#include "app/sim/tally.h"

#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "engine/platform/file_write.h"

namespace sim {

const char* const kPlayersHeader =
    "player,accuracy,last_level,levels_played,wins,fails,money,gave_up,play_seconds\n";
const char* const Tally::kLevelsHeader =
    "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
    "gave_up,seconds_mean,minutes_to_reach_median,coins_won_mean,coins_lost_mean,broke_share\n";
const char* const Tally::kHistogramsHeader = "level,money,players\n";
const char* const Tally::kReachHistogramsHeader = "level,seconds_from,players\n";
const char* const Tally::kTotalsHeader = "level,attempt_ms,coins_won,coins_lost\n";
const char* const Tally::kCardsHeader = "level,question,picture,answer,shown,missed,miss_rate\n";

namespace {

double Share(std::uint64_t part, std::uint64_t whole) {
    return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

std::string PlayerRow(const PlayerResult& p) {
    char row[240];
    std::snprintf(row, sizeof row,
                  "%" PRIu64 ",%.4f,%d,%d,%d,%d,%" PRId64 ",%d,%" PRId64 ".%03" PRId64 "\n",
                  p.index, static_cast<double>(p.accuracy), p.lastLevel, p.levelsPlayed, p.wins,
                  p.fails, p.money, p.gaveUp, p.playMs / 1000, p.playMs % 1000);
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
        l.attemptMs += static_cast<std::uint64_t>(v.attemptMs);
        l.coinsWon += static_cast<std::uint64_t>(v.coinsWon);
        l.coinsLost += static_cast<std::uint64_t>(v.coinsLost);
        ++l.money[v.moneyOnReaching];
        const std::int64_t seconds = v.reachedAtMs / 1000;
        ++l.reachSeconds[seconds - seconds % kReachBucketSeconds];
    }
    for (const auto& [card, counts] : player.cards) {
        CardCounts& c = cards_[card];
        c.shown += counts.shown;
        c.missed += counts.missed;
    }
}

std::string Tally::LevelsCsv() const {
    std::string out = kLevelsHeader;
    for (const auto& [level, l] : levels_) {
        // The mean from the histogram: exact sums, the same after any merge.
        long double sum = 0;
        std::uint64_t players = 0;
        std::uint64_t broke = 0;
        for (const auto& [money, n] : l.money) {
            sum += static_cast<long double>(money) * static_cast<long double>(n);
            players += n;
            if (money <= 0) broke += n;
        }
        const double mean =
            players ? static_cast<double>(sum / static_cast<long double>(players)) : 0.0;
        // The middle of the median's bucket.
        const double reachMinutes = l.reachSeconds.empty()
                                        ? 0.0
                                        : (static_cast<double>(MoneyQuantile(l.reachSeconds, 0.5)) +
                                           static_cast<double>(kReachBucketSeconds) / 2) /
                                              60.0;
        char row[480];
        std::snprintf(
            row, sizeof row,
            "%d,%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%" PRIu64 ",%.4f,%.2f,%" PRId64 ",%" PRId64
            ",%" PRId64 ",%" PRIu64 ",%.3f,%.2f,%.4f,%.4f,%.6f\n",
            level, l.reached, l.attempts, l.wins, l.fails, Share(l.wins, l.attempts), mean,
            MoneyQuantile(l.money, 0.25), MoneyQuantile(l.money, 0.5), MoneyQuantile(l.money, 0.75),
            l.gaveUp, Share(l.attemptMs, l.attempts) / 1000.0, reachMinutes,
            Share(l.coinsWon, l.attempts), Share(l.coinsLost, l.attempts), Share(broke, players));
        out += row;
    }
    return out;
}

namespace {

std::string HistogramCsv(const char* header, const std::map<int, Tally::Level>& levels,
                         MoneyHistogram Tally::Level::*histogram) {
    std::string out = header;
    for (const auto& [level, l] : levels)
        for (const auto& [value, n] : l.*histogram) {
            char row[96];
            std::snprintf(row, sizeof row, "%d,%" PRId64 ",%" PRIu64 "\n", level, value, n);
            out += row;
        }
    return out;
}

}  // namespace

std::string Tally::HistogramsCsv() const {
    return HistogramCsv(kHistogramsHeader, levels_, &Level::money);
}

std::string Tally::ReachHistogramsCsv() const {
    return HistogramCsv(kReachHistogramsHeader, levels_, &Level::reachSeconds);
}

std::string Tally::TotalsCsv() const {
    std::string out = kTotalsHeader;
    for (const auto& [level, l] : levels_) {
        char row[96];
        std::snprintf(row, sizeof row, "%d,%" PRIu64 ",%" PRIu64 ",%" PRIu64 "\n", level,
                      l.attemptMs, l.coinsWon, l.coinsLost);
        out += row;
    }
    return out;
}

std::string Tally::CardsCsv() const {
    std::string out = kCardsHeader;
    for (const auto& [card, c] : cards_) {
        char counts[96];
        std::snprintf(counts, sizeof counts, ",%s,%" PRIu64 ",%" PRIu64 ",%.6f\n",
                      card.answerYes ? "yes" : "no", c.shown, c.missed, Share(c.missed, c.shown));
        out += std::to_string(card.level) + "," + CsvField(card.question) + "," +
               CsvField(card.picture) + counts;
    }
    return out;
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    try {
        engine::ReplaceFile(path, text);
    } catch (const engine::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace sim
