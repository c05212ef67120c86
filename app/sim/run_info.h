#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// One shard: the players whose index is `index` modulo `count`.
struct Shard {
    std::uint64_t index = 0;
    std::uint64_t count = 1;
    bool operator==(const Shard&) const = default;
    auto operator<=>(const Shard&) const = default;
    std::string ToString() const;
    /// Whether some player index belongs to both.
    bool Overlaps(const Shard& other) const;
};

/// "I/M" with 0 <= I < M; nullopt (and `error` says why) otherwise.
std::optional<Shard> ParseShard(const std::string& text, std::string& error);

/// What a population is: everything that decides who the players are and
/// how they play. Two outputs merge only when these are equal.
struct Population {
    std::uint64_t players = 1000;
    int levelsMax = 30;
    double accuracyMean = 0.75;
    double accuracySd = 0.1;
    int quitAfterFails = 3;
    std::uint64_t seed = 1;
    /// SHA-256 of the --cards-from file the players' per-card chances came
    /// from; empty without one.
    std::string cardsFromSha256;
    bool operator==(const Population&) const = default;
};

/// The ranges the command line accepts, which a run.json must keep to too.
inline constexpr std::uint64_t kMostPlayers = 1000000000;
inline constexpr int kMostLevels = 100000;
inline constexpr int kMostQuitAfterFails = 1000000;

/// "MEAN[,SD]", both in [0, 1]; false (and `error` says why) otherwise.
bool ParseAccuracy(const std::string& text, double& mean, double& sd, std::string& error);

/// Decimal digits only, in [lowest, highest]: no sign, no wrap, no
/// saturation ("-1" and "18446744073709551616" are refused, not read as
/// the largest value). False (and `error` says what is accepted) otherwise.
bool ParseWhole(const std::string& text, std::uint64_t lowest, std::uint64_t highest,
                std::uint64_t& out, std::string& error);

/// What an output folder holds, as its run.json records it. Written last,
/// so a folder without one was never finished.
struct RunInfo {
    static constexpr const char* kFileName = "run.json";

    Population population;
    /// The shards whose players are in the folder, sorted; a whole
    /// population is the one shard 0/1.
    std::vector<Shard> shards{Shard{}};
    /// Players written (in index order within the shards).
    std::uint64_t playersDone = 0;
    /// False when the run was stopped before its last player.
    bool complete = true;
    /// SHA-256 of the content files played (ContentSha256), 64 lowercase hex digits.
    std::string contentSha256;
    /// The program that played it: "quizduel-sim VERSION".
    std::string program;

    std::string ToJson() const;
    /// Reads `folder`/run.json (a regular file of at most 64 KiB, every value
    /// in the range the command line accepts); nullopt and `error` naming
    /// the file and the value otherwise.
    static std::optional<RunInfo> Read(const std::string& folder, std::string& error);
};

/// This build's name for run.json's "program".
std::string ProgramName();

/// How many player indexes below `players` a shard holds.
std::uint64_t PlayersInShard(std::uint64_t players, const Shard& shard);

/// The shards of several outputs as one list: sorted, and M shards 0/M ..
/// (M-1)/M that cover everything become 0/1. The shards must not overlap.
std::vector<Shard> UniteShards(std::vector<Shard> shards);

}  // namespace sim
