/*
 * Checks how the output of a simulation run is read back and when it is refused. Files written to
 * a temporary folder go through report::ReadLevelsCsv, ReadRunJson or ReadSimulation, and either
 * the figures or the error text are compared. A refusal is a std::runtime_error that says what was
 * wrong and, for a bad row, where; ExpectRefused checks this. An unfinished run is no error: it is
 * read and marked in interrupted. The last two tests cover the output path and the target win
 * rate.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "app/report/input_file.h"
#include "app/report/report_data.h"
#include "app/report/statistics.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

// The 11 columns of an older file, which must still be accepted; kHeader appends 5 more, 16 in
// all.
const std::string kOldHeader =
    "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
    "gave_up\n";
const std::string kHeader =
    "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
    "gave_up,seconds_mean,minutes_to_reach_median,coins_won_mean,coins_lost_mean,broke_share\n";

// A run.json as the simulator writes it, with `changes` (each a key and
// its value as JSON text) in place of its members or beside them.
std::string RunJson(const std::map<std::string, std::string>& changes = {}) {
    // Values are raw JSON, so a string brings its own escaped quotes. The map writes its keys in
    // sorted order and cannot hold one twice, which is why the case of a repeated key edits the
    // finished text instead.
    std::map<std::string, std::string> members = {
        {"accuracy_mean", "0.75"},
        {"accuracy_sd", "0.1"},
        {"complete", "true"},
        {"content_sha256", "\"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\""},
        {"format", "\"quizduel-sim 1\""},
        {"levels_max", "30"},
        {"players", "20"},
        {"players_done", "20"},
        {"program", "\"quizduel-sim 1.4\""},
        {"quit_after_fails", "3"},
        {"seed", "7"},
        {"shards", "[\"0/1\"]"},
    };
    for (const auto& [key, value] : changes) members[key] = value;
    std::string text;
    for (const auto& [key, value] : members)
        text += (text.empty() ? "{\"" : ",\"") + key + "\":" + value;
    return text + "}";
}

// Expects `read` to throw with every one of `says` in its message.
template <class F>
void ExpectRefused(F read, const std::vector<std::string>& says, const std::string& what) {
    // Only std::runtime_error counts as a refusal; an exception of another type leaves this
    // function and fails the test. ADD_FAILURE records the failure without stopping, so a table
    // goes on to its next case.
    try {
        read();
        ADD_FAILURE() << what << ": accepted";
    } catch (const std::runtime_error& e) {
        for (const std::string& s : says)
            EXPECT_NE(std::string(e.what()).find(s), std::string::npos)
                << what << ": " << e.what() << " (wanted " << s << ")";
    }
}

TEST(SimulationFilesTest, LevelsCsvReadsTheNewColumnsAndStillReadsOldFiles) {
    TempFolder folder;
    const report::ReportData now = report::ReadLevelsCsv(folder.Write(
        "levels.csv", kHeader + "1,20,22,20,2,0.909,100,100,100,100,0,41.5,0,12.25,3.5,0\n"
                                "2,20,20,18,2,0.9,110,90,110,130,1,40,1.4,11,4,0.05\n"));
    ASSERT_EQ(now.levels.size(), 2u);
    EXPECT_EQ(now.players, 20u);
    EXPECT_EQ(now.levels[1].gaveUp, 1u);
    EXPECT_EQ(now.levels[1].moneyQ3, 130);
    EXPECT_EQ(now.levels[0].secondsMean, 41.5);
    EXPECT_EQ(now.levels[1].minutesToReachMedian, 1.4);
    EXPECT_EQ(now.levels[0].coinsWonMean, 12.25);
    EXPECT_EQ(now.levels[1].coinsLostMean, 4);
    EXPECT_EQ(now.levels[1].brokeShare, 0.05);
    const report::ReportData old =
        report::ReadLevelsCsv(folder.Write("old.csv", kOldHeader + "1,5,6,5,1,0.8,1,1,1,1,0\n"));
    ASSERT_EQ(old.levels.size(), 1u);
    EXPECT_FALSE(old.levels[0].secondsMean);
    EXPECT_FALSE(old.levels[0].brokeShare);
}

TEST(SimulationFilesTest, LevelsCsvRefusesWhatNoRunWritesNamingFileAndLine) {
    TempFolder folder;
    const std::string good = "1,10,12,10,2,0.8,100,100,100,100,0\n";
    // Some numbers would wrap if cast: 4294967297 becomes level 1 in 32 bits, and -1 as unsigned
    // 64-bit becomes 18446744073709551615, which is refused as well. Other rows are well formed
    // but contradict themselves or the row before, such as 2 wins and 2 fails in 3 attempts.
    const struct {
        std::string rows, says;
    } cases[] = {
        {"2,x,1,1,0,1,1,1,1,1,0\n", ":3: reached"},
        {"0,1,1,1,0,1,1,1,1,1,0\n", ":3: level"},
        {"1000001,1,1,1,0,1,1,1,1,1,0\n", ":3: level"},
        {"2147483648,1,1,1,0,1,1,1,1,1,0\n", ":3: level"},
        {"4294967297,1,1,1,0,1,1,1,1,1,0\n", ":3: level"},
        {"2,18446744073709551615,1,1,0,1,1,1,1,1,0\n", ":3: reached"},
        {"2,-1,1,1,0,1,1,1,1,1,0\n", ":3: reached"},
        {"2,1,1,1,0,1,1,1e308,1,1,0\n", ":3: money_q1"},
        {"2,1,1,1,0,1,1,1,99999999999999999999,1,0\n", ":3: money_median"},
        {"1,9,9,9,0,1,1,1,1,1,0\n", "out of order"},
        {"2,9,3,4,0,1,1,1,1,1,0\n", "4 wins and 0 fails in 3 attempts"},
        {"2,9,3,2,2,1,1,1,1,1,0\n", "2 wins and 2 fails in 3 attempts"},
        {"2,30,40,30,10,1,1,1,1,1,0\n", "more than the 10 who reached level 1"},
        {"2,5,5,5,0,1,1,1,1,1,6\n", "6 gave up of 5"},
        {"2,10,12\n", "expected 11 columns"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("levels.csv", kOldHeader + good + c.rows);
        ExpectRefused([&] { report::ReadLevelsCsv(path); }, {path + ":", c.says}, c.rows);
    }
    for (const char* row :
         {"1,10,12,10,2,0.8,1,1,1,1,0,nan,1,1,1,0\n", "1,10,12,10,2,0.8,1,1,1,1,0,1,1,1,1,1.5\n",
          "1,10,12,10,2,0.8,1,1,1,1,0,1,inf,1,1,0\n"}) {
        const std::string path = folder.Write("levels.csv", kHeader + std::string(row));
        ExpectRefused([&] { report::ReadLevelsCsv(path); }, {path + ":2: "}, row);
    }
    const std::string notOurs = folder.Write("levels.csv", "player,accuracy\n");
    ExpectRefused([&] { report::ReadLevelsCsv(notOurs); }, {notOurs + ":1: not a simulation"},
                  "header");
}

TEST(SimulationFilesTest, OnlyRegularFilesWithinTheirBoundsAreRead) {
    TempFolder folder;
    const std::string real = folder.Write("real.csv", kOldHeader + "1,5,6,5,1,0.8,1,1,1,1,0\n");
    ASSERT_EQ(::symlink(real.c_str(), folder.Path("link.csv").c_str()), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a
    // reader that simply opened it would hang the test. /dev/zero would be read without end.
    ASSERT_EQ(::mkfifo(folder.Path("fifo.csv").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.Path("fifo.jsonl").c_str(), 0600), 0);
    for (const std::string& path :
         {folder.Path("link.csv"), folder.Path("fifo.csv"), std::string("/dev/zero")})
        ExpectRefused([&] { report::ReadLevelsCsv(path); }, {path, "not a regular file"}, path);
    ExpectRefused([&] { report::ReadAnalytics({folder.Path("fifo.jsonl")}); },
                  {"not a regular file"}, "fifo.jsonl");
    ExpectRefused([&] { report::ReadAnalytics({"/dev/zero"}); }, {"not a regular file"},
                  "/dev/zero");
    // One byte over the limit and nothing but empty lines, so the size is the only thing to object
    // to.
    const std::string big =
        folder.Write("big.jsonl", std::string(report::kAnalyticsFileLimit + 1, '\n'));
    ExpectRefused([&] { report::ReadAnalytics({big}); }, {big, "larger than"}, "big.jsonl");
    // A folder the user names through a link is theirs to name; its files are still checked.
    std::filesystem::create_directory(folder.Path("run"));
    std::filesystem::copy_file(real, folder.Path("run/levels.csv"));
    ASSERT_EQ(::symlink(folder.Path("run").c_str(), folder.Path("run-link").c_str()), 0);
    EXPECT_EQ(report::ReadSimulation(folder.Path("run-link")).levels.size(), 1u);
}

TEST(SimulationFilesTest, AFolderBringsItsRunJsonAndCardsAndSaysWhenItIsUnfinished) {
    TempFolder folder;
    folder.Write("levels.csv", kOldHeader + "1,20,22,20,2,0.9,1,1,1,1,0\n");
    folder.Write("run.json", RunJson());
    // The quoted fields hold a comma and doubled quotes, which the reader must undo: the second
    // question comes back as Say "no".
    folder.Write("cards.csv",
                 "level,question,picture,answer,shown,missed,miss_rate\n"
                 "1,\"Is it red, or blue?\",emoji:🍎,yes,10,4,0.4\n"
                 "1,\"Say \"\"no\"\"\",emoji:🥕,no,10,1,0.1\n");
    const report::ReportData whole = report::ReadSimulation(folder.path().string());
    ASSERT_TRUE(whole.run);
    EXPECT_EQ(whole.run->seed, 7u);
    EXPECT_EQ(whole.run->program, "quizduel-sim 1.4");
    EXPECT_EQ(whole.run->contentSha256.substr(0, 4), "0123");
    EXPECT_TRUE(whole.interrupted.empty());
    ASSERT_EQ(whole.cards.size(), 2u);
    EXPECT_EQ(whole.cards[0].question, "Is it red, or blue?");
    EXPECT_EQ(whole.cards[1].question, "Say \"no\"");
    EXPECT_FALSE(whole.cards[1].answerYes);
    // levels.csv, run.json and cards.csv are all listed, which is what RefuseOverwritingInput
    // compares an output with.
    EXPECT_EQ(whole.inputs.size(), 3u);

    folder.Write("run.json", RunJson({{"complete", "false"}}));
    EXPECT_NE(report::ReadSimulation(folder.Path("levels.csv")).interrupted.find("not complete"),
              std::string::npos);
    std::filesystem::remove(folder.Path("run.json"));
    // A missing run.json is noted in interrupted, not thrown, so the levels can still be used.
    EXPECT_NE(report::ReadSimulation(folder.path().string()).interrupted.find("no run.json"),
              std::string::npos);

    folder.Write("cards.csv",
                 "level,question,picture,answer,shown,missed,miss_rate\n1,q,p,yes,3,4,1\n");
    ExpectRefused([&] { report::ReadSimulation(folder.path().string()); },
                  {"cards.csv:2: 4 misses of a card shown 3 times"}, "cards");
}

TEST(SimulationFilesTest, RunJsonValuesOutsideTheCommandLinesRangesAreRefused) {
    TempFolder folder;
    // RunJson supplies a valid rest, so the changed member is the cause. 20.0 is refused although
    // it equals 20, as a count must be written as an integer; 18446744073709551616 is 2^64, one
    // more than an unsigned 64-bit seed can hold; 21 players done is more than the 20 players.
    const struct {
        std::string json, says;
    } cases[] = {
        {R"({"format":"quizduel-sim 1","players":-1})", "\"players\""},
        {RunJson({{"players", "1e308"}}), "\"players\""},
        {RunJson({{"players", "20.0"}}), "\"players\""},
        {RunJson({{"levels_max", "1e308"}}), "\"levels_max\""},
        {RunJson({{"seed", "18446744073709551616"}}), "\"seed\""},
        {RunJson({{"players_done", "21"}}), "\"players_done\""},
        {RunJson({{"accuracy_mean", "2"}}), "\"accuracy_mean\""},
        {RunJson({{"content_sha256", "\"XYZ\""}}), "content_sha256"},
        {RunJson({{"complete", "\"yes\""}}), "\"complete\""},
        {RunJson({{"program", "\"" + std::string(201, 'p') + "\""}}), "\"program\""},
        {RunJson({{"x", std::string(100, '[') + std::string(100, ']')}}), "nested deeper than 64"},
        {RunJson({{"pad", "\"" + std::string(70000, ' ') + "\""}}), "larger than 65536 bytes"},
        {"{", "not a simulation's run.json"},
        {RunJson({{"format", "1"}}), "not a simulation's run.json"},
        // A key twice is refused, not read as either of its values.
        {RunJson().insert(1, R"("players":5,)"), "key \"players\" appears twice in one object"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("run.json", c.json);
        ExpectRefused([&] { report::ReadRunJson(path); }, {path, c.says}, c.says);
    }
    // Shards past their bound are left out, not refused.
    const std::string path = folder.Write(
        "run.json", RunJson({{"shards", R"(["0/2",3,")" + std::string(42, '1') + R"(","1/2"])"}}));
    EXPECT_EQ(report::ReadRunJson(path).shards, (std::vector<std::string>{"0/2", "1/2"}));
}

TEST(SimulationFilesTest, AnOutputThatIsAnInputIsRefusedByDeviceAndInode) {
    TempFolder folder;
    report::ReportData run;
    run.inputs = {folder.Write("levels.csv", kOldHeader)};
    // All four names below lead to the same inode, though only one equals the input's path as
    // text. Comparing strings would miss the other three, and the report would overwrite its own
    // data.
    ASSERT_EQ(::link(run.inputs[0].c_str(), folder.Path("hard.html").c_str()), 0);
    ASSERT_EQ(::symlink(run.inputs[0].c_str(), folder.Path("soft.html").c_str()), 0);
    for (const std::string& out : {run.inputs[0], folder.Path("./levels.csv"),
                                   folder.Path("hard.html"), folder.Path("soft.html")})
        ExpectRefused([&] { report::RefuseOverwritingInput(out, {run}); }, {"is the input"}, out);
    // report.html does not exist yet: an output that cannot be looked up must pass.
    EXPECT_NO_THROW(report::RefuseOverwritingInput(folder.Path("report.html"), {run}));
}

TEST(SimulationFilesTest, TargetWinRateIsTwoSharesInOrder) {
    const report::Interval t = report::ParseTargetWinRate("0.6-0.85");
    EXPECT_EQ(t.low, 0.6);
    EXPECT_EQ(t.high, 0.85);
    // Each ordering comparison with nan is false, so a test like low > high does not catch it.
    // "-1-0.5" has a minus sign ahead of the separating one, and "0.5-1.5" ends above a share of
    // 1.
    for (const char* bad : {"nan-0.8", "0.6-nan", "0.6", "0.9-0.6", "-1-0.5", "0.5-1.5", "inf-1"})
        ExpectRefused([&] { report::ParseTargetWinRate(bad); }, {"--target-win-rate"}, bad);
}

}  // namespace
