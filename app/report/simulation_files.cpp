// The simulator's files as the report reads them: levels.csv, cards.csv and
// run.json, every value range-checked before it is used.
#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string_view>

#include "app/report/input_file.h"
#include "app/report/report_data.h"
#include "engine/base/json.h"

namespace report {
namespace {

// Bounds the money figures, both as whole numbers and as decimals. 1e15 lies below 2^53, so a
// double holds it exactly and the cast to int64 in ReadLevelRow loses nothing.
constexpr double kMostCoins = 1e15;

// The lines of a file's text, without their line ends; blank lines keep
// their place so that line numbers stay true.
std::vector<std::string_view> LinesOf(const std::string& text) {
    // The views point into `text`, so the caller must keep that string alive and unchanged while
    // it uses them. "a\r\n\nb" gives "a", "" and "b"; a newline at the very end adds no empty line
    // after it.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A CSV row's fields by the header's column names.
class Columns {
  public:
    // Maps each name to its place, so a file may order its columns freely and add others. When a
    // name appears twice, the later column wins.
    Columns(const std::vector<std::string>& header) {
        for (std::size_t i = 0; i < header.size(); ++i) index_[header[i]] = i;
    }
    bool Has(const std::string& name) const { return index_.count(name) > 0; }
    const std::string& Of(const std::vector<std::string>& row, const std::string& name) const {
        // at() throws on an unknown name and row[] is not bounds-checked, so a caller first makes
        // sure that the column exists and that the row is as long as the header.
        return row[index_.at(name)];
    }

  private:
    std::map<std::string, std::size_t> index_;
};

// The columns ReadLevelRow takes without asking Has. A further column read that way must be added
// here too, or a file without it would get past the header check in ReadLevelsCsv and fail inside
// Columns::Of.
constexpr const char* kLevelColumns[] = {"level",    "reached",      "attempts", "wins",   "fails",
                                         "money_q1", "money_median", "money_q3", "gave_up"};

std::optional<double> Optional(const Columns& columns, const std::vector<std::string>& row,
                               const std::string& name, double most, const std::string& where) {
    // A column the header lacks is not an error and leaves the figure absent; one that is there
    // goes through ParseDecimal on each row, with 0 and `most` as its bounds.
    if (!columns.Has(name)) return std::nullopt;
    return ParseDecimal(columns.Of(row, name), 0, most, where + ": " + name);
}

LevelFigures ReadLevelRow(const Columns& c, const std::vector<std::string>& row,
                          const std::string& where) {
    LevelFigures l;
    l.level = static_cast<int>(ParseWhole(c.Of(row, "level"), 1, kMaxLevel, where + ": level"));
    l.reached = ParseCount(c.Of(row, "reached"), where + ": reached");
    l.attempts = ParseCount(c.Of(row, "attempts"), where + ": attempts");
    l.wins = ParseCount(c.Of(row, "wins"), where + ": wins");
    l.fails = ParseCount(c.Of(row, "fails"), where + ": fails");
    l.gaveUp = ParseCount(c.Of(row, "gave_up"), where + ": gave_up");
    const auto money = [&](const char* name) {
        return ParseWhole(c.Of(row, name), -static_cast<std::int64_t>(kMostCoins),
                          static_cast<std::int64_t>(kMostCoins), where + ": " + name);
    };
    l.moneyQ1 = money("money_q1");
    l.moneyMedian = money("money_median");
    l.moneyQ3 = money("money_q3");
    // The money columns are parsed even on a row with no arrivals, but such a row has no player
    // whose money could be drawn, so the figures are marked absent.
    l.hasMoney = l.reached > 0;
    l.secondsMean = Optional(c, row, "seconds_mean", 1e9, where);
    l.minutesToReachMedian = Optional(c, row, "minutes_to_reach_median", 1e12, where);
    l.coinsWonMean = Optional(c, row, "coins_won_mean", kMostCoins, where);
    l.coinsLostMean = Optional(c, row, "coins_lost_mean", kMostCoins, where);
    l.brokeShare = Optional(c, row, "broke_share", 1, where);
    return l;
}

// Counts that no run can produce: refused rather than drawn.
void CheckLevelCounts(const LevelFigures& l, const LevelFigures* before, const std::string& where) {
    const std::string level = where + ": level " + std::to_string(l.level) + ": ";
    // Fails are compared with what the wins leave over instead of adding the two, since a sum of
    // huge counts could wrap round. The subtraction runs once wins <= attempts is known, so it
    // cannot wrap either. With 10 attempts and 7 wins, 4 fails are refused because 4 > 3; 2 fails
    // pass, leaving one attempt with neither outcome.
    if (l.wins > l.attempts || l.fails > l.attempts - l.wins)
        throw std::runtime_error(level + std::to_string(l.wins) + " wins and " +
                                 std::to_string(l.fails) + " fails in " +
                                 std::to_string(l.attempts) + " attempts");
    if (l.gaveUp > l.reached)
        throw std::runtime_error(level + std::to_string(l.gaveUp) + " gave up of " +
                                 std::to_string(l.reached) + " who reached it");
    if (!before) return;
    // Numbers must rise strictly, so a repeated level is refused as well, while a gap is allowed.
    // LevelLookup::Of does a binary search and depends on this order.
    if (l.level <= before->level)
        throw std::runtime_error(level + "out of order (after level " +
                                 std::to_string(before->level) + ")");
    if (l.reached > before->reached)
        throw std::runtime_error(level + std::to_string(l.reached) +
                                 " players reached it, more than the " +
                                 std::to_string(before->reached) + " who reached level " +
                                 std::to_string(before->level));
}

using engine::json::Value;

std::uint64_t WholeMember(const Value& j, const char* key, std::uint64_t lo, std::uint64_t hi,
                          const std::string& path) {
    const Value* v = engine::json::Find(j, key);
    // A missing key, a negative or fractional number and a value out of range end in the same
    // error. The type is tested before GetUint64 is called, which the order of the conditions
    // guarantees.
    if (!v || !v->IsUint64() || v->GetUint64() < lo || v->GetUint64() > hi)
        throw std::runtime_error(path + ": \"" + key + "\" must be a whole number from " +
                                 std::to_string(lo) + " to " + std::to_string(hi));
    return v->GetUint64();
}

double ShareMember(const Value& j, const char* key, const std::string& path) {
    const Value* v = engine::json::Find(j, key);
    // Missing keys and other types become -1, so the one range test below refuses them too. That
    // test is written as a negation so that a NaN, which fails both comparisons, is refused as
    // well.
    const double share = v && v->IsNumber() ? v->GetDouble() : -1;
    if (!(share >= 0 && share <= 1))
        throw std::runtime_error(path + ": \"" + key + "\" must be a number from 0 to 1");
    return share;
}

std::string TextMember(const Value& j, const char* key, const std::string& path) {
    const Value* v = engine::json::Find(j, key);
    if (!v) return {};
    if (!v->IsString() || v->GetStringLength() > 200)
        throw std::runtime_error(path + ": \"" + key + "\" must be a text of at most 200 bytes");
    return std::string(engine::json::Text(*v));
}

bool IsSha256(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

ReportData ReadLevelsCsv(const std::string& path) {
    const std::string text = ReadInputFile(path, kCsvLimit);
    const std::vector<std::string_view> lines = LinesOf(text);
    const std::vector<std::string> header =
        lines.empty() ? std::vector<std::string>{} : SplitCsvLine(lines[0], At(path, 1));
    const Columns columns(header);
    // `level` must come first; the other required columns may stand anywhere, and unknown ones are
    // ignored.
    if (header.empty() || header[0] != "level" ||
        !std::all_of(std::begin(kLevelColumns), std::end(kLevelColumns),
                     [&](const char* name) { return columns.Has(name); }))
        throw std::runtime_error(At(path, 1) + ": not a simulation's levels.csv header");
    ReportData data;
    data.source = path;
    data.files = 1;
    data.inputs.push_back(path);
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const std::string where = At(path, n + 1);
        const std::vector<std::string> row = SplitCsvLine(lines[n], where);
        // Columns::Of indexes the row without a check, so this test has to come before
        // ReadLevelRow.
        if (row.size() != header.size())
            throw std::runtime_error(where + ": expected " + std::to_string(header.size()) +
                                     " columns, found " + std::to_string(row.size()));
        const LevelFigures l = ReadLevelRow(columns, row, where);
        CheckLevelCounts(l, data.levels.empty() ? nullptr : &data.levels.back(), where);
        data.levels.push_back(l);
    }
    // `reached` never grows from row to row, so the first row holds the largest count. A file with
    // just a header has 0 players.
    data.players = data.levels.empty() ? 0 : data.levels.front().reached;
    return data;
}

void ReadCardsCsv(const std::string& path, ReportData& data) {
    const std::string text = ReadInputFile(path, kCsvLimit);
    const std::vector<std::string_view> lines = LinesOf(text);
    // The header must match to the byte, which is what lets the rows below be read by position and
    // not through Columns.
    if (lines.empty() || lines[0] != "level,question,picture,answer,shown,missed,miss_rate")
        throw std::runtime_error(At(path, 1) + ": not a simulation's cards.csv header");
    data.inputs.push_back(path);
    ++data.files;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) continue;
        const std::string where = At(path, n + 1);
        const std::vector<std::string> row = SplitCsvLine(lines[n], where);
        if (row.size() != 7)
            throw std::runtime_error(where + ": expected 7 columns, found " +
                                     std::to_string(row.size()));
        CardFigures card;
        card.level = static_cast<int>(ParseWhole(row[0], 1, kMaxLevel, where + ": level"));
        card.question = row[1];
        card.picture = row[2];
        if (row[3] != "yes" && row[3] != "no")
            throw std::runtime_error(where + ": answer must be yes or no");
        card.answerYes = row[3] == "yes";
        card.shown = ParseCount(row[4], where + ": shown");
        card.missed = ParseCount(row[5], where + ": missed");
        // Called for its range check alone; the rate is not stored, as `shown` and `missed`
        // already give it.
        ParseDecimal(row[6], 0, 1, where + ": miss_rate");
        if (card.missed > card.shown)
            throw std::runtime_error(where + ": " + std::to_string(card.missed) +
                                     " misses of a card shown " + std::to_string(card.shown) +
                                     " times");
        data.cards.push_back(std::move(card));
    }
}

RunHeader ReadRunJson(const std::string& path) {
    const std::string text = ReadInputFile(path, kRunJsonLimit);
    if (!JsonDepthWithin(text, kJsonDepthLimit))
        throw std::runtime_error(path + ": nested deeper than " + std::to_string(kJsonDepthLimit));
    engine::json::Document j;
    const std::string reason = engine::json::Parse(text, j, kJsonDepthLimit);
    // The simulator never writes a key twice; a file that does is refused
    // saying so rather than read with one of the two.
    if (reason.starts_with("key ")) throw std::runtime_error(path + ": " + reason);
    // A text that does not parse, one without a format and one with another format reach the same
    // error, because `format` is null in the first two cases.
    const Value* format = reason.empty() ? engine::json::Find(j, "format") : nullptr;
    if (!format || engine::json::Text(*format) != "quizduel-sim 1")
        throw std::runtime_error(path +
                                 ": not a simulation's run.json (format \"quizduel-sim 1\")");
    RunHeader run;
    // The ranges the simulator's command line accepts.
    run.players = WholeMember(j, "players", 1, 1000000000, path);
    run.levelsMax = static_cast<std::int64_t>(WholeMember(j, "levels_max", 1, 100000, path));
    run.quitAfterFails =
        static_cast<std::int64_t>(WholeMember(j, "quit_after_fails", 0, 1000000, path));
    run.seed = WholeMember(j, "seed", 0, UINT64_MAX, path);
    // Bounded by the players just read, so `players` must be read before it: with 1000 players,
    // 1001 done is refused.
    run.playersDone = WholeMember(j, "players_done", 0, run.players, path);
    run.accuracyMean = ShareMember(j, "accuracy_mean", path);
    run.accuracySd = ShareMember(j, "accuracy_sd", path);
    const Value* complete = engine::json::Find(j, "complete");
    if (!complete || !complete->IsBool())
        throw std::runtime_error(path + ": \"complete\" must be true or false");
    run.complete = complete->GetBool();
    run.contentSha256 = TextMember(j, "content_sha256", path);
    if (!run.contentSha256.empty() && !IsSha256(run.contentSha256))
        throw std::runtime_error(path + ": \"content_sha256\" must be 64 lowercase hex digits");
    run.program = TextMember(j, "program", path);
    // Shards are read leniently: a missing or non-array value gives an empty list, and entries
    // that are no text or longer than 41 bytes are left out without an error.
    const Value* shards = engine::json::Find(j, "shards");
    if (shards && shards->IsArray())
        for (const Value& s : shards->GetArray())
            if (s.IsString() && s.GetStringLength() <= 41)
                run.shards.emplace_back(engine::json::Text(s));
    return run;
}

ReportData ReadSimulation(const std::string& folderOrLevelsCsv) {
    namespace fs = std::filesystem;
    // The folder named may be reached through a link (the user's own
    // choice); the files in it are never followed.
    std::error_code ignored;
    const bool isFolder = fs::is_directory(folderOrLevelsCsv, ignored);
    const fs::path folder =
        isFolder ? fs::path(folderOrLevelsCsv) : fs::path(folderOrLevelsCsv).parent_path();
    const fs::path levels = isFolder ? folder / "levels.csv" : fs::path(folderOrLevelsCsv);
    ReportData data = ReadLevelsCsv(levels.string());
    data.source = folderOrLevelsCsv;
    // A bare "levels.csv" has an empty parent path, so the current folder stands in for it.
    const fs::path runJson = (folder.empty() ? fs::path(".") : folder) / "run.json";
    const fs::path cards = (folder.empty() ? fs::path(".") : folder) / "cards.csv";
    // symlink_status looks at the link itself, so a dangling link counts as present and goes to
    // ReadRunJson, where it would otherwise pass for a missing file.
    if (fs::exists(fs::symlink_status(runJson, ignored))) {
        data.run = ReadRunJson(runJson.string());
        data.inputs.push_back(runJson.string());
        ++data.files;
        // The larger count wins: with 980 arrivals at the first level listed and 1000 players
        // done, `players` becomes 1000.
        data.players = std::max(data.players, data.run->playersDone);
        if (!data.run->complete)
            data.interrupted = "This run was interrupted: its run.json says it is not complete (" +
                               std::to_string(data.run->playersDone) + " of " +
                               std::to_string(data.run->players) + " players played).";
    } else {
        data.interrupted =
            "This run may be unfinished: its levels.csv has no run.json beside it, and the "
            "simulator writes run.json last.";
    }
    if (fs::exists(fs::symlink_status(cards, ignored))) ReadCardsCsv(cards.string(), data);
    return data;
}

}  // namespace report
