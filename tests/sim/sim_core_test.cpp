#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "app/sim/csv_rows.h"
#include "app/sim/player_stream.h"
#include "app/sim/run_info.h"
#include "app/sim/sha256.h"
#include "app/sim/tally.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(SimCoreTest, ShardsOverlapExactlyWhenTheyShareAPlayer) {
    const struct {
        sim::Shard a, b;
        bool overlap;
    } cases[] = {
        {{0, 2}, {1, 2}, false}, {{0, 2}, {1, 4}, false}, {{1, 2}, {3, 4}, true},
        {{2, 6}, {1, 4}, false}, {{2, 6}, {0, 4}, true},  {{0, 1}, {5, 7}, true},
    };
    for (const auto& c : cases) {
        bool shared = false;
        for (std::uint64_t i = 0; i < 100; ++i)
            shared |= i % c.a.count == c.a.index && i % c.b.count == c.b.index;
        EXPECT_EQ(shared, c.overlap);  // the table itself is right
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.a.ToString() << " " << c.b.ToString();
    }
    EXPECT_EQ(sim::UniteShards({{2, 3}, {0, 3}, {1, 3}}), std::vector<sim::Shard>{sim::Shard{}});
    EXPECT_EQ(sim::UniteShards({{2, 4}, {0, 4}}), (std::vector<sim::Shard>{{0, 4}, {2, 4}}));
    EXPECT_EQ(sim::PlayersInShard(10, {3, 4}), 2u);  // 3 and 7
    EXPECT_EQ(sim::PlayersInShard(3, {3, 4}), 0u);
}

TEST(SimCoreTest, PlayersDependOnSeedAndIndexAlone) {
    const sim::PlayerDraw a = sim::DrawPlayer(7, 12345, 0.6, 0.2);
    const sim::PlayerDraw b = sim::DrawPlayer(7, 12345, 0.6, 0.2);
    EXPECT_EQ(a.accuracy, b.accuracy);
    EXPECT_EQ(a.gameSeed, b.gameSeed);
    // Neighbours and other seeds are other players; a wide spread is clipped.
    std::set<std::uint32_t> seeds;
    double sum = 0;
    for (std::uint64_t i = 0; i < 2000; ++i) {
        const sim::PlayerDraw d = sim::DrawPlayer(7, i, 0.6, 0.2);
        seeds.insert(d.gameSeed);
        sum += d.accuracy;
        const sim::PlayerDraw wide = sim::DrawPlayer(7, i, 0.9, 1.0);
        EXPECT_GE(wide.accuracy, 0.0f);
        EXPECT_LE(wide.accuracy, 1.0f);
    }
    EXPECT_GT(seeds.size(), 1990u);
    EXPECT_NEAR(sum / 2000, 0.6, 0.02);
    EXPECT_NE(sim::DrawPlayer(8, 12345, 0.6, 0.2).gameSeed, a.gameSeed);
    EXPECT_EQ(sim::DrawPlayer(7, 5, 0.6, 0.0).accuracy, 0.6f);
}

TEST(SimCoreTest, QuartilesComeFromTheHistogramByNearestRank) {
    const std::map<std::int64_t, std::uint64_t> money{{100, 1}, {200, 2}, {300, 1}};
    EXPECT_EQ(sim::MoneyQuantile(money, 0.25), 100);
    EXPECT_EQ(sim::MoneyQuantile(money, 0.5), 200);
    EXPECT_EQ(sim::MoneyQuantile(money, 0.75), 200);
    EXPECT_EQ(sim::MoneyQuantile(money, 1.0), 300);
    EXPECT_EQ(sim::MoneyQuantile({}, 0.5), 0);

    // Two halves added give what the whole gives; time, coins and the
    // broke share come from exact totals and the histograms.
    sim::PlayerResult p1, p2;
    p1.levels = {{1, 2, 1, 1, 100, 0, 50000, 60, 20, 3000},
                 {2, 1, 0, 1, 0, 1, 30000, 0, 40, 55000}};
    p2.levels = {{1, 1, 1, 0, 100, 0, 20000, 40, 0, 4000}};
    sim::Tally whole, half1, half2;
    whole.Add(p1);
    whole.Add(p2);
    half1.Add(p1);
    half2.Add(p2);
    for (int level : {1, 2}) {
        auto& l = half1.At(level);
        const auto& r = half2.At(level);
        l.reached += r.reached, l.attempts += r.attempts, l.wins += r.wins, l.fails += r.fails,
            l.gaveUp += r.gaveUp, l.attemptMs += r.attemptMs, l.coinsWon += r.coinsWon,
            l.coinsLost += r.coinsLost;
        for (const auto& [m, n] : r.money) l.money[m] += n;
        for (const auto& [t, n] : r.reachSeconds) l.reachSeconds[t] += n;
    }
    EXPECT_EQ(half1.LevelsCsv(), whole.LevelsCsv());
    EXPECT_EQ(whole.LevelsCsv().substr(whole.LevelsCsv().find('\n') + 1),
              "1,2,3,2,1,0.6667,100.00,100,100,100,0,23.333,0.05,33.3333,6.6667,0.000000\n"
              "2,1,1,0,1,0.0000,0.00,0,0,0,1,30.000,0.95,0.0000,40.0000,1.000000\n");
}

TEST(SimCoreTest, Sha256MatchesTheStandardsVectors) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        sim::Sha256 whole;
        whole.Add(c.text);
        EXPECT_EQ(whole.HexDigest(), c.digest) << c.text.size() << " bytes";
        // Pieces of any size give the same digest.
        sim::Sha256 pieces;
        for (std::size_t at = 0; at < c.text.size(); at += 7) pieces.Add(c.text.substr(at, 7));
        EXPECT_EQ(pieces.HexDigest(), c.digest);
    }
}

TEST(SimCoreTest, CardTextSurvivesTheCsvAndBadFieldsAreRefusedByName) {
    sim::PlayerResult p;
    p.cards[{4, "Is it \"big\", or small?", "🐘", true}] = {3, 1};
    p.cards[{4, "Plain", "a,b", false}] = {2, 2};
    sim::Tally tally;
    tally.Add(p);
    const std::string text = tally.CardsCsv();
    EXPECT_NE(text.find("4,\"Is it \"\"big\"\", or small?\",🐘,yes,3,1,0.333333\n"),
              std::string::npos)
        << text;
    sim::CsvTable table("cards.csv", text, sim::Tally::kCardsHeader);
    const auto first = table.Next();
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[1], "Is it \"big\", or small?");
    const auto second = table.Next();
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[2], "a,b");
    EXPECT_FALSE(table.Next());

    const struct {
        const char* text;
        std::uint64_t lowest, highest;
    } refused[] = {
        {"-1", 0, 10},    {"11", 0, 10}, {"18446744073709551616", 0, UINT64_MAX},
        {"1e3", 0, 5000}, {" 1", 0, 10}, {"", 0, 10},
        {"0x1", 0, 10},
    };
    for (const auto& r : refused)
        EXPECT_THROW(sim::WholeField(r.text, r.lowest, r.highest, "f: line 2"), sim::CsvFailure)
            << r.text;
    EXPECT_EQ(sim::WholeField("18446744073709551615", 0, UINT64_MAX, "f"), UINT64_MAX);
    for (const char* bad : {"nan", "inf", "-0.5", "1e2", ".5", "1."})
        EXPECT_THROW(sim::DecimalField(bad, "f"), sim::CsvFailure) << bad;
    EXPECT_EQ(sim::DecimalField("12.250", "f"), 12.25);
}

TEST(SimCoreTest, AFileThatCannotBeOpenedIsNamedWithItsRealError) {
    const testing_support::TempFolder folder;
    const std::string path = folder.Write("players.csv", sim::kPlayersHeader);
    // In a child with no descriptor left: the error is the descriptor
    // limit's, never "missing".
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int lowestFree = dup(0);
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
        const rlim_t was = limit.rlim_cur;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        close(lowestFree);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(2);
        sim::PlayerRows rows(path, 4096);
        try {
            rows.ExpectHeader(sim::kPlayersHeader);
        } catch (const sim::CsvFailure& e) {
            // Descriptors back before anything else: the sanitizers' checks
            // of the call below open files of their own.
            limit.rlim_cur = was;
            setrlimit(RLIMIT_NOFILE, &limit);
            const std::string what = e.what();
            _exit(what == path + ": cannot open: " + std::strerror(EMFILE) ? 0 : 1);
        }
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another message, 3: it opened";
    sim::PlayerRows rows(path, 4096);
    EXPECT_NO_THROW(rows.ExpectHeader(sim::kPlayersHeader));
    EXPECT_FALSE(rows.Next());
}

}  // namespace
