/*
 * Merges the output folders of several shards into one. It first reads each run.json and makes
 * sure that the folders belong to the same run and share no players, then reads each shard's
 * tables, holds them against one another and adds them into one tally. Only after that is the
 * output opened and the player rows merged by index. A check that fails throws a Failure, which
 * MergeOutputs turns into an error text and a MergeEnd. The order matters: later steps rely on
 * what earlier ones proved, and a refusal during the checks leaves the output untouched.
 */
#include "app/sim/merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <queue>
#include <set>
#include <stdexcept>

#include "app/sim/csv_rows.h"
#include "app/sim/run_info.h"
#include "app/sim/sim_output.h"
#include "engine/platform/file_read.h"

namespace sim {
namespace {

using Failure = CsvFailure;

// Bounds on what one shard's small files may hold: every level of the
// largest run, a money bucket per coin of a wide spread, cards by the
// thousand.
constexpr std::size_t kMostTableBytes = std::size_t{256} << 20;
// The one players.csv buffer while the shards are checked one by one, and
// all shards' buffers together while they merge, however many shards.
constexpr std::size_t kCheckBufferBytes = std::size_t{1} << 20;
constexpr std::size_t kPlayerBufferBudget = std::size_t{32} << 20;

// Counts read from a file may be as large as the type allows, so a plain + could wrap round and
// let a false total pass a comparison.
std::uint64_t Add(std::uint64_t a, std::uint64_t b, const std::string& where) {
    std::uint64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw Failure(where + ": the counts add up past " +
                      std::to_string(std::numeric_limits<std::uint64_t>::max()));
    return sum;
}

// One shard as its run.json and files describe it.
struct ShardInput {
    // `tally` is empty after ReadRunInfo; ReadShard fills it, and MergeOutputs empties it again
    // once it is added to the total.
    std::string folder;
    RunInfo info;
    Tally tally;
};

// Comparing each folder with the first is enough, since folders equal to the first are equal to
// each other. The first is also compared with itself, which passes.
void CheckSameRun(const ShardInput& first, const ShardInput& s) {
    if (!(s.info.population == first.info.population))
        throw Failure(s.folder + ": a different population from " + first.folder +
                      " (options or seed differ; see their run.json)");
    if (s.info.contentSha256 != first.info.contentSha256)
        throw Failure(s.folder + ": played other content than " + first.folder +
                      ": content_sha256 " + s.info.contentSha256 + " against " +
                      first.info.contentSha256);
    if (s.info.program != first.info.program)
        throw Failure(s.folder + ": played by another program than " + first.folder + ": \"" +
                      s.info.program + "\" against \"" + first.info.program + "\"");
}

// run.json: whole, finished, the same run as the others, no shard twice,
// and no more players than its shards hold.
ShardInput ReadRunInfo(const std::string& folder, const std::string& out) {
    std::error_code ec;
    // With an error_code, equivalent() returns false instead of throwing when the output folder
    // doesn't exist yet, so a new folder passes.
    if (std::filesystem::equivalent(folder, out, ec))
        throw Failure(out + ": the output folder is also an input; merge into another");
    std::string error;
    std::optional<RunInfo> info = RunInfo::Read(folder, error);
    if (!info) throw Failure(error);
    if (!info->complete)
        throw Failure(folder + ": the run was stopped after " + std::to_string(info->playersDone) +
                      " players; run that shard again before merging");
    // A folder may hold several shards, as a merged one does, so their sizes are added up. Of 10
    // players, shard 0/3 holds 0, 3, 6 and 9 and shard 1/3 holds 1, 4 and 7, so a folder with both
    // must report 7 players.
    std::uint64_t capacity = 0;
    for (const Shard& s : info->shards)
        capacity = Add(capacity, PlayersInShard(info->population.players, s), folder);
    if (info->playersDone != capacity)
        throw Failure(folder + "/run.json: players_done " + std::to_string(info->playersDone) +
                      " but its shards hold " + std::to_string(capacity) + " players");
    return {folder, std::move(*info), {}};
}

// Compares each shard with all those before it, including those of its own folder. Shards of
// different counts can overlap too: 1/2 and 3/4 both hold player 3. The kept pointers lead into
// `inputs`, which must not change meanwhile.
void CheckShardsApart(const std::vector<ShardInput>& inputs) {
    std::vector<std::pair<Shard, const std::string*>> seen;
    for (const ShardInput& in : inputs)
        for (const Shard& s : in.info.shards) {
            for (const auto& [other, folder] : seen)
                if (s.Overlaps(other))
                    throw Failure(in.folder + ": shard " + s.ToString() + " overlaps shard " +
                                  other.ToString() + " of " + *folder);
            seen.emplace_back(s, &in.folder);
        }
}

std::string ReadTable(const std::string& path) {
    engine::FileRead file = engine::ReadSmallFile(path, kMostTableBytes);
    if (file.status == engine::FileRead::Status::Missing) throw Failure(path + ": missing");
    if (!file.ok()) throw Failure(file.error);
    return std::move(file.bytes);
}

int LevelIn(std::string_view text, const RunInfo& info, const std::string& where) {
    return static_cast<int>(
        WholeField(text, 1, static_cast<std::uint64_t>(info.population.levelsMax), where));
}

// Fills the level's main counts in the tally, which starts empty, so the levels of this file
// become the ones the other tables are checked against. Only columns 0 to 4 and 10 are read.
void ReadLevels(const std::string& folder, const RunInfo& info, Tally& tally) {
    const std::string path = folder + "/" + Tally::kLevelsFile;
    CsvTable table(path, ReadTable(path), Tally::kLevelsHeader);
    int last = 0;
    const std::uint64_t most = info.playersDone;
    while (const auto row = table.Next()) {
        const std::string& where = table.where();
        const int level = LevelIn((*row)[0], info, where);
        // Levels must rise strictly. `last` starts at 0, below the lowest level LevelIn accepts,
        // so the first row passes.
        if (level <= last)
            throw Failure(where + ": level " + std::to_string(level) + " twice or out of order");
        last = level;
        Tally::Level& l = tally.At(level);
        // Read first because it bounds `wins` and `gaveUp`: a player can win a level, or give up
        // on it, at most once. Attempts and fails may be repeated and have no such bound.
        l.reached = WholeField((*row)[1], 0, most, where);
        l.attempts = WholeField((*row)[2], 0, UINT64_MAX, where);
        l.wins = WholeField((*row)[3], 0, l.reached, where);
        l.fails = WholeField((*row)[4], 0, UINT64_MAX, where);
        l.gaveUp = WholeField((*row)[10], 0, l.reached, where);
        if (Add(l.wins, l.fails, where) != l.attempts)
            throw Failure(where + ": wins " + std::string((*row)[3]) + " and fails " +
                          std::string((*row)[4]) + " do not add up to attempts " +
                          std::string((*row)[2]));
    }
}

// A histogram file: buckets of levels that levels.csv has, adding up to
// the players who reached each.
void ReadHistogram(const std::string& folder, const char* file, const char* header,
                   const RunInfo& info, Tally& tally, MoneyHistogram Tally::Level::*histogram,
                   std::int64_t lowest, std::int64_t step) {
    const std::string path = folder + "/" + file;
    CsvTable table(path, ReadTable(path), header);
    // Players per level, summed over the buckets for the comparison after the loop.
    std::map<int, std::uint64_t> players;
    while (const auto row = table.Next()) {
        const std::string& where = table.where();
        const int level = LevelIn((*row)[0], info, where);
        // Tested before tally.At(), which would otherwise add the level to the tally and make it
        // look as if levels.csv had it.
        if (!tally.levels().count(level))
            throw Failure(where + ": level " + std::to_string(level) + " is not in levels.csv");
        const std::int64_t value = SignedField((*row)[1], lowest, INT32_MAX, where);
        // With a step of 10, 20 starts a bucket and 25 does not. The money histogram has a step of
        // 1, so each whole number passes there.
        if (value % step != 0)
            throw Failure(where + ": " + std::string((*row)[1]) + " is not a bucket's start");
        const std::uint64_t n = WholeField((*row)[2], 1, info.playersDone, where);
        // A new bucket starts at 0 and `n` is at least 1, so a bucket that isn't 0 has been filled
        // by an earlier row.
        auto& bucket = (tally.At(level).*histogram)[value];
        if (bucket != 0) throw Failure(where + ": bucket " + std::string((*row)[1]) + " twice");
        bucket = n;
        players[level] = Add(players[level], n, where);
    }
    // Runs over the levels of levels.csv, not over those seen here: a level without buckets counts
    // as 0 players and fails unless nobody reached it.
    for (const auto& [level, l] : tally.levels())
        if (players[level] != l.reached)
            throw Failure(path + ": level " + std::to_string(level) + " holds " +
                          std::to_string(players[level]) + " players, levels.csv says " +
                          std::to_string(l.reached) + " reached it");
}

void ReadTotals(const std::string& folder, const RunInfo& info, Tally& tally) {
    const std::string path = folder + "/" + Tally::kTotalsFile;
    CsvTable table(path, ReadTable(path), Tally::kTotalsHeader);
    std::set<int> seen;
    while (const auto row = table.Next()) {
        const std::string& where = table.where();
        const int level = LevelIn((*row)[0], info, where);
        // The order of the two tests matters: a level enters `seen` only if levels.csv has it.
        // `seen` is therefore a subset of those levels, and equal sizes after the loop prove that
        // none is left out.
        if (!tally.levels().count(level) || !seen.insert(level).second)
            throw Failure(where + ": level " + std::to_string(level) +
                          " twice or not in levels.csv");
        Tally::Level& l = tally.At(level);
        l.attemptMs = WholeField((*row)[1], 0, UINT64_MAX, where);
        l.coinsWon = WholeField((*row)[2], 0, UINT64_MAX, where);
        l.coinsLost = WholeField((*row)[3], 0, UINT64_MAX, where);
    }
    if (seen.size() != tally.levels().size())
        throw Failure(path + ": " + std::to_string(seen.size()) + " levels, levels.csv has " +
                      std::to_string(tally.levels().size()));
}

void ReadCards(const std::string& folder, const RunInfo& info, Tally& tally) {
    const std::string path = folder + "/" + Tally::kCardsFile;
    CsvTable table(path, ReadTable(path), Tally::kCardsHeader);
    while (const auto row = table.Next()) {
        const std::string& where = table.where();
        // `answerYes` is false for anything but "yes", so the test below still has to tell "no"
        // from other text.
        CardKey key{LevelIn((*row)[0], info, where), std::string((*row)[1]), std::string((*row)[2]),
                    (*row)[3] == "yes"};
        if (!key.answerYes && (*row)[3] != "no")
            throw Failure(where + ": answer \"" + std::string((*row)[3]) + "\" is not yes or no");
        const std::uint64_t shown = WholeField((*row)[4], 1, UINT64_MAX, where);
        const std::uint64_t missed = WholeField((*row)[5], 0, shown, where);
        // The key is level, question, picture and answer together, so the same card may come again
        // at another level. emplace() changes nothing when the key exists and reports it.
        if (!tally.cards().emplace(std::move(key), CardCounts{shown, missed}).second)
            throw Failure(where + ": the card is listed twice");
    }
}

// Everyone reaches level 1; whoever wins a level below the last reaches
// the next one, and nobody else does.
void CheckFunnel(const std::string& folder, const RunInfo& info, const Tally& tally) {
    // A level that is not in the file counts as reached by 0 players, so a level nobody won needs
    // no row after it.
    const auto reached = [&](int level) {
        const auto l = tally.levels().find(level);
        return l == tally.levels().end() ? std::uint64_t{0} : l->second.reached;
    };
    const std::string path = folder + "/" + Tally::kLevelsFile;
    if (reached(1) != info.playersDone)
        throw Failure(path + ": " + std::to_string(reached(1)) + " players reached level 1 of " +
                      std::to_string(info.playersDone));
    for (const auto& [level, l] : tally.levels()) {
        // Wins of the last level lead nowhere, so they have no next level to be compared with.
        const bool last = level >= info.population.levelsMax;
        if (!last && reached(level + 1) != l.wins)
            throw Failure(path + ": level " + std::to_string(level) + " was won " +
                          std::to_string(l.wins) + " times but " +
                          std::to_string(reached(level + 1)) + " players reached level " +
                          std::to_string(level + 1));
        // Catches a gap that the comparison above lets through: with levels 1, 2 and 4 and no wins
        // on level 2, level 3 is rightly absent, but level 4 can't have been reached.
        if (level > 1 && !tally.levels().count(level - 1))
            throw Failure(path + ": level " + std::to_string(level) + " was reached, level " +
                          std::to_string(level - 1) + " never was");
    }
}

// Sums over players.csv, to hold against levels.csv.
struct PlayerSums {
    std::uint64_t rows = 0, attempts = 0, wins = 0, fails = 0, gaveUp = 0;
};

bool InShards(std::uint64_t index, const RunInfo& info) {
    for (const Shard& s : info.shards)
        if (index % s.count == s.index) return true;
    return false;
}

// Goes through players.csv once, a buffer at a time, checking each row by itself and adding up its
// counts. The sums are then held against run.json and against the levels read before, so
// ReadLevels must have filled the tally.
void CheckPlayers(const ShardInput& in) {
    const std::string path = in.folder + "/" + Tally::kPlayersFile;
    PlayerRows rows(path, kCheckBufferBytes);
    rows.ExpectHeader(kPlayersHeader);
    const RunInfo& info = in.info;
    const auto most = static_cast<std::uint64_t>(info.population.levelsMax);
    PlayerSums sums;
    // Empty rather than 0 before the first row, since 0 is a valid player index.
    std::optional<std::uint64_t> last;
    while (const auto line = rows.Next()) {
        const std::string& where = rows.where();
        const std::vector<std::string_view> f = SplitPlain(*line, 9, where);
        const std::uint64_t index = WholeField(f[0], 0, info.population.players - 1, where);
        if (!InShards(index, info))
            throw Failure(where + ": player " + std::to_string(index) +
                          " is in none of the folder's shards");
        if (last && index <= *last)
            throw Failure(where + ": player " + std::to_string(index) + " out of order or twice");
        last = index;
        const double accuracy = DecimalField(f[1], where);
        if (!(accuracy >= 0 && accuracy <= 1))
            throw Failure(where + ": accuracy " + std::string(f[1]) + " is not in 0 to 1");
        WholeField(f[2], 1, most, where);
        const std::uint64_t played = WholeField(f[3], 1, UINT32_MAX, where);
        const std::uint64_t wins = WholeField(f[4], 0, most, where);
        // Each fail is one of the levels played, so that number bounds it; with both parts
        // bounded, the sum below can't wrap.
        const std::uint64_t fails = WholeField(f[5], 0, played, where);
        if (wins + fails != played)
            throw Failure(where + ": wins and fails do not add up to levels_played");
        WholeField(f[6], 0, INT32_MAX, where);
        const std::uint64_t gaveUp = WholeField(f[7], 0, 1, where);
        const double seconds = DecimalField(f[8], where);
        if (!(seconds >= 0 && seconds < 1e12))
            throw Failure(where + ": play_seconds " + std::string(f[8]) + " is out of range");
        ++sums.rows;
        sums.attempts = Add(sums.attempts, played, where);
        sums.wins = Add(sums.wins, wins, where);
        sums.fails = Add(sums.fails, fails, where);
        sums.gaveUp = Add(sums.gaveUp, gaveUp, where);
    }
    // ReadRunInfo has shown that playersDone is the full size of the shards, and the rows are
    // distinct players of those shards. An equal count therefore means that no player is left out.
    if (sums.rows != info.playersDone)
        throw Failure(path + ": " + std::to_string(sums.rows) + " players, but run.json says " +
                      std::to_string(info.playersDone) + " (the file is cut short or padded)");
    // The same sums taken from levels.csv, where an attempt is counted under its level instead of
    // its player.
    PlayerSums levels;
    for (const auto& [level, l] : in.tally.levels()) {
        levels.attempts = Add(levels.attempts, l.attempts, path);
        levels.wins = Add(levels.wins, l.wins, path);
        levels.fails = Add(levels.fails, l.fails, path);
        levels.gaveUp = Add(levels.gaveUp, l.gaveUp, path);
    }
    if (levels.attempts != sums.attempts || levels.wins != sums.wins ||
        levels.fails != sums.fails || levels.gaveUp != sums.gaveUp)
        throw Failure(path + ": its players' attempts, wins, fails and give-ups are not those of " +
                      in.folder + "/" + Tally::kLevelsFile);
}

// Every file of a shard, read and checked; nothing of the output is touched.
void ReadShard(ShardInput& in) {
    // Has to come first: the funnel, both histograms, the totals and the players are all checked
    // against the levels it puts into the tally.
    ReadLevels(in.folder, in.info, in.tally);
    CheckFunnel(in.folder, in.info, in.tally);
    ReadHistogram(in.folder, Tally::kHistogramsFile, Tally::kHistogramsHeader, in.info, in.tally,
                  &Tally::Level::money, 0, 1);
    ReadHistogram(in.folder, Tally::kReachHistogramsFile, Tally::kReachHistogramsHeader, in.info,
                  in.tally, &Tally::Level::reachSeconds, 0, kReachBucketSeconds);
    ReadTotals(in.folder, in.info, in.tally);
    ReadCards(in.folder, in.info, in.tally);
    CheckPlayers(in);
}

// Adds one checked shard to the running total. Each shard may pass its own checks and the sum
// still be too large, so each addition goes through Add, naming the folder that tipped it over.
void AddInto(Tally& into, const ShardInput& in) {
    const std::string& where = in.folder;
    for (const auto& [level, from] : in.tally.levels()) {
        Tally::Level& l = into.At(level);
        // Pairs each counter of the total with the shard's value, so that one checked addition
        // serves them all; a counter added to Tally::Level has to be listed here as well.
        for (auto [to, add] : {std::pair{&l.reached, from.reached},
                               {&l.attempts, from.attempts},
                               {&l.wins, from.wins},
                               {&l.fails, from.fails},
                               {&l.gaveUp, from.gaveUp},
                               {&l.attemptMs, from.attemptMs},
                               {&l.coinsWon, from.coinsWon},
                               {&l.coinsLost, from.coinsLost}})
            *to = Add(*to, add, where);
        // A bucket the total doesn't have yet is created at 0 by the lookup, so shards with
        // different buckets simply unite.
        for (const auto& [money, n] : from.money) l.money[money] = Add(l.money[money], n, where);
        for (const auto& [at, n] : from.reachSeconds)
            l.reachSeconds[at] = Add(l.reachSeconds[at], n, where);
    }
    for (const auto& [key, c] : in.tally.cards()) {
        CardCounts& to = into.cards()[key];
        to.shown = Add(to.shown, c.shown, where);
        to.missed = Add(to.missed, c.missed, where);
    }
}

// The players of all shards in index order: each file is sorted, so a
// merge of their heads. Each shard's file is read a buffer at a time and
// closed between reads, so any number of shards merge with a few
// descriptors.
void MergePlayers(const std::vector<ShardInput>& inputs, OutputWriter& out) {
    struct Head {
        std::uint64_t index;
        std::size_t source;
        // Used through std::greater, which turns the queue's order round and puts the smallest
        // index on top.
        bool operator>(const Head& o) const { return index > o.index; }
    };
    std::vector<PlayerRows> files;
    files.reserve(inputs.size());
    // The budget is shared out: 64 shards get 512 KiB each. The floor of 512 bytes takes over only
    // with a very large number of shards.
    const std::size_t buffer = std::max<std::size_t>(512, kPlayerBufferBudget / inputs.size());
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    // Moves file `i` to its next line and queues that line's index. A file at its end queues
    // nothing, so `heads` holds at most one entry per file and the merge ends when it is empty.
    const auto advance = [&](std::size_t i) {
        const auto line = files[i].Next();
        if (!line) return;
        const std::string_view first = line->substr(0, line->find(','));
        heads.push({WholeField(first, 0, UINT64_MAX, files[i].where()), i});
    };
    for (const ShardInput& in : inputs) {
        files.emplace_back(in.folder + "/" + Tally::kPlayersFile, buffer);
        files.back().ExpectHeader(kPlayersHeader);
    }
    // One head from each file must be queued before the first is taken, or a smaller index could
    // turn up too late.
    for (std::size_t i = 0; i < files.size(); ++i) advance(i);
    std::optional<std::uint64_t> last;
    while (!heads.empty()) {
        // With shards 0/2 and 1/2 the heads are 0 and 1: player 0 is written and 2 queued in its
        // place, then 1 is written, and so on.
        const Head h = heads.top();
        heads.pop();
        // The files were checked; a file changed since then is refused.
        if (last && h.index <= *last)
            throw Failure(files[h.source].where() + ": player " + std::to_string(h.index) +
                          " out of order or twice (the file changed during the merge)");
        last = h.index;
        // The row must be written before advance(), because current() shows the line read last and
        // its buffer may be refilled by the next read.
        out.AddRow(files[h.source].current());
        advance(h.source);
    }
}

}  // namespace

MergeEnd MergeOutputs(const std::vector<std::string>& folders, const std::string& out,
                      std::string& error) {
    // Outside the try, so that the handler can tell whether the output was opened at all.
    std::optional<OutputWriter> writer;
    try {
        std::vector<ShardInput> inputs;
        inputs.reserve(folders.size());
        for (const std::string& folder : folders) {
            // All run.json files are read and compared before any table, so folders that don't
            // belong together are refused before the long work starts.
            inputs.push_back(ReadRunInfo(folder, out));
            CheckSameRun(inputs.front(), inputs.back());
        }
        CheckShardsApart(inputs);
        // Takes the population, content hash and program from the first folder, which CheckSameRun
        // found equal in all of them. The shards and the player count are built anew from all
        // inputs.
        RunInfo merged = inputs.front().info;
        merged.shards.clear();
        merged.playersDone = 0;
        for (const ShardInput& in : inputs) {
            merged.shards.insert(merged.shards.end(), in.info.shards.begin(), in.info.shards.end());
            merged.playersDone = Add(merged.playersDone, in.info.playersDone, in.folder);
        }
        merged.shards = UniteShards(merged.shards);

        // Everything is read and checked before the output folder is
        // touched: a refusal leaves it as it was.
        Tally tally;
        for (ShardInput& in : inputs) {
            ReadShard(in);
            AddInto(tally, in);
            // Frees the shard's counts as soon as they are added, so that only one shard's tables
            // are held at a time beside the total.
            in.tally = Tally();
        }
        writer.emplace(out);
        // The counts are set from the checked tables as a whole; MergePlayers then hands over only
        // the rows of players.csv.
        writer->tally() = std::move(tally);
        MergePlayers(inputs, *writer);
        writer->Finish(merged);
        return MergeEnd::Merged;
    } catch (const FolderInUse& e) {
        // Reported apart from a refusal, as main gives it an exit code of its own.
        error = e.what();
        return MergeEnd::FolderInUse;
    } catch (const std::exception& e) {
        // The writer exists only if the failure came after the checks, for instance from a file
        // that changed between the check and the merge.
        if (writer) writer->Abandon();
        error = e.what();
        return MergeEnd::Refused;
    }
}

}  // namespace sim
