#include <gtest/gtest.h>

#include "app/report/report_data.h"
#include "app/report/statistics.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempFolder;

std::string Progression(int level, int status) {
    return R"({"kind":"progression","level":)" + std::to_string(level) + R"(,"name":"Level )" +
           std::to_string(level) + R"(","service":"GameAnalytics","status":)" +
           std::to_string(status) + R"(,"time":1.0})" + "\n";
}

std::string Coins(int level, int money) {
    return R"({"kind":"design","level":)" + std::to_string(level) + R"(,"name":"Coins - Level )" +
           std::to_string(level) + R"(","service":"GameAnalytics","time":1.0,"value":)" +
           std::to_string(money) + ".0}\n";
}

std::string Answer(int level, const std::string& question, const std::string& picture,
                   const std::string& answer, const std::string& result) {
    return R"({"answer":")" + answer + R"(","kind":"answer","level":)" + std::to_string(level) +
           R"(,"ms":812,"picture":")" + picture + R"(","question":")" + question +
           R"(","result":")" + result + R"(","service":"QuizDuel"})" + "\n";
}

TEST(ReportTest, AnalyticsOfSeveralPlayersWithRolledOverLogsAndBadLines) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path("a"));
    std::filesystem::create_directories(folder.Path("b"));
    // Player a: level 1 won, then (in the newer file) level 2 failed twice
    // and left; its older part was rolled over to analytics.1.jsonl.
    folder.Write("a/analytics.1.jsonl",
                 Progression(1, 1) + Coins(1, 140) + Progression(1, 2) + "not json at all\n");
    folder.Write("a/analytics.jsonl",
                 Progression(2, 1) +
                     R"({"environment":"Level","kind":"progression","level":2,)"
                     R"("service":"ByteBrew","stage":"Level 2","type":0})"
                     "\n" +
                     Answer(2, "Can it fly?", "emoji:🚀", "yes", "wrong") +
                     Answer(2, "Can it fly?", "emoji:🚀", "yes", "right") + Coins(2, 120) +
                     Progression(2, 3) + Progression(2, 1) + Coins(2, 100) + Progression(2, 3) +
                     R"({"hello":"world"})"
                     "\n" +
                     R"({"kind":"progr)");  // torn: no newline
    // Player b: level 1 failed then won, level 2 won.
    folder.Write("b/analytics.jsonl", Progression(1, 1) + Coins(1, 100) + Progression(1, 3) +
                                          Progression(1, 1) + Coins(1, 160) + Progression(1, 2) +
                                          Progression(2, 1) + Coins(2, 200) + Progression(2, 2));
    // Passed newest first: the reader puts each player's files in order.
    const report::ReportData data =
        report::ReadAnalytics({folder.Path("b/analytics.jsonl"), folder.Path("a/analytics.jsonl"),
                               folder.Path("a/analytics.1.jsonl")});
    EXPECT_EQ(data.players, 2u);
    EXPECT_EQ(data.files, 3u);
    EXPECT_EQ(data.tornLines, 2u);
    EXPECT_EQ(data.foreignLines, 1u);
    ASSERT_EQ(data.levels.size(), 2u);
    const report::LevelFigures& one = data.levels[0];
    EXPECT_EQ(one.reached, 2u);
    EXPECT_EQ(one.attempts, 3u);
    EXPECT_EQ(one.wins, 2u);
    EXPECT_EQ(one.fails, 1u);
    EXPECT_FALSE(one.hasMoney) << "nothing says the money before the first level";
    const report::LevelFigures& two = data.levels[1];
    EXPECT_EQ(two.reached, 2u);
    EXPECT_EQ(two.attempts, 3u);
    EXPECT_EQ(two.fails, 2u);
    EXPECT_EQ(two.gaveUp, 1u) << "player a left after a fail";
    ASSERT_TRUE(two.hasMoney);
    EXPECT_EQ(two.moneyQ1, 140);  // a reached level 2 with 140, b with 160
    EXPECT_EQ(two.moneyQ3, 160);
    ASSERT_EQ(data.cards.size(), 1u) << "one card, answered twice";
    EXPECT_EQ(data.cards[0].level, 2);
    EXPECT_EQ(data.cards[0].question, "Can it fly?");
    EXPECT_TRUE(data.cards[0].answerYes);
    EXPECT_EQ(data.cards[0].shown, 2u);
    EXPECT_EQ(data.cards[0].missed, 1u);
}

TEST(ReportTest, AnalyticsRefuseLevelsOutOfRangeAndSkipLinesPastTheBounds) {
    TempFolder folder;
    // A real player who typed 2147483647 into GO TO LEVEL, and numbers that
    // a cast would wrap to a small level.
    for (const char* level : {"2147483647", "4294967297", "0", "-3", "1000001"}) {
        const std::string path = folder.Write(
            "analytics.jsonl", Progression(1, 1) + R"({"kind":"progression","level":)" + level +
                                   R"(,"service":"GameAnalytics","status":1})" + "\n");
        try {
            report::ReadAnalytics({path});
            ADD_FAILURE() << level;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path + ":2: level " + level), std::string::npos)
                << e.what();
        }
    }
    const std::string deep = R"({"kind":"progression","level":1,"service":"GameAnalytics","x":)" +
                             std::string(100, '[') + std::string(100, ']') + "}\n";
    const std::string huge = R"({"kind":"design","level":1,"service":"GameAnalytics","name":")" +
                             std::string((1 << 20) + 10, 'x') + "\"}\n";
    const std::string path = folder.Write(
        "analytics.jsonl", Progression(1, 1) + deep + huge +
                               Coins(1, 0).replace(Coins(1, 0).find("0.0}"), 4, "1e308}") +
                               // A key twice: not the game's line, so no fail either.
                               Progression(1, 3).insert(1, R"("status":2,)") + Progression(1, 2) +
                               // An end without its start (dropped with an older generation).
                               Progression(2, 2));
    const report::ReportData data = report::ReadAnalytics({path});
    EXPECT_EQ(data.foreignLines, 5u);
    EXPECT_EQ(data.tornLines, 0u);
    ASSERT_EQ(data.levels.size(), 1u);
    EXPECT_EQ(data.levels[0].wins, 1u);
    EXPECT_EQ(data.levels[0].fails, 0u);
    EXPECT_FALSE(data.levels[0].hasMoney) << "1e308 coins are not read as money";
}

TEST(ReportTest, WinRateIntervalIsWilsons) {
    const report::Interval none = report::WinRateInterval(0, 0);
    EXPECT_EQ(none.low, 0);
    EXPECT_EQ(none.high, 1);
    const report::Interval half = report::WinRateInterval(50, 100);
    EXPECT_NEAR(half.low, 0.4038, 1e-4);
    EXPECT_NEAR(half.high, 0.5962, 1e-4);
    const report::Interval all = report::WinRateInterval(10, 10);
    EXPECT_NEAR(all.low, 0.7225, 1e-4);
    EXPECT_NEAR(all.high, 1, 1e-12);
}

TEST(ReportTest, ShareDifferenceIsSignificantOnlyWhenItsIntervalLeavesOutZero) {
    const report::Difference same = report::ShareDifference(940, 1000, 940, 1000);
    EXPECT_EQ(same.value, 0);
    EXPECT_FALSE(same.Significant());
    EXPECT_LT(same.interval.low, 0);
    EXPECT_GT(same.interval.high, 0);
    const report::Difference drop = report::ShareDifference(940, 1000, 880, 1000);
    EXPECT_NEAR(drop.value, -0.06, 1e-12);
    EXPECT_TRUE(drop.Significant());
    EXPECT_LT(drop.interval.high, 0);
    EXPECT_FALSE(report::ShareDifference(940, 1000, 930, 1000).Significant());
    EXPECT_FALSE(report::ShareDifference(1, 1, 0, 0).known);
}

}  // namespace
