// What the simulator and its merge do with their files: no link followed,
// one writer a folder, a full disk stopping the run at once, hostile
// shards refused before the output is touched, any number of shards with
// few descriptors, and provenance that keeps other content and other
// difficulties apart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/platform/data_folder_lock.h"
#include "tests/sim/sim_tool.h"
#include "tests/support/small_disk.h"

namespace {

namespace fs = std::filesystem;
using sim_test::kFiles;
using sim_test::Out;
using sim_test::Paths;
using sim_test::Sim;
using sim_test::Snapshot;
using testing_support::TempFolder;

// The cases below count on these numbers: eight players split in two leave four in each shard, and
// the seed, player count and level limit are found as text in run.json. The space at the end lets
// more options follow directly.
const std::string kSmall =
    "--players 8 --levels-max 3 --accuracy 0.6,0.2 --quit-after-fails 1 "
    "--seed 5 --quiet ";

// The newlines are dropped, and a newline at the end of the text does not give an extra empty
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts a newline after each line, the last included, so splitting and joining a complete file
// gives the same bytes back.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Rewrites one comma-separated field of one line (1 is the header) of a file.
void EditField(const TempFolder& folder, const std::string& file, std::size_t line,
               std::size_t column, const std::function<std::string(const std::string&)>& edit) {
    // Lines count from 1, as in the refusals, but columns from 0. Fields are cut at each comma
    // without regard to quotes, so a quoted comma before the wanted column would shift it.
    std::vector<std::string> lines = Lines(folder.Read(file));
    ASSERT_LT(line - 1, lines.size()) << file;
    std::vector<std::string> fields;
    std::istringstream row(lines[line - 1]);
    for (std::string f; std::getline(row, f, ',');) fields.push_back(f);
    ASSERT_LT(column, fields.size()) << file;
    fields[column] = edit(fields[column]);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + fields[i];
    lines[line - 1] = joined;
    folder.Write(file, Joined(lines));
}

std::function<std::string(const std::string&)> Plus(long delta) {
    // The delta is captured by value because the returned function is called long after this one
    // has ended. Plus(-1) turns the text 4 into 3.
    return [delta](const std::string& v) { return std::to_string(std::stol(v) + delta); };
}

void Replace(const TempFolder& folder, const std::string& file, const std::string& from,
             const std::string& to) {
    std::string text = folder.Read(file);
    // Changes the first occurrence only. Text that is not found fails the test, so a case cannot
    // go on with a file it never altered.
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    folder.Write(file, text.replace(at, from.size(), to));
}

// Each case damages a fresh copy of a good shard in one way and merges it with its healthy
// partner. The output folder already holds a good merge, so a refusal that comes too late shows up
// as a changed or added file.
TEST(SimOutputTest, MergeRefusesHostileShardsAndLeavesTheEarlierOutputAsItWas) {
    TempFolder folder;
    ASSERT_EQ(Sim(folder, kSmall + "--shard 0/2 " + Out(folder, "s0")), 0) << folder.Read("stderr");
    ASSERT_EQ(Sim(folder, kSmall + "--shard 1/2 " + Out(folder, "s1")), 0);
    ASSERT_EQ(Sim(folder, "merge" + Paths(folder, {"s0", "s1"}) + " " + Out(folder, "m")), 0)
        << folder.Read("stderr");
    // Names and bytes of the good merge, which each refused merge must leave exactly as they are.
    const auto before = Snapshot(folder, "m");
    const std::string run = folder.Read("s0/run.json");
    // The digest starts 19 characters after its key and is 64 long. It is kept because one refusal
    // has to name both hashes.
    const std::string ownHash = run.substr(run.find("\"content_sha256\": \"") + 19, 64);

    using Edit = std::function<void(const TempFolder&)>;
    const struct {
        const char* what;
        Edit edit;
        std::vector<std::string> says;  ///< all of these in the refusal
    } cases[] = {
        {"a level row twice",
         [](const TempFolder& f) {
             auto lines = Lines(f.Read("h/levels.csv"));
             lines.insert(lines.begin() + 1, lines[1]);
             f.Write("h/levels.csv", Joined(lines));
         },
         {"levels.csv: line 3: level 1 twice"}},
        {"reached past the players",
         [](const TempFolder& f) {
             // 2^64-1 still fits an unsigned 64-bit number, so parsing alone accepts it, but
             // adding the other shard's count would wrap. The upper bound of 4 is the number of
             // players in this shard.
             EditField(f, "h/levels.csv", 2, 1, [](auto&) { return "18446744073709551615"; });
         },
         {"levels.csv: line 2: \"18446744073709551615\" is not a whole number 0 to 4"}},
        {"wins and fails that are not the attempts",
         [](const TempFolder& f) { EditField(f, "h/levels.csv", 2, 2, Plus(1)); },
         {"do not add up to attempts"}},
        {"more winners than reach the next level",
         [](const TempFolder& f) {
             // Moves one attempt from wins to fails, so the two still add up to attempts and the
             // refusal has to come from a comparison with the players who reached level 2.
             EditField(f, "h/levels.csv", 2, 3, Plus(-1));
             EditField(f, "h/levels.csv", 2, 4, Plus(1));
         },
         {"players reached level 2"}},
        {"a histogram that does not add up",
         [](const TempFolder& f) { EditField(f, "h/money_histograms.csv", 2, 2, Plus(-1)); },
         {"money_histograms.csv: level 1 holds 3 players, levels.csv says 4"}},
        {"players.csv cut short",
         [](const TempFolder& f) {
             // Removes a complete row, so the file still ends in a newline and is well formed; the
             // number of rows, 3 where run.json says 4, gives it away.
             auto lines = Lines(f.Read("h/players.csv"));
             lines.pop_back();
             f.Write("h/players.csv", Joined(lines));
         },
         {"players.csv: 3 players, but run.json says 4"}},
        {"players.csv torn in a row",
         [](const TempFolder& f) {
             // Cuts the newline and the two characters before it. The row count alone might not
             // show this, so the missing newline has to be refused.
             const std::string text = f.Read("h/players.csv");
             f.Write("h/players.csv", text.substr(0, text.size() - 3));
         },
         {"no newline at its end"}},
        {"a player of another shard",
         [](const TempFolder& f) { EditField(f, "h/players.csv", 2, 0, Plus(1)); },
         {"player 1 is in none of the folder's shards"}},
        {"an accuracy that is not a number",
         [](const TempFolder& f) {
             EditField(f, "h/players.csv", 3, 1, [](auto&) { return "nan"; });
         },
         {"players.csv: line 3: \"nan\" is not a decimal number"}},
        {"players.csv a FIFO",
         [](const TempFolder& f) {
             // Opening a FIFO for reading normally blocks until a writer comes, so a merge that
             // opened it like a file would hang the test.
             fs::remove(f.Path("h/players.csv"));
             ::mkfifo(f.Path("h/players.csv").c_str(), 0644);
         },
         {"players.csv: not a regular file"}},
        {"players.csv a link",
         [](const TempFolder& f) {
             // The link leads to the genuine bytes, so the contents give no reason to refuse; the
             // link itself must be the reason.
             fs::rename(f.Path("h/players.csv"), f.Path("players-copy.csv"));
             fs::create_symlink(f.Path("players-copy.csv"), f.Path("h/players.csv"));
         },
         {"players.csv: a symbolic link, not followed"}},
        {"a card missed more often than shown",
         [](const TempFolder& f) { EditField(f, "h/cards.csv", 2, 5, Plus(100)); },
         {"cards.csv: line 2"}},
        {"levels_max 1e308",
         [](const TempFolder& f) {
             // Valid JSON and a finite double, but far outside what an integer can hold, so the
             // range has to be checked before any conversion.
             Replace(f, "h/run.json", "\"levels_max\": 3", "\"levels_max\": 1e308");
         },
         {"levels_max: expected a whole number 1 to 100000, found 1e+308"}},
        {"players -1",
         [](const TempFolder& f) { Replace(f, "h/run.json", "\"players\": 8", "\"players\": -1"); },
         {"players: expected a whole number 1 to 1000000000, found -1"}},
        {"a key twice",
         [](const TempFolder& f) {
             // JSON readers differ in which of two equal keys they keep, so the meaning of such a
             // file would depend on the reader.
             Replace(f, "h/run.json", "\"players\": 8", "\"players\": 8, \"players\": 4");
         },
         {"run.json: key \"players\" appears twice in one object"}},
        {"a member left out",
         [](const TempFolder& f) { Replace(f, "h/run.json", "\"seed\": 5,", ""); },
         {"run.json: seed: missing"}},
        {"run.json not JSON",
         [](const TempFolder& f) { Replace(f, "h/run.json", "{", "{\"x\":"); },
         {"run.json: parse error at line 2, column 18: Missing a comma or '}'"}},
        {"a shard of 2^64-1 holding four players",
         [](const TempFolder& f) {
             // With that count only player 0 of the eight falls into shard 0, while players_done
             // still says 4.
             Replace(f, "h/run.json", "\"0/2\"", "\"0/18446744073709551615\"");
         },
         {"players_done 4 but its shards hold 1 players"}},
        {"a stopped run",
         [](const TempFolder& f) {
             // Only the flag changes; all rows are present, and the 4 in the message comes from
             // the count left in the file.
             Replace(f, "h/run.json", "\"complete\": true", "\"complete\": false");
         },
         {"stopped after 4 players"}},
        {"other content",
         [ownHash](const TempFolder& f) {
             // The new value has the right length and valid digits, so it passes as a hash and
             // differs only when the two shards are compared.
             Replace(f, "h/run.json", ownHash, std::string(64, 'a'));
         },
         {"played other content than", std::string(64, 'a'), ownHash}},
        {"another program",
         [](const TempFolder& f) {
             Replace(f, "h/run.json", "\"program\": \"quizduel-sim ", "\"program\": \"other ");
         },
         {"another program than"}},
    };
    for (const auto& c : cases) {
        // The folder is rebuilt from the good shard for each case, so edits never add up. The
        // copied players file lies outside that folder and has to be removed separately before the
        // link case can be set up again.
        fs::remove_all(folder.Path("h"));
        fs::remove(folder.Path("players-copy.csv"));
        fs::copy(folder.Path("s0"), folder.Path("h"));
        c.edit(folder);
        // The hostile shard first and last: every check holds in either place.
        for (const auto& inputs : {Paths(folder, {"h", "s1"}), Paths(folder, {"s1", "h"})}) {
            EXPECT_EQ(Sim(folder, "merge" + inputs + " " + Out(folder, "m")), 1) << c.what;
            for (const std::string& says : c.says)
                EXPECT_NE(folder.Read("stderr").find(says), std::string::npos)
                    << c.what << ": " << folder.Read("stderr");
            // The whole folder is compared, so a leftover temporary fails the check as surely as a
            // changed byte.
            EXPECT_EQ(Snapshot(folder, "m"), before) << c.what;
        }
    }
}

// Each output name starts as a link to a file of the user's. Writing through a link would change
// that file, so the run has to put a new file in the link's place.
TEST(SimOutputTest, NoLinkIsFollowedAndNoTemporaryStays) {
    TempFolder folder;
    fs::create_directory(folder.Path("out"));
    for (const char* file : kFiles) {
        folder.Write(std::string("victim-") + file, "mine");
        fs::create_symlink(folder.Path(std::string("victim-") + file),
                           folder.Path(std::string("out/") + file));
    }
    // A killed run's temporary goes; the user's own files stay.
    folder.Write("out/players.csv.tmp-99999-0", "torn");
    // This name has no output file's name followed by .tmp- in it, so the clean-up of old
    // temporaries must pass it by.
    folder.Write("out/notes.tmp", "mine");
    ASSERT_EQ(Sim(folder, kSmall + Out(folder, "out")), 0) << folder.Read("stderr");
    EXPECT_EQ(folder.Read("out/notes.tmp"), "mine");
    // Removed before the count below, which is then about the simulator's own files alone.
    fs::remove(folder.Path("out/notes.tmp"));
    for (const char* file : kFiles) {
        EXPECT_EQ(folder.Read(std::string("victim-") + file), "mine") << file;
        // An unchanged target is not enough: a link left in place would mean that the result was
        // never written under its own name.
        EXPECT_FALSE(fs::is_symlink(folder.Path(std::string("out/") + file))) << file;
    }
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Snapshot(folder, "out")) names.push_back(name);
    EXPECT_EQ(names.size(), std::size(kFiles) + 1) << "the files and the lock, no temporary";
}

TEST(SimOutputTest, AFolderInUseIsRefusedWithExitThree) {
    TempFolder folder;
    // A complete shard made beforehand, so that the merge below has good input and the lock is its
    // only reason to stop.
    ASSERT_EQ(Sim(folder, kSmall + "--shard 0/2 " + Out(folder, "s0")), 0);
    fs::create_directory(folder.Path("busy"));
    // The test process holds the lock itself, from here to the end of the test, so both commands
    // meet a folder that is really in use.
    const engine::DataFolderLock held(folder.Path("busy"));
    ASSERT_EQ(held.state(), engine::DataFolderLock::State::Held);
    // A run and a merge both write an output folder, so both have to respect the lock.
    for (const std::string& arguments :
         {kSmall + Out(folder, "busy"),
          "merge" + Paths(folder, {"s0"}) + " " + Out(folder, "busy")}) {
        // Exit code 3 sets a busy folder apart from the refusals that end with 1.
        EXPECT_EQ(Sim(folder, arguments), 3) << arguments;
        EXPECT_NE(folder.Read("stderr").find(folder.Path("busy") + ": the output folder is in use"),
                  std::string::npos)
            << folder.Read("stderr");
    }
    // Neither command may leave a file behind, not even a temporary, in a folder another process
    // is using.
    EXPECT_EQ(Snapshot(folder, "busy").size(), 1u) << "only the lock";
}

TEST(SimOutputTest, AFullDiskStopsTheRunAtOnceWithItsError) {
    testing_support::SmallDisk disk;
    // Where the small disk cannot be set up the test is skipped with the reason, not failed.
    if (!disk.available()) GTEST_SKIP() << disk.reason();
    TempFolder folder;
    // Filled before the run starts, so its output meets a full disk from the first write. The
    // messages go to the temporary folder, which lies elsewhere.
    disk.Fill();
    // A million players would take hours: only stopping at the first
    // failed write ends this in time.
    EXPECT_EQ(Sim(folder, "--players 1000000 --levels-max 30 --quiet --out '" + disk.path() + "'"),
              1);
    EXPECT_NE(folder.Read("stderr").find(std::strerror(ENOSPC)), std::string::npos)
        << folder.Read("stderr");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".lock", "filler"})) << "no temporary left";
}

// The descriptor limit of 256 is far below the 10000 inputs, so a merge that kept one file open
// for each shard would fail.
TEST(SimOutputTest, TenThousandShardsMergeUnderAFewDescriptors) {
    TempFolder folder;
    constexpr int kShards = 10000;
    constexpr int kPlayers = 6;
    const std::string population = "--players 6 --levels-max 2 --seed 9 --quiet ";
    ASSERT_EQ(Sim(folder, population + Out(folder, "whole")), 0);
    std::string inputs;
    for (int i = 0; i < kShards; ++i) {
        const std::string name = "shards/" + std::to_string(i);
        // Shards 0 to 5 hold one player each and 6 is the first empty one. These seven are really
        // run; the other 9993 are copied, which spares as many program starts.
        if (i < kPlayers || i == kPlayers) {
            ASSERT_EQ(Sim(folder, population + "--shard " + std::to_string(i) + "/10000 " +
                                      Out(folder, name)),
                      0)
                << folder.Read("stderr");
        } else {
            // Every shard past the players is empty: a copy of the first one
            // with its own shard number.
            fs::create_directories(folder.Path(name));
            for (const char* file : kFiles)
                fs::copy_file(folder.Path("shards/6/" + std::string(file)),
                              folder.Path(name + "/" + file));
            // The shard number in run.json is the one thing that differs between empty shards.
            // Left as 6/10000, the copies would overlap and the merge would refuse them.
            Replace(folder, name + "/run.json", "\"6/10000\"",
                    "\"" + std::to_string(i) + "/10000\"");
        }
        inputs += " " + folder.Path(name);  // no spaces in a temporary folder's paths
    }
    // Ten thousand paths make a very long list, so it goes through a file that the shell expands
    // inside the command.
    const std::string list = folder.Write("inputs", inputs);
    EXPECT_EQ(
        Sim(folder, "merge $(cat '" + list + "') " + Out(folder, "merged"), "ulimit -n 256; "), 0)
        << folder.Read("stderr");
    // run.json is among these files, so the ten thousand shards must also be recorded as one whole
    // population again.
    for (const char* file : kFiles)
        EXPECT_EQ(folder.Read("merged/" + std::string(file)),
                  folder.Read("whole/" + std::string(file)))
            << file;
}

// The hash must follow what the content says and not where it lies: a copy in another folder
// merges with the shipped content, and one changed character keeps the shards apart.
TEST(SimOutputTest, TheContentHashCoversTheContentFolderPlayed) {
    TempFolder folder;
    const fs::path shipped = content::DefaultContentFolder();
    fs::copy(shipped, folder.Path("content"), fs::copy_options::recursive);
    // This half plays the default content folder; the shards it is merged with name theirs through
    // --content.
    ASSERT_EQ(Sim(folder, kSmall + "--shard 0/2 " + Out(folder, "a0")), 0);
    ASSERT_EQ(Sim(folder, kSmall + "--shard 1/2 --content '" + folder.Path("content") + "' " +
                              Out(folder, "same")),
              0)
        << folder.Read("stderr");
    EXPECT_EQ(Sim(folder, "merge" + Paths(folder, {"a0", "same"}) + " " + Out(folder, "m")), 0)
        << "a copy of the content is the same content: " << folder.Read("stderr");

    // Doubles the first question mark in the file. The content still loads, as the run below has
    // to succeed, so the change can only be noticed through the hash.
    Replace(folder, "content/questions.json", "?", "??");
    ASSERT_EQ(Sim(folder, kSmall + "--shard 1/2 --content '" + folder.Path("content") + "' " +
                              Out(folder, "edited")),
              0)
        << folder.Read("stderr");
    // Seed, players and options match those of the first half, which leaves the content as the
    // reason to refuse.
    EXPECT_EQ(Sim(folder, "merge" + Paths(folder, {"a0", "edited"}) + " " + Out(folder, "m2")), 1);
    EXPECT_NE(folder.Read("stderr").find("played other content"), std::string::npos)
        << folder.Read("stderr");
    EXPECT_NE(folder.Read("a0/run.json").find("content_sha256"), std::string::npos);
}

TEST(SimOutputTest, CardsFromMakesAHardCardHardAndKeepsSuchRunsApart) {
    TempFolder folder;
    // One level keeps the run short, while 120 players show each card often enough for its miss
    // rate to mean something.
    const std::string population =
        "--players 120 --levels-max 1 --quit-after-fails 0 --seed 2 --quiet ";
    ASSERT_EQ(Sim(folder, population + Out(folder, "plain")), 0) << folder.Read("stderr");
    // The first card of the plain run, missed nearly always by real players.
    std::vector<std::string> cards = Lines(folder.Read("plain/cards.csv"));
    // The header and three cards at least: rows 1 and 2 are read below, and an index past the end
    // would be undefined.
    ASSERT_GE(cards.size(), 4u);
    std::string card = cards[1];
    // Takes off miss_rate, missed and shown, from the right because the question may contain
    // commas. Level, question, picture and answer remain and still identify the card.
    for (int counts = 0; counts < 3; ++counts) card.erase(card.rfind(','));
    // 990 misses in 1000 showings are the rate 0.990000, so the three new fields agree with one
    // another.
    cards[1] = card + ",1000,990,0.990000";
    folder.Write("hard.csv", Joined(cards));
    ASSERT_EQ(Sim(folder, population + "--cards-from '" + folder.Path("hard.csv") + "' " +
                              Out(folder, "hard")),
              0)
        << folder.Read("stderr");
    // Row 0 is the header. The same row number is read in both runs, which relies on both files
    // listing the same cards in the same order.
    const auto missRate = [&](const std::string& run, std::size_t row) {
        const std::string line = Lines(folder.Read(run + "/cards.csv"))[row];
        return std::stod(line.substr(line.rfind(',') + 1));
    };
    // The plain rate is checked first: were the card hard already, the next line would prove
    // nothing.
    EXPECT_LT(missRate("plain", 1), 0.5);
    EXPECT_GT(missRate("hard", 1), 0.8) << "the hard card is missed by most";
    EXPECT_LT(missRate("hard", 2), 0.5) << "the others play as before";

    // The two halves have the same seed and options and no player in common; they differ only in
    // --cards-from.
    ASSERT_EQ(Sim(folder, population + "--shard 0/2 " + Out(folder, "p0")), 0);
    ASSERT_EQ(Sim(folder, population + "--shard 1/2 --cards-from '" + folder.Path("hard.csv") +
                              "' " + Out(folder, "h1")),
              0);
    // Results played at different difficulties do not describe one population, so the merge must
    // refuse them although the shards fit together.
    EXPECT_EQ(Sim(folder, "merge" + Paths(folder, {"p0", "h1"}) + " " + Out(folder, "m")), 1);
    EXPECT_NE(folder.Read("stderr").find("a different population"), std::string::npos);
}

}  // namespace
