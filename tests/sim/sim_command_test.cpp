// The simulator as a designer runs it: whole runs, shards and merges
// compared byte for byte, refusals of bad options and bad merges, and a
// Ctrl+C that leaves what was done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/sim_tool.h"

namespace {

using sim_test::kFiles;
using sim_test::Out;
using sim_test::Sim;
using testing_support::TempFolder;

// A small population that still fails and gives up now and then.
const std::string kPopulation =
    "--players 48 --levels-max 6 --accuracy 0.7,0.15 --quit-after-fails 2 --seed 11 --quiet";

void ExpectSameFiles(const TempFolder& folder, const std::string& a, const std::string& b) {
    for (const char* file : kFiles)
        EXPECT_EQ(folder.Read(a + "/" + file), folder.Read(b + "/" + file))
            << file << " of " << a << " and " << b;
}

// The players.csv a run is still writing, under its temporary's name.
std::string PlayersSoFar(const TempFolder& folder, const std::string& out) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(out), ec))
        if (entry.path().filename().string().starts_with("players.csv.tmp-"))
            return folder.Read(out + "/" + entry.path().filename().string());
    return {};
}

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SimCommandTest, AnySplitIntoJobsOrShardsWritesTheSameBytes) {
    TempFolder folder;
    ASSERT_EQ(Sim(folder, kPopulation + " --jobs 1 " + Out(folder, "one")), 0)
        << folder.Read("stderr");
    ASSERT_EQ(Sim(folder, kPopulation + " --jobs 5 " + Out(folder, "five")), 0);
    std::string shards;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "shard" + std::to_string(i);
        ASSERT_EQ(Sim(folder, kPopulation + " --jobs 2 --shard " + std::to_string(i) + "/4 " +
                                  Out(folder, name)),
                  0);
        shards += " '" + folder.Path(name) + "'";
    }
    // Shards merged in any order.
    ASSERT_EQ(Sim(folder, "merge" + shards + " " + Out(folder, "merged")), 0)
        << folder.Read("stderr");
    ExpectSameFiles(folder, "one", "five");
    ExpectSameFiles(folder, "one", "merged");

    // The files say what a population of 48 did.
    const std::string players = folder.Read("one/players.csv");
    EXPECT_EQ(Lines(players), 49);
    EXPECT_EQ(players.substr(0, players.find('\n')),
              "player,accuracy,last_level,levels_played,wins,fails,money,gave_up,play_seconds");
    const std::string levels = folder.Read("one/levels.csv");
    EXPECT_EQ(levels.substr(0, levels.find('\n')),
              "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,"
              "money_q3,gave_up,seconds_mean,minutes_to_reach_median,coins_won_mean,"
              "coins_lost_mean,broke_share");
    EXPECT_EQ(levels.substr(levels.find('\n') + 1, 5), "1,48,") << "everyone reaches level 1";
    EXPECT_NE(folder.Read("one/run.json").find("\"shards\": [\n    \"0/1\"\n  ]"),
              std::string::npos);
    EXPECT_NE(folder.Read("shard2/run.json").find("\"2/4\""), std::string::npos);
    const std::string run = folder.Read("one/run.json");
    EXPECT_NE(run.find("\"program\": \"quizduel-sim "), std::string::npos) << run;
    const auto hash = run.find("\"content_sha256\": \"");
    ASSERT_NE(hash, std::string::npos) << run;
    EXPECT_EQ(run.find('"', hash + 19), hash + 19 + 64) << "64 hex digits";
    const std::string cards = folder.Read("one/cards.csv");
    // Time, money and cards were really tracked: level 1 took game time,
    // moved coins both ways, and every attempt answered at least three cards.
    std::vector<std::string> level1;
    const std::size_t start = levels.find('\n') + 1;
    std::istringstream row(levels.substr(start, levels.find('\n', start) - start));
    for (std::string f; std::getline(row, f, ',');) level1.push_back(f);
    ASSERT_EQ(level1.size(), 16u);
    EXPECT_GT(std::stod(level1[11]), 5.0) << "seconds_mean";
    EXPECT_GT(std::stod(level1[13]), 0.0) << "coins_won_mean";
    EXPECT_GT(std::stod(level1[14]), 0.0) << "coins_lost_mean";
    std::uint64_t shown = 0;
    std::istringstream cardRows(folder.Read("one/cards.csv"));
    for (std::string line; std::getline(cardRows, line);)
        if (line.starts_with("1,")) {
            const auto missed = line.rfind(',', line.rfind(',') - 1);
            shown += std::stoull(line.substr(line.rfind(',', missed - 1) + 1));
        }
    EXPECT_GE(shown, 3 * std::stoull(level1[2])) << "cards shown at level 1";
    EXPECT_EQ(cards.substr(0, cards.find('\n')),
              "level,question,picture,answer,shown,missed,miss_rate");
}

TEST(SimCommandTest, TheLargestSeedIsItsOwnRun) {
    TempFolder folder;
    const std::string small = "--players 3 --levels-max 1 --quiet ";
    ASSERT_EQ(Sim(folder, small + "--seed 18446744073709551615 " + Out(folder, "top")), 0)
        << folder.Read("stderr");
    ASSERT_EQ(Sim(folder, small + "--seed 0 " + Out(folder, "zero")), 0);
    EXPECT_NE(folder.Read("top/run.json").find("\"seed\": 18446744073709551615"),
              std::string::npos);
    EXPECT_NE(folder.Read("top/players.csv"), folder.Read("zero/players.csv"));
}

TEST(SimCommandTest, BadOptionsAreRefusedByName) {
    TempFolder folder;
    const struct {
        const char* arguments;
        const char* named;
    } cases[] = {
        {"--shard 3/2", "--shard"},
        {"--shard 1/0", "--shard"},
        {"--shard two/4", "--shard"},
        {"--players 0", "--players"},
        {"--accuracy 1.5", "--accuracy"},
        {"--accuracy 0.5,-1", "--accuracy"},
        {"--levels-max 0", "--levels-max"},
        {"--quit-after-fails -1", "--quit-after-fails"},
        {"--jobs 0", "--jobs"},
        {"--accuracy nan", "--accuracy"},
        {"--accuracy 0.5,nan", "--accuracy"},
        {"--players -1", "--players"},
        {"--players 1e3", "--players"},
        // Seeds outside 0 to 2^64-1 are refused, never wrapped or saturated
        // into one another.
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed 99999999999999999999999", "--seed"},
        {"--seed 0x10", "--seed"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Sim(folder, std::string(c.arguments) + " " + Out(folder, "x")), 0) << c.arguments;
        EXPECT_NE(folder.Read("stderr").find(c.named), std::string::npos)
            << c.arguments << ": " << folder.Read("stderr");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("x")));
}

TEST(SimCommandTest, MergeRefusesWhatDoesNotAddUp) {
    TempFolder folder;
    const std::string small = "--players 6 --levels-max 2 --quiet ";
    ASSERT_EQ(Sim(folder, small + "--seed 1 --shard 0/2 " + Out(folder, "a0")), 0);
    ASSERT_EQ(Sim(folder, small + "--seed 1 --shard 1/2 " + Out(folder, "a1")), 0);
    ASSERT_EQ(Sim(folder, small + "--seed 1 --shard 1/4 " + Out(folder, "q1")), 0);
    ASSERT_EQ(Sim(folder, small + "--seed 2 --shard 1/2 " + Out(folder, "b1")), 0);
    std::filesystem::create_directory(folder.Path("empty"));
    const struct {
        const char* inputs;
        const char* says;
    } cases[] = {
        {"a0 a0", "overlaps shard 0/2"},
        {"a1 q1", "shard 1/4 overlaps shard 1/2"},
        {"a0 b1", "a different population"},
        {"a0 empty", "run.json: missing"},
    };
    for (const auto& c : cases) {
        std::string inputs;
        std::string word;
        for (std::istringstream in(c.inputs); in >> word;) inputs += " '" + folder.Path(word) + "'";
        EXPECT_EQ(Sim(folder, "merge" + inputs + " " + Out(folder, "m")), 1) << c.inputs;
        EXPECT_NE(folder.Read("stderr").find(c.says), std::string::npos)
            << c.inputs << ": " << folder.Read("stderr");
        EXPECT_FALSE(std::filesystem::exists(folder.Path("m/run.json"))) << c.inputs;
    }
    // Shards of different sizes merge when they do not overlap.
    ASSERT_EQ(Sim(folder, small + "--seed 1 --shard 3/4 " + Out(folder, "q3")), 0);
    EXPECT_EQ(Sim(folder, "merge '" + folder.Path("a0") + "' '" + folder.Path("q1") + "' '" +
                              folder.Path("q3") + "' " + Out(folder, "m")),
              0)
        << folder.Read("stderr");
    ASSERT_EQ(Sim(folder, small + "--seed 1 " + Out(folder, "whole")), 0);
    EXPECT_EQ(folder.Read("m/players.csv"), folder.Read("whole/players.csv"));
    EXPECT_EQ(folder.Read("m/levels.csv"), folder.Read("whole/levels.csv"));
}

TEST(SimCommandTest, InterruptedRunKeepsWhatIsDoneAndMergeRefusesIt) {
    TempFolder folder;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string out = folder.Path("stopped");
        execl(QUIZ_SIM_TOOL, QUIZ_SIM_TOOL, "--players", "100000", "--levels-max", "5", "--jobs",
              "2", "--quiet", "--out", out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Some players finish first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (PlayersSoFar(folder, "stopped").size() < 300 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::string run = folder.Read("stopped/run.json");
    EXPECT_NE(run.find("\"complete\": false"), std::string::npos) << run;
    const auto done = run.find("\"players_done\": ");
    ASSERT_NE(done, std::string::npos);
    const int players = std::atoi(run.c_str() + done + 16);
    EXPECT_GT(players, 0);
    EXPECT_EQ(Lines(folder.Read("stopped/players.csv")), players + 1);
    EXPECT_EQ(Sim(folder, "merge '" + folder.Path("stopped") + "' " + Out(folder, "m")), 1);
    EXPECT_NE(folder.Read("stderr").find("stopped after"), std::string::npos);
}

}  // namespace
