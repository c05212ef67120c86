/*
 * Checks the HTML report page, its charts and the CSV export on made-up runs. SimulatedRun gives
 * regular figures, a test then bends a level or two, and the output is searched as text. Matches
 * and TicksOf cut out the wanted pieces, so the tests depend on the page's exact tags, section ids
 * and class names.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/report/html_chart.h"
#include "app/report/html_report.h"

namespace {

// A simulated run of `levels` levels where `players` start and each level
// keeps `keep` of those who reached it; win rate 94 %.
report::ReportData SimulatedRun(const std::string& source, int levels, std::uint64_t players,
                                double keep) {
    report::ReportData run;
    run.source = source;
    run.players = players;
    // Kept as a fraction so that rounding does not pile up from level to level; only the stored
    // count is cut to a whole number.
    double reached = static_cast<double>(players);
    for (int level = 1; level <= levels; ++level) {
        report::LevelFigures l;
        l.level = level;
        l.reached = static_cast<std::uint64_t>(reached);
        // Integer division rounds down. With 1980 players this gives 1861 wins and 118 fails, so
        // 1979 attempts, one fewer than the players who reached the level. Fails are taken from
        // the attempts so that the two always add up.
        l.wins = l.reached * 94 / 100;
        l.attempts = l.wins + l.reached * 6 / 100;
        l.fails = l.attempts - l.wins;
        l.hasMoney = true;
        l.moneyQ1 = 100 + level, l.moneyMedian = 110 + level, l.moneyQ3 = 120 + level;
        l.minutesToReachMedian = 0.7 * (level - 1);
        l.coinsWonMean = 12, l.coinsLostMean = 3;
        l.brokeShare = 0.01;
        run.levels.push_back(l);
        reached *= keep;
    }
    return run;
}

// Returns the first capture group of each match, so the pattern must contain one.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    // Needs a name of its own: the iterator keeps a pointer to the regex, which must outlive the
    // loop.
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1]);
    return found;
}

// The tick labels of one chart section.
std::vector<std::string> TicksOf(const std::string& html, const std::string& id) {
    // Cuts from the opening tag to the next closing one, so ticks of other charts are not mixed
    // in. An unknown id gives an empty list.
    const std::size_t start = html.find("<section id=\"" + id + "\"");
    if (start == std::string::npos) return {};
    const std::string section = html.substr(start, html.find("</section>", start) - start);
    return Matches(section, "<text class=\"tick\"[^>]*>([^<]*)</text>");
}

TEST(PageTest, ARunsPageShowsWhereItComesFromAndEveryLevel) {
    // The source name is itself markup: it must appear escaped, and the page as a whole must hold
    // no script tag.
    report::ReportData run = SimulatedRun("<script>alert(1)</script>", 30, 2000, 0.99);
    // Filled by position, so the order of the fields matters. The command line expected below
    // repeats these values, and the final false is what makes the page say "no" with 1,500 of
    // 2,000 players.
    run.run = report::RunHeader{
        2000, 1500, 7, 30, 3, 0.75, 0.1, std::string(64, 'a'), "quizduel-sim 1.4", {"0/1"}, false};
    run.interrupted = "This run was interrupted.";
    run.cards = {{3, "Can it fly?", "emoji:🚀", true, 10, 1}};
    const std::string html = report::HtmlReport(run);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    for (const char* shown :
         {"--players 2000 --levels-max 30 --accuracy 0.75,0.1 --quit-after-fails 3 --seed 7",
          "sha256 aaaaaaaa", "quizduel-sim 1.4", "no: 1,500 of 2,000 players", "class=\"banner\"",
          "Can it fly?"})
        EXPECT_NE(html.find(shown), std::string::npos) << shown;
    for (const char* id : {"funnel", "winrate", "quit", "minutes", "coins", "money", "levels"})
        EXPECT_NE(html.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
    const std::size_t table = html.find("<section id=\"levels\"");
    // Rows are counted inside the levels section alone, since other tables may use the same cells.
    EXPECT_EQ(
        Matches(html.substr(table, html.find("</section>", table) - table), "<tr><td>([0-9]+)</td>")
            .size(),
        30u)
        << "a row for every level";
    const std::vector<std::string> ticks = TicksOf(html, "winrate");
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), "1"), ticks.end());
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), "30"), ticks.end()) << "the last level";
}

TEST(PageTest, AxesShowAOnePercentLossAndKeepTheirTicksFewAndWhole) {
    // Reach shares 100 % and 99 %: a loss of 1 % must be tens of pixels.
    const report::Chart funnel(1, 2, 0.99, 1.0, report::Axis::Share);
    // Y grows downwards on the page, so the smaller share has the larger Y and the difference is
    // positive.
    EXPECT_GT(funnel.Y(0.99) - funnel.Y(1.0), 40);
    // Eight real players: coins 0 to 3 read 0 1 2 3, never 0 0 0 1 1 1.
    const report::Chart coins(1, 5, 0, 3, report::Axis::Whole);
    const std::vector<std::string> ticks =
        Matches(coins.Frame("Level", "Coins"), "dominant-baseline=\"middle\">([^<]*)</text>");
    EXPECT_EQ(ticks, (std::vector<std::string>{"0", "1", "2", "3"}));
    // The largest level span any file may hold: a handful of level labels,
    // the first and the last among them.
    const report::Chart wide(1, report::kMaxLevel, 0, 1, report::Axis::Share);
    const std::vector<std::string> levels =
        Matches(wide.Frame("Level", "Share"), "text-anchor=\"middle\">([0-9]+)</text>");
    // Few labels even for a span of a million levels, yet both ends must be labelled.
    EXPECT_LE(levels.size(), 8u);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels.front(), "1");
    EXPECT_EQ(levels.back(), "1000000");
}

TEST(PageTest, TheTargetWinRateListsOnlyLevelsWhoseIntervalLiesOutside) {
    // With 1000 players and no losses, a level has 940 wins in 1000 attempts, or 0.94, which lies
    // inside the target of 0.9 to 0.96. The levels changed below drop to 0.5 and rise to 1.
    report::ReportData run = SimulatedRun("run", 5, 1000, 1.0);
    run.levels[1].wins = run.levels[1].attempts / 2;  // far below
    run.levels[3].wins = run.levels[3].attempts;      // above
    report::ReportOptions options;
    options.targetWinRate = report::Interval{0.9, 0.96};
    const std::string html = report::HtmlReport(run, options);
    const std::size_t target = html.find("<section id=\"target\"");
    ASSERT_NE(target, std::string::npos);
    const std::string list = html.substr(target, html.find("</section>", target) - target);
    // Indices 1 and 3 are levels 2 and 4, as levels count from 1.
    EXPECT_EQ(Matches(list, "<li>Level ([0-9]+):"), (std::vector<std::string>{"2", "4"}));
    EXPECT_NE(html.find("class=\"target\""), std::string::npos) << "the band is shaded";
}

TEST(PageTest, ACompareFlagsOnlyTheLevelThatChanged) {
    // The level-10 experiment: the same seed, level 10's deck cut short.
    const report::ReportData before = SimulatedRun("before", 20, 20000, 0.995);
    report::ReportData after = SimulatedRun("after", 20, 20000, 0.995);
    // Index 9 is level 10, whose win rate falls from about 94 % to 88 %. The fails are recomputed
    // so that wins and fails still add up to the attempts.
    after.levels[9].wins = after.levels[9].attempts * 88 / 100;
    after.levels[9].fails = after.levels[9].attempts - after.levels[9].wins;
    after.run = report::RunHeader{20000,
                                  20000,
                                  1,
                                  20,
                                  3,
                                  0.75,
                                  0.1,
                                  "abcdef012345" + std::string(52, '9'),
                                  "quizduel-sim 1.4",
                                  {"0/1"},
                                  true};
    const std::string html = report::HtmlReport({before, after});
    EXPECT_NE(html.find("Balance comparison of 2 runs"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"text\">abcdef012345</td>"), std::string::npos)
        << "each run's content in the table of runs";
    // The flagged rows must be exactly level 10: a row more would mean that equal figures were
    // reported as a change.
    EXPECT_EQ(Matches(html, "<tr class=\"flag\"><td>([0-9]+)</td>"),
              (std::vector<std::string>{"10"}));
    for (const char* legend : {"before, won per attempt", "after, won per attempt",
                               "after, reached the level", "after, lost"})
        EXPECT_NE(html.find(legend), std::string::npos) << legend;
}

// Seven rows: the header, then three levels for each of the two runs. The comma in the first run's
// name forces quotes around it.
TEST(PageTest, TheCsvHoldsTheDrawnFiguresAndTheDifferences) {
    const report::ReportData a = SimulatedRun("a, the first", 3, 100, 0.9);
    report::ReportData b = SimulatedRun("b", 3, 100, 0.9);
    b.levels[2].wins = 0;
    const std::string csv = report::FiguresCsv({a, b});
    // Each row must end in a newline to be matched, the last one too.
    const std::vector<std::string> rows = Matches(csv, "([^\n]*)\n");
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[0].starts_with("run,level,reached,attempts,wins,gave_up,reach_share,"));
    EXPECT_TRUE(rows[1].starts_with("\"a, the first\",1,100,"));
    EXPECT_TRUE(rows[1].ends_with(",,,,,,,")) << "the first run has no differences";
    EXPECT_TRUE(rows[4].ends_with(",no")) << rows[4];
    EXPECT_TRUE(rows[6].ends_with(",yes")) << rows[6];
    // Level 3 has 76 wins in 80 attempts in the first run and none in the second, a difference of
    // -0.95, which this prefix finds.
    EXPECT_NE(rows[6].find(",-0.9"), std::string::npos) << rows[6];
}

// Lucky was missed in 1 of 2 showings, a higher rate than hard's 400 of 1000, but two showings
// prove little, so hard comes first. The unseen card has no showings to divide by and must not
// push its way to the top.
TEST(PageTest, MostMissedCardsRankByTheirIntervalNotTheirLuck) {
    std::vector<report::CardFigures> cards = {{1, "lucky", "a", true, 2, 1},
                                              {1, "hard", "b", false, 1000, 400},
                                              {2, "unseen", "c", true, 0, 0}};
    // Thirty rarely missed cards bring the total to 33, so the limit of 20 has something to cut.
    for (int i = 0; i < 30; ++i) cards.push_back({3, "easy", std::to_string(i), true, 100, 1});
    const std::vector<report::CardFigures> top = report::MostMissedCards(cards, 20);
    ASSERT_EQ(top.size(), 20u);
    EXPECT_EQ(top[0].question, "hard");
    EXPECT_EQ(top[1].question, "lucky");
}

}  // namespace
