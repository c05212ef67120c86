// The balance simulator: a population of scripted players plays the real
// game headless, and the funnel, win rates, money and give-ups per level
// are written as CSV files. Shards of one population run anywhere and merge
// into the files one run would write.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>

#include "app/sim/merge.h"
#include "app/sim/player_pool.h"
#include "app/sim/run_info.h"
#include "app/sim/sha256.h"
#include "app/sim/sim_output.h"
#include "content/content_loader.h"

namespace {

// Validators that keep the parsed value, so the option parser names the
// option when it refuses one.
struct ShardOption {
    sim::Shard shard;
    CLI::Validator Check() {
        // The lambda holds a pointer to this object, so the object must stay in place until
        // parsing is over. An empty string tells the parser that the value is accepted.
        return CLI::Validator(
            [this](std::string& text) -> std::string {
                std::string error;
                const auto parsed = sim::ParseShard(text, error);
                if (!parsed) return error;
                shard = *parsed;
                return {};
            },
            "I/M");
    }
};

// A whole number in [lowest, highest], kept in `value`; the parser names
// the option when it refuses one.
template <class T>
CLI::Validator WholeCheck(T& value, std::uint64_t lowest, std::uint64_t highest) {
    // `value` is captured by reference and must outlive the parse. It is set only on success, so a
    // refused or absent option leaves its default.
    return CLI::Validator(
        [&value, lowest, highest](std::string& text) -> std::string {
            std::string error;
            std::uint64_t parsed = 0;
            if (!sim::ParseWhole(text, lowest, highest, parsed, error)) return error;
            // The cast loses nothing as long as `highest` fits `T`, which the caller has to see
            // to.
            value = static_cast<T>(parsed);
            return {};
        },
        "INT in [" + std::to_string(lowest) + " - " + std::to_string(highest) + "]");
}

// Holds the defaults for a run without --accuracy. Both numbers come from one option, so they are
// parsed here together and copied into the population after the parse.
struct AccuracyOption {
    double mean = 0.75;
    double sd = 0.1;
    CLI::Validator Check() {
        return CLI::Validator(
            [this](std::string& text) -> std::string {
                std::string error;
                return sim::ParseAccuracy(text, mean, sd, error) ? std::string() : error;
            },
            "MEAN[,SD]");
    }
};

// Plays one shard and returns the exit code: 0 when it finished, 2 when the cards or content can't
// be read, 3 when the output folder is in use, 130 when stopped early and 1 for other failures.
int Simulate(sim::Population population, const sim::Shard& shard, int jobs, const std::string& out,
             const std::string& contentDir, const std::string& cardsFrom, bool quiet) {
    sim::PoolRun run;
    sim::RunInfo info;
    try {
        if (!cardsFrom.empty()) {
            run.cards =
                std::make_shared<const sim::CardDifficulty>(sim::CardDifficulty::Read(cardsFrom));
            // The digest becomes part of the population, so it must be set before `population` is
            // copied into `run` and `info` below.
            population.cardsFromSha256 = run.cards->sha256();
        }
        const auto folder = contentDir.empty() ? content::DefaultContentFolder()
                                               : std::filesystem::path(contentDir);
        // Loaded before the writer exists, so content that doesn't load ends the run without the
        // output folder being opened.
        run.content =
            std::make_shared<const content::GameContent>(content::LoadGameContent(folder));
        info.contentSha256 = sim::ContentSha256(folder.string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quizduel-sim: %s\n", e.what());
        return 2;
    }
    run.population = population;
    run.shard = shard;
    run.jobs = jobs;
    run.progress = !quiet;
    info.population = population;
    info.shards = {shard};
    info.program = sim::ProgramName();
    // Declared outside the try so that the handler below can still reach it; it stays empty if
    // opening the folder is what threw.
    std::optional<sim::OutputWriter> writer;
    try {
        writer.emplace(out);
        sim::InstallStopHandler();
        std::string error;
        const sim::PoolEnd end = sim::PlayPlayers(
            run,
            [&](const sim::PlayerResult& p) {
                // Each result goes to the writer as it arrives and is counted along with it, so
                // `playersDone` matches the rows handed over even when the run stops early.
                writer->Add(p);
                ++info.playersDone;
            },
            error);
        if (end == sim::PoolEnd::Failed) {
            writer->Abandon();
            std::fprintf(stderr, "quizduel-sim: %s; nothing written to %s\n", error.c_str(),
                         out.c_str());
            return 1;
        }
        // A stopped run is still finished and written, but marked incomplete, and the merge
        // refuses such a folder.
        info.complete = end == sim::PoolEnd::Finished;
        writer->Finish(info);
        if (!info.complete) {
            std::fprintf(stderr,
                         "quizduel-sim: stopped; the first %llu of the shard's players are "
                         "written to %s\n",
                         static_cast<unsigned long long>(info.playersDone), out.c_str());
            return 130;
        }
        return 0;
    } catch (const sim::FolderInUse& e) {
        // Has its own exit code and doesn't call Abandon(), so it must stay ahead of the general
        // handler.
        std::fprintf(stderr, "quizduel-sim: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        if (writer) writer->Abandon();
        std::fprintf(stderr, "quizduel-sim: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Plays a population of simulated players through the game, headless, and "
        "writes players.csv, levels.csv, cards.csv, its histograms and totals, and run.json."};
    sim::Population population;
    ShardOption shard;
    AccuracyOption accuracy;
    // hardware_concurrency() may return 0 when the number is unknown, hence the floor of one.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string out;
    std::string contentDir;
    bool quiet = false;
    // This option and the others without a variable are bound through their validator: the check
    // itself stores the parsed value.
    cli.add_option("--players", "How many players")
        ->check(WholeCheck(population.players, 1, sim::kMostPlayers));
    cli.add_option("--levels-max", "A player stops after winning this level")
        ->check(WholeCheck(population.levelsMax, 1, sim::kMostLevels));
    cli.add_option("--accuracy",
                   "Each player's share of right answers: normal(MEAN, SD) "
                   "clipped to [0, 1] (default 0.75,0.1)")
        ->check(accuracy.Check());
    cli.add_option("--quit-after-fails",
                   "A player gives up after this many fails in a row (0: never)")
        ->check(WholeCheck(population.quitAfterFails, 0, sim::kMostQuitAfterFails));
    // The seed may use the full 64 bits, which is why WholeCheck takes its bounds as unsigned
    // 64-bit numbers.
    cli.add_option("--seed", "Seed of the population, 0 to 18446744073709551615")
        ->check(WholeCheck(population.seed, 0, std::numeric_limits<std::uint64_t>::max()));
    cli.add_option("--jobs", "Worker processes on this machine (default: one a core)")
        ->check(WholeCheck(jobs, 1, 4096));
    cli.add_option("--shard", "Play only the players whose index is I modulo M")
        ->check(shard.Check());
    // Not marked as required, because the merge subcommand shares this parser and has an --out of
    // its own; its absence is tested by hand after the merge branch.
    cli.add_option("--out", out, "Output folder")
        ->check(CLI::Validator(
            [](std::string& t) {
                return t.empty() ? std::string("expected a folder") : std::string();
            },
            "DIR"));
    cli.add_option("--content", contentDir, "Folder with the game's content files");
    std::string cardsFrom;
    cli.add_option("--cards-from", cardsFrom,
                   "A cards.csv (of real play): each card's chance shifted by how much harder "
                   "it played than the average card");
    cli.add_flag("--quiet", quiet, "No progress line");

    CLI::App* merge = cli.add_subcommand("merge", "Merge shard outputs into one output folder");
    std::vector<std::string> inputs;
    std::string mergeOut;
    merge->add_option("DIR", inputs, "Shard output folders")->required();
    merge->add_option("--out", mergeOut, "Output folder")->required();
    // The macro returns from main by itself on a parse error or --help, so the code below sees
    // only accepted options.
    CLI11_PARSE(cli, argc, argv);

    // Handled before the test for `out`, which stays empty in a merge.
    if (merge->parsed()) {
        std::string error;
        const sim::MergeEnd end = sim::MergeOutputs(inputs, mergeOut, error);
        if (end != sim::MergeEnd::Merged) {
            std::fprintf(stderr, "quizduel-sim merge: %s\n", error.c_str());
            return end == sim::MergeEnd::FolderInUse ? 3 : 1;
        }
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "--out is required\nRun with --help for more information.\n");
        return 106;
    }
    // Copied only now, since the parse is what fills `accuracy`.
    population.accuracyMean = accuracy.mean;
    population.accuracySd = accuracy.sd;
    return Simulate(population, shard.shard, jobs, out, contentDir, cardsFrom, quiet);
}
