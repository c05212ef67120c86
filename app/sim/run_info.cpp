#include "app/sim/run_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>

#include "engine/base/json.h"
#include "engine/platform/file_read.h"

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
    // Written so that NaN fails it too.
    return *end == '\0' && out >= 0 && out <= 1;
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

bool ParseWhole(const std::string& text, std::uint64_t lowest, std::uint64_t highest,
                std::uint64_t& out, std::string& error) {
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    std::uint64_t value = 0;
    if (!digits || !ParseUnsigned(text, value) || value < lowest || value > highest) {
        error = "expected a whole number " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", found \"" + text + "\"";
        return false;
    }
    out = value;
    return true;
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

std::string ProgramName() {
    return std::string("quizduel-sim ") + QUIZ_VERSION;
}

std::string RunInfo::ToJson() const {
    engine::json::Document j;
    j.SetObject();
    auto& a = j.GetAllocator();
    engine::json::Value shardList(rapidjson::kArrayType);
    for (const Shard& s : shards) shardList.PushBack(engine::json::String(s.ToString(), j), a);
    j.AddMember("format", "quizduel-sim 1", a);
    j.AddMember("players", population.players, a);
    j.AddMember("levels_max", population.levelsMax, a);
    j.AddMember("accuracy_mean", population.accuracyMean, a);
    j.AddMember("accuracy_sd", population.accuracySd, a);
    j.AddMember("quit_after_fails", population.quitAfterFails, a);
    j.AddMember("seed", population.seed, a);
    j.AddMember("shards", shardList, a);
    j.AddMember("players_done", playersDone, a);
    j.AddMember("complete", complete, a);
    j.AddMember("content_sha256", engine::json::String(contentSha256, j), a);
    j.AddMember("program", engine::json::String(program, j), a);
    if (!population.cardsFromSha256.empty())
        j.AddMember("cards_from_sha256", engine::json::String(population.cardsFromSha256, j), a);
    // Keys sorted, so equal runs write equal bytes.
    return engine::json::Write(j, {engine::json::KeyOrder::Sorted, 2}) + "\n";
}

namespace {

constexpr std::size_t kMostRunJsonBytes = 64 * 1024;

struct Refusal {
    std::string why;
};

using engine::json::Value;

// A value as the file has it, for a message.
std::string Shown(const Value& v) {
    return engine::json::Write(v, {engine::json::KeyOrder::Sorted, 0});
}

// The member `key`, which every run.json has.
const Value& Member(const Value& j, const char* key) {
    const Value* v = engine::json::Find(j, key);
    if (!v) throw Refusal{std::string(key) + ": missing"};
    return *v;
}

// A whole number of the JSON in [lowest, highest]; a fraction, a sign or a
// value past the range is refused, never converted.
std::uint64_t WholeIn(const Value& j, const char* key, std::uint64_t lowest,
                      std::uint64_t highest) {
    const Value& v = Member(j, key);
    if (!v.IsUint64() || v.GetUint64() < lowest || v.GetUint64() > highest)
        throw Refusal{std::string(key) + ": expected a whole number " + std::to_string(lowest) +
                      " to " + std::to_string(highest) + ", found " + Shown(v)};
    return v.GetUint64();
}

double ShareIn(const Value& j, const char* key) {
    const Value& v = Member(j, key);
    const double d = v.IsNumber() ? v.GetDouble() : std::nan("");
    if (!(d >= 0 && d <= 1))
        throw Refusal{std::string(key) + ": expected 0 to 1, found " + Shown(v)};
    return d;
}

std::string HashIn(const Value& j, const char* key) {
    const Value& v = Member(j, key);
    const std::string_view h = engine::json::Text(v);
    const bool hex = h.size() == 64 && std::all_of(h.begin(), h.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    if (!hex)
        throw Refusal{std::string(key) + ": expected 64 lowercase hex digits, found " + Shown(v)};
    return std::string(h);
}

}  // namespace

std::optional<RunInfo> RunInfo::Read(const std::string& folder, std::string& error) {
    const std::string path = folder + "/" + kFileName;
    const engine::FileRead file = engine::ReadSmallFile(path, kMostRunJsonBytes);
    if (file.status == engine::FileRead::Status::Missing) {
        error = path + ": missing (not a finished simulation output)";
        return std::nullopt;
    }
    if (!file.ok()) {
        error = file.error;
        return std::nullopt;
    }
    engine::json::Document j;
    if (const std::string reason = engine::json::Parse(file.bytes, j); !reason.empty()) {
        error = path + ": " + reason;
        return std::nullopt;
    }
    const Value* format = engine::json::Find(j, "format");
    if (!format || engine::json::Text(*format) != "quizduel-sim 1") {
        error = path + ": not a simulation's run.json (format \"quizduel-sim 1\" expected)";
        return std::nullopt;
    }
    try {
        RunInfo info;
        Population& p = info.population;
        p.players = WholeIn(j, "players", 1, kMostPlayers);
        p.levelsMax = static_cast<int>(WholeIn(j, "levels_max", 1, kMostLevels));
        p.accuracyMean = ShareIn(j, "accuracy_mean");
        p.accuracySd = ShareIn(j, "accuracy_sd");
        p.quitAfterFails = static_cast<int>(WholeIn(j, "quit_after_fails", 0, kMostQuitAfterFails));
        p.seed = WholeIn(j, "seed", 0, std::numeric_limits<std::uint64_t>::max());
        info.playersDone = WholeIn(j, "players_done", 0, kMostPlayers);
        const Value& complete = Member(j, "complete");
        if (!complete.IsBool()) throw Refusal{"complete: expected true or false"};
        info.complete = complete.GetBool();
        info.contentSha256 = HashIn(j, "content_sha256");
        if (engine::json::Find(j, "cards_from_sha256"))
            p.cardsFromSha256 = HashIn(j, "cards_from_sha256");
        const Value& program = Member(j, "program");
        if (!program.IsString()) throw Refusal{"program: expected a name"};
        info.program = std::string(engine::json::Text(program));
        info.shards.clear();
        const Value& shards = Member(j, "shards");
        if (!shards.IsArray() || shards.Empty()) throw Refusal{"shards: expected a list of I/M"};
        for (const Value& s : shards.GetArray()) {
            std::string why;
            auto shard =
                ParseShard(s.IsString() ? std::string(engine::json::Text(s)) : Shown(s), why);
            if (!shard) throw Refusal{"shards: " + why};
            info.shards.push_back(*shard);
        }
        return info;
    } catch (const Refusal& r) {
        error = path + ": " + r.why;
    }
    return std::nullopt;
}

}  // namespace sim
