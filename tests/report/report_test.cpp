#include <gtest/gtest.h>

#include "app/report/html_report.h"
#include "app/report/report_data.h"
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
                     Coins(2, 120) + Progression(2, 3) + Progression(2, 1) + Coins(2, 100) +
                     Progression(2, 3) +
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
}

TEST(ReportTest, LevelsCsvErrorsNameTheFileAndLine) {
    TempFolder folder;
    const std::string header =
        "level,reached,attempts,wins,fails,win_rate,money_mean,money_q1,money_median,money_q3,"
        "gave_up\n";
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"player,accuracy\n", "line 1"},
        {"1,10,12,10,2,0.8,100,100,100,100,0\n2,x,1,1,0,1,1,1,1,1,0\n", "line 3"},
        {"2,10,12,10,2,0.8,100,100,100,100,0\n1,9,9,9,0,1,1,1,1,1,0\n", "out of order"},
        {"1,10,12\n", "11 columns"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write(
            "levels.csv", std::string(c.text).starts_with("player") ? c.text : header + c.text);
        try {
            report::ReadLevelsCsv(path);
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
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

TEST(ReportTest, PageEscapesItsSourceAndCarriesNoScript) {
    report::ReportData data;
    data.source = "<script>alert(1)</script>";
    data.players = 1;
    data.levels = {{1, 1, 1, 1, 0, 0, true, 100, 100, 100},
                   {2, 1, 1, 0, 1, 1, true, 120, 120, 120}};
    const std::string html = report::HtmlReport(data);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    for (const char* id : {"funnel", "winrate", "money", "giveups", "drops"})
        EXPECT_NE(html.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
}

}  // namespace
