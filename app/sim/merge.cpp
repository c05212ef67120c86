/*
 * Joins the outputs of several shards in two passes over the folders. The first reads each
 * run.json and refuses runs that are unfinished, differ in population or overlap. The second sums
 * the per-level counts and money histograms into one tally, then streams the player rows through a
 * merge by index into the writer. The helpers report bad input by throwing Failure with file and
 * line, and MergeOutputs turns that into its error text and false.
 */
#include "app/sim/merge.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>

#include "app/sim/run_info.h"
#include "app/sim/sim_output.h"

namespace sim {
namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits at every comma, with no quoting: "a,,b" gives three fields, the middle one empty, and an
// empty line gives one empty field. The views point into the line, so they are valid only until it
// is changed or read over.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // At the last field comma is npos, which makes the length huge; substr cuts it at the end
        // of the line.
        out.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

template <class T>
T Number(std::string_view text, const std::string& where) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up, so "12x", an empty field, a leading space and a number too
    // large for T are all refused, as is "-1" for an unsigned T.
    if (ec != std::errc() || end != text.data() + text.size())
        throw Failure(where + ": \"" + std::string(text) + "\" is not a whole number");
    return value;
}

// Opens a file of a folder and checks its header row.
std::ifstream OpenCsv(const std::string& path, const char* header) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(path + ": missing");
    std::string line;
    std::getline(in, line);
    // getline drops the newline that the header constant ends with, so it is put back to compare.
    // The message leaves it off again.
    if (line + "\n" != header)
        throw Failure(path + ": line 1: not the header \"" +
                      std::string(header, std::strlen(header) - 1) + "\"");
    return in;
}

// Adds one shard's counts to the tally. Columns f[5] to f[9] are not read; quantiles of money
// cannot be added across shards, so the money is summed from the histogram file instead.
void AddLevels(const std::string& folder, Tally& tally) {
    const std::string path = folder + "/" + Tally::kLevelsFile;
    std::ifstream in = OpenCsv(path, Tally::kLevelsHeader);
    std::string line;
    for (int n = 2; std::getline(in, line); ++n) {
        const std::string where = path + ": line " + std::to_string(n);
        const auto f = Fields(line);
        if (f.size() != 11) throw Failure(where + ": expected 11 columns");
        Tally::Level& l = tally.At(Number<int>(f[0], where));
        l.reached += Number<std::uint64_t>(f[1], where);
        l.attempts += Number<std::uint64_t>(f[2], where);
        l.wins += Number<std::uint64_t>(f[3], where);
        l.fails += Number<std::uint64_t>(f[4], where);
        l.gaveUp += Number<std::uint64_t>(f[10], where);
    }
    const std::string hpath = folder + "/" + Tally::kHistogramsFile;
    std::ifstream hin = OpenCsv(hpath, Tally::kHistogramsHeader);
    for (int n = 2; std::getline(hin, line); ++n) {
        const std::string where = hpath + ": line " + std::to_string(n);
        const auto f = Fields(line);
        if (f.size() != 3) throw Failure(where + ": expected 3 columns");
        // A bucket not seen before starts at 0. If 3 players of one shard and 2 of another reached
        // a level with 40 coins, its bucket 40 ends at 5.
        tally.At(Number<int>(f[0], where)).money[Number<std::int64_t>(f[1], where)] +=
            Number<std::uint64_t>(f[2], where);
    }
}

// The players of all shards in index order: each file is sorted, so a
// merge of their heads, one row of each in memory.
void MergePlayers(const std::vector<std::string>& folders, OutputWriter& out) {
    struct Head {
        std::uint64_t index;
        std::size_t source;
        // With std::greater this turns the priority queue, which has its largest element on top,
        // into one with the lowest index on top.
        bool operator>(const Head& o) const { return index > o.index; }
    };
    std::vector<std::ifstream> files;
    std::vector<std::string> rows(folders.size());
    std::vector<std::string> paths;
    std::vector<int> lines(folders.size(), 1);
    std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
    // Reads the next row of file i and queues its index. At the end of the file nothing is queued,
    // so that source drops out of the merge.
    auto advance = [&](std::size_t i) {
        if (!std::getline(files[i], rows[i])) return;
        ++lines[i];
        const std::string where = paths[i] + ": line " + std::to_string(lines[i]);
        const auto f = Fields(rows[i]);
        if (f.size() != 8) throw Failure(where + ": expected 8 columns");
        heads.push({Number<std::uint64_t>(f[0], where), i});
    };
    for (const std::string& folder : folders) {
        paths.push_back(folder + "/" + Tally::kPlayersFile);
        files.push_back(OpenCsv(paths.back(), kPlayersHeader));
    }
    for (std::size_t i = 0; i < files.size(); ++i) advance(i);
    std::optional<std::uint64_t> last;
    while (!heads.empty()) {
        const Head h = heads.top();
        heads.pop();
        // Indices must rise strictly, which catches both a player found in two files and a file
        // that is not sorted. Files holding 0, 2 and 1, 3 come out as 0, 1, 2, 3.
        if (last && h.index <= *last)
            throw Failure(paths[h.source] + ": line " + std::to_string(lines[h.source]) +
                          ": player " + std::to_string(h.index) + " out of order or twice");
        last = h.index;
        // The row has to be handed on before advance, which overwrites it with the next one of the
        // same file.
        out.AddRow(rows[h.source]);
        advance(h.source);
    }
}

}  // namespace

bool MergeOutputs(const std::vector<std::string>& folders, const std::string& out,
                  std::string& error) {
    try {
        std::vector<RunInfo> infos;
        std::vector<Shard> shards;
        std::vector<std::string> shardFolder;
        for (const std::string& folder : folders) {
            std::error_code ec;
            // An output folder that does not exist yet makes the comparison fail into ec and
            // return false, so it passes.
            if (std::filesystem::equivalent(folder, out, ec))
                throw Failure(out + ": the output folder is also an input; merge into another");
            std::optional<RunInfo> info = RunInfo::Read(folder, error);
            // Read has been given the caller's error text, so no Failure is thrown here.
            if (!info) return false;
            if (!info->complete)
                throw Failure(folder + ": the run was stopped after " +
                              std::to_string(info->playersDone) +
                              " players; run that shard again before merging");
            if (!infos.empty() && !(info->population == infos.front().population))
                throw Failure(folder + ": a different population from " + folders.front() +
                              " (options or seed differ; see their run.json)");
            for (const Shard& s : info->shards) {
                // Compares with every shard accepted so far, earlier ones of the same folder
                // included. Shards 1/2 and 3/4 overlap, for example, as both hold player 3.
                // shardFolder runs parallel to shards to name the other folder.
                for (std::size_t i = 0; i < shards.size(); ++i)
                    if (s.Overlaps(shards[i]))
                        throw Failure(folder + ": shard " + s.ToString() + " overlaps shard " +
                                      shards[i].ToString() + " of " + shardFolder[i]);
                shards.push_back(s);
                shardFolder.push_back(folder);
            }
            infos.push_back(std::move(*info));
        }
        RunInfo merged;
        // Needs at least one folder, which the required DIR argument of the merge command
        // provides.
        merged.population = infos.front().population;
        merged.shards = UniteShards(shards);
        for (const RunInfo& i : infos) merged.playersDone += i.playersDone;

        // Read everything before the output folder is touched: a refusal
        // found in the files leaves it as it was.
        Tally tally;
        for (const std::string& folder : folders) AddLevels(folder, tally);
        OutputWriter writer(out);
        writer.tally() = std::move(tally);
        MergePlayers(folders, writer);
        writer.Finish(merged);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace sim
