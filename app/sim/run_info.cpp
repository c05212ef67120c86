#include "app/sim/run_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sim {
namespace {

bool ParseUnsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseUnitShare(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out) && out >= 0 && out <= 1;
}

}  // namespace

std::string Shard::ToString() const {
    return std::to_string(index) + "/" + std::to_string(count);
}

bool Shard::Overlaps(const Shard& other) const {
    // i = index (mod count) and i = other.index (mod other.count) have a
    // common solution exactly when the two agree modulo the gcd.
    const std::uint64_t g = std::gcd(count, other.count);
    return index % g == other.index % g;
}

std::optional<Shard> ParseShard(const std::string& text, std::string& error) {
    const auto slash = text.find('/');
    Shard s;
    if (slash == std::string::npos ||
        !ParseUnsigned(std::string_view(text).substr(0, slash), s.index) ||
        !ParseUnsigned(std::string_view(text).substr(slash + 1), s.count)) {
        error = "expected I/M (shard I of M), found \"" + text + "\"";
        return std::nullopt;
    }
    if (s.count == 0 || s.index >= s.count) {
        error = "shard " + text + " does not exist: I/M needs 0 <= I < M";
        return std::nullopt;
    }
    return s;
}

bool ParseAccuracy(const std::string& text, double& mean, double& sd, std::string& error) {
    const auto comma = text.find(',');
    const std::string meanText = text.substr(0, comma);
    const std::string sdText = comma == std::string::npos ? "0" : text.substr(comma + 1);
    if (!ParseUnitShare(meanText, mean) || !ParseUnitShare(sdText, sd)) {
        error = "expected MEAN[,SD] with both in [0, 1], found \"" + text + "\"";
        return false;
    }
    return true;
}

std::uint64_t PlayersInShard(std::uint64_t players, const Shard& shard) {
    return players > shard.index ? (players - shard.index - 1) / shard.count + 1 : 0;
}

std::vector<Shard> UniteShards(std::vector<Shard> shards) {
    std::sort(shards.begin(), shards.end());
    if (!shards.empty() && shards.front().count > 1) {
        const std::uint64_t m = shards.front().count;
        const bool allOfM =
            std::all_of(shards.begin(), shards.end(), [m](const Shard& s) { return s.count == m; });
        if (allOfM && shards.size() == m) return {Shard{}};
    }
    return shards;
}

std::string RunInfo::ToJson() const {
    nlohmann::json shardList = nlohmann::json::array();
    for (const Shard& s : shards) shardList.push_back(s.ToString());
    // nlohmann keeps keys sorted, so equal runs write equal bytes.
    const nlohmann::json j = {
        {"format", "quizduel-sim 1"},
        {"players", population.players},
        {"levels_max", population.levelsMax},
        {"accuracy_mean", population.accuracyMean},
        {"accuracy_sd", population.accuracySd},
        {"quit_after_fails", population.quitAfterFails},
        {"seed", population.seed},
        {"shards", shardList},
        {"players_done", playersDone},
        {"complete", complete},
    };
    return j.dump(2) + "\n";
}

std::optional<RunInfo> RunInfo::Read(const std::string& folder, std::string& error) {
    const std::string path = folder + "/" + kFileName;
    std::ifstream in(path);
    if (!in) {
        error = path + ": missing (not a finished simulation output)";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json j = nlohmann::json::parse(text.str());
        if (j.value("format", "") != "quizduel-sim 1") {
            error = path + ": not a simulation's run.json (format \"quizduel-sim 1\" expected)";
            return std::nullopt;
        }
        RunInfo info;
        info.population.players = j.at("players").get<std::uint64_t>();
        info.population.levelsMax = j.at("levels_max").get<int>();
        info.population.accuracyMean = j.at("accuracy_mean").get<double>();
        info.population.accuracySd = j.at("accuracy_sd").get<double>();
        info.population.quitAfterFails = j.at("quit_after_fails").get<int>();
        info.population.seed = j.at("seed").get<std::uint64_t>();
        info.playersDone = j.at("players_done").get<std::uint64_t>();
        info.complete = j.at("complete").get<bool>();
        info.shards.clear();
        for (const auto& s : j.at("shards")) {
            std::string why;
            auto shard = ParseShard(s.get<std::string>(), why);
            if (!shard) {
                error = path + ": shards: " + why;
                return std::nullopt;
            }
            info.shards.push_back(*shard);
        }
        return info;
    } catch (const nlohmann::json::exception& e) {
        error = path + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace sim
