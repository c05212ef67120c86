#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace report {

/// What the report draws for one level number.
struct LevelFigures {
    int level = 0;
    std::uint64_t reached = 0, attempts = 0, wins = 0, fails = 0, gaveUp = 0;
    /// Money on reaching the level; absent when no source says it.
    bool hasMoney = false;
    std::int64_t moneyQ1 = 0, moneyMedian = 0, moneyQ3 = 0;
};

/// Everything a report is made of, from whichever source.
struct ReportData {
    std::string source;  ///< what was read, for the title
    std::uint64_t players = 0;
    std::vector<LevelFigures> levels;  ///< level numbers rising
    /// Analytics lines that were cut short or not ours: counted, skipped.
    std::uint64_t tornLines = 0, foreignLines = 0;
    std::uint64_t files = 0;
};

/// Reads a simulation's levels.csv. Throws std::runtime_error naming the
/// file and line of anything that does not read.
ReportData ReadLevelsCsv(const std::string& path);

/// Reads the analytics logs of real play: each file, with the files rolled
/// over from it ("analytics.1.jsonl" is older than "analytics.jsonl"
/// beside it), is one player. Lines are streamed; a torn or foreign line is
/// counted and skipped. Throws std::runtime_error naming a file it cannot
/// open.
ReportData ReadAnalytics(const std::vector<std::string>& paths);

}  // namespace report
