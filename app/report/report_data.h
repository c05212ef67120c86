#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace report {

/// The largest level number any source may name: past it a file is refused,
/// so an axis or a table never runs away.
constexpr std::int64_t kMaxLevel = 1000000;

/// What the report draws for one level number.
struct LevelFigures {
    int level = 0;
    std::uint64_t reached = 0, attempts = 0, wins = 0, fails = 0;
    /// Simulation: players who gave up here (too many fails in a row). Real
    /// play: players whose log ends on a fail here.
    std::uint64_t gaveUp = 0;
    /// Money on reaching the level; absent when no source says it.
    bool hasMoney = false;
    std::int64_t moneyQ1 = 0, moneyMedian = 0, moneyQ3 = 0;
    /// Time of play (simulation only, absent in older levels.csv files).
    std::optional<double> secondsMean, minutesToReachMedian;
    /// Coins per attempt and the share of arrivals with 0 coins (simulation only).
    std::optional<double> coinsWonMean, coinsLostMean, brokeShare;
};

/// One card at one level, as often as it was shown and missed.
struct CardFigures {
    int level = 0;
    std::string question, picture;
    bool answerYes = false;
    std::uint64_t shown = 0, missed = 0;
};

/// A simulation's run.json, as far as the report shows it.
struct RunHeader {
    std::uint64_t players = 0, playersDone = 0, seed = 0;
    std::int64_t levelsMax = 0, quitAfterFails = 0;
    double accuracyMean = 0, accuracySd = 0;
    std::string contentSha256, program;  ///< empty when the run did not record them
    std::vector<std::string> shards;
    bool complete = true;
};

/// Everything one run's report is made of, from whichever source.
struct ReportData {
    std::string source;  ///< what was read, for the title and the legends
    bool realPlay = false;
    std::uint64_t players = 0;
    std::vector<LevelFigures> levels;  ///< level numbers rising
    std::vector<CardFigures> cards;    ///< in the order read
    /// The run's run.json, when the source is a simulation that has one.
    std::optional<RunHeader> run;
    /// Why the figures may be partial ("complete": false, or no run.json);
    /// empty for a whole run.
    std::string interrupted;
    /// Analytics lines that were cut short, or not ours (past the size or
    /// nesting bounds included): counted, skipped.
    std::uint64_t tornLines = 0, foreignLines = 0;
    std::uint64_t files = 0;
    /// Every file read, so that an output is never written over one of them.
    std::vector<std::string> inputs;
};

/// A run's levels by number; a level the run never reached reads as all
/// zeros.
class LevelLookup {
  public:
    explicit LevelLookup(const ReportData& run) : run_(&run) {}
    const LevelFigures& Of(int level) const;

  private:
    const ReportData* run_;
    LevelFigures none_;
};

/// Reads a simulation's levels.csv. Throws std::runtime_error naming the
/// file and line of anything that does not read, of level numbers outside
/// 1 to kMaxLevel and of counts that cannot be (wins above attempts, more
/// players reaching a level than the one before).
ReportData ReadLevelsCsv(const std::string& path);

/// Reads a simulation's cards.csv into `data.cards`, with the same kind of
/// errors (more misses than showings).
void ReadCardsCsv(const std::string& path, ReportData& data);

/// Reads a simulation's run.json (at most 64 KiB, every value range-checked).
RunHeader ReadRunJson(const std::string& path);

/// A simulation folder or its levels.csv, with the run.json and cards.csv
/// beside it when they are there. A levels.csv without its run.json, or a
/// run.json saying it is incomplete, marks the data as interrupted.
ReportData ReadSimulation(const std::string& folderOrLevelsCsv);

/// Reads the analytics logs of real play: each file, with the files rolled
/// over from it ("analytics.1.jsonl" is older than "analytics.jsonl"
/// beside it), is one player. A torn or foreign line is counted and
/// skipped; a level number outside 1 to kMaxLevel is refused naming
/// FILE:LINE. Throws std::runtime_error naming a file it cannot read.
ReportData ReadAnalytics(const std::vector<std::string>& paths);

}  // namespace report
