#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/quiz/card_answers.h"
#include "game/services/analytics_log.h"
#include "game/services/event_manager.h"
#include "game/services/local_analytics.h"
#include "game/services/recording_analytics.h"
#include "tests/support/fixture_world.h"

namespace {

using Type = EventManager::ProgressionTypes;
namespace json = engine::json;

/// The file's lines as written, each without its "time" member.
std::vector<std::string> LinesWithoutTime(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find("\"time\":");
        EXPECT_NE(at, std::string::npos) << line;
        if (at == std::string::npos) continue;
        std::size_t end = at + 7;
        while (end < line.size() &&
               (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.'))
            ++end;
        if (at > 0 && line[at - 1] == ',') --at;
        lines.push_back(line.erase(at, end - at));
    }
    return lines;
}

/// The text of `key` in an event read back.
std::string_view TextOf(const json::Value& event, std::string_view key) {
    const json::Value* value = json::Find(event, key);
    return value ? json::Text(*value) : "(none)";
}

/// The integer `key` of an event read back.
std::int64_t IntOf(const json::Value& event, std::string_view key) {
    const json::Value* value = json::Find(event, key);
    return value && value->IsInt64() ? value->GetInt64() : -1;
}

struct Sent {
    bool gameAnalytics, byteBrew;
    std::vector<std::string> lines;
};

TEST(EventManagerAnalyticsTest, EachFlagForwardsToItsServiceFirstServiceFirst) {
    const Sent cases[] = {
        {true,
         true,
         {"GameAnalytics progression 1 Level 12", "ByteBrew progression 0 Level|Level 12",
          "GameAnalytics progression 0 Level 12", "ByteBrew progression -1 Level|Level 12",
          "GameAnalytics progression 3 Level -1", "ByteBrew progression 2 Level|Level -1",
          "GameAnalytics design Coins - Level 3 250", "ByteBrew custom Coins - Level 3 250"}},
        {true,
         false,
         {"GameAnalytics progression 1 Level 12", "GameAnalytics progression 0 Level 12",
          "GameAnalytics progression 3 Level -1", "GameAnalytics design Coins - Level 3 250"}},
        {false,
         true,
         {"ByteBrew progression 0 Level|Level 12", "ByteBrew progression -1 Level|Level 12",
          "ByteBrew progression 2 Level|Level -1", "ByteBrew custom Coins - Level 3 250"}},
        {false, false, {}},
    };
    for (const Sent& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameAnalytics) + std::to_string(c.byteBrew));
        AnalyticsJournal journal;
        testing_support::FixtureWorld w;
        auto* manager = w.world.CreateObject("events").AddComponent<EventManager>();
        manager->UseGameAnalytics = c.gameAnalytics;
        manager->UseByteBrew = c.byteBrew;
        manager->GameAnalytics = std::make_shared<RecordingGameAnalytics>(journal);
        manager->ByteBrew = std::make_shared<RecordingByteBrew>(journal);

        manager->SendProgressionEvent(Type::START, 12);
        manager->SendProgressionEvent(Type::UNDIFINED, 12);
        manager->SendProgressionEvent(Type::FAIL, -1);
        manager->SendCustomEvent("Coins", 3, 250);
        EXPECT_EQ(journal.lines, c.lines);
        EXPECT_TRUE(w.log.lines().empty());
    }
}

TEST(EventManagerAnalyticsTest, FlushesAtALevelsEndAtPauseAndAtQuit) {
    AnalyticsJournal journal;
    testing_support::FixtureWorld w;
    auto* manager = w.world.CreateObject("events").AddComponent<EventManager>();
    manager->GameAnalytics = std::make_shared<RecordingGameAnalytics>(journal);
    manager->SendProgressionEvent(Type::START, 1);
    EXPECT_EQ(journal.flushes, 0);
    manager->SendProgressionEvent(Type::COMPLETE, 1);
    EXPECT_EQ(journal.flushes, 1);
    manager->SendProgressionEvent(Type::FAIL, 2);
    EXPECT_EQ(journal.flushes, 2);
    w.world.SendApplicationPause(false);
    EXPECT_EQ(journal.flushes, 2);
    w.world.SendApplicationPause(true);
    EXPECT_EQ(journal.flushes, 3);
    w.world.SendApplicationQuit();
    EXPECT_EQ(journal.flushes, 4);
}

TEST(AnalyticsLogTest, LocalBackendsAppendWholeLinesOnlyWhenFlushed) {
    testing_support::FixtureWorld w;
    const std::string path = (w.dataFolder() / AnalyticsLog::kFileName).string();
    auto log = std::make_shared<AnalyticsLog>();
    LocalGameAnalytics first(log);
    LocalByteBrew second(log);
    first.NewProgressionEvent(1, "Level 4", 4);
    second.NewProgressionEvent(0, "Level", "Level 4", 4);
    second.NewCustomEvent("Coins - Level 4", 140, 4);
    EXPECT_TRUE(ReadAnalyticsLog(path).Empty());  // buffered, nothing on disk yet

    first.Flush();
    first.NewDesignEvent("Coins - Level 4", 140, 4);
    second.NewCustomEvent("Volume", 279.07f, 4);  // a float, as the double it is
    log->Flush();
    EXPECT_EQ(ReadAnalyticsLog(path).Size(), 5u);
    std::string lines;
    for (const std::string& line : LinesWithoutTime(path)) lines += line + "\n";
    EXPECT_EQ(
        lines,
        R"({"kind":"progression","level":4,"name":"Level 4","service":"GameAnalytics","status":1}
{"environment":"Level","kind":"progression","level":4,"service":"ByteBrew","stage":"Level 4","type":0}
{"kind":"custom","level":4,"name":"Coins - Level 4","service":"ByteBrew","value":140.0}
{"kind":"design","level":4,"name":"Coins - Level 4","service":"GameAnalytics","value":140.0}
{"kind":"custom","level":4,"name":"Volume","service":"ByteBrew","value":279.07000732421875}
)");
    EXPECT_EQ(log->Buffered(), 0u);
}

// The line the balance report reads, key for key; only an enabled manager
// with the first service on passes answers on.
TEST(AnalyticsLogTest, EveryAnsweredCardIsOneAnswerLine) {
    testing_support::FixtureWorld w;
    const std::string path = (w.dataFolder() / AnalyticsLog::kFileName).string();
    auto log = std::make_shared<AnalyticsLog>();
    EventManager* events = nullptr;
    {
        engine::World::Build build(w.world);
        events = w.world.CreateObject("EventManager").AddComponent<EventManager>();
        events->UseGameAnalytics = true;
        events->GameAnalytics = std::make_shared<LocalGameAnalytics>(log);
    }
    CardAnswers::OnCardAnswered.Raise({3, "Can it fly?", "🚀", true, true, 812});
    CardAnswers::OnCardAnswered.Raise(
        {4, "Is it \"big\", really?", "Pictures/a.png", false, false, 0});
    events->UseGameAnalytics = false;
    CardAnswers::OnCardAnswered.Raise({5, "off", "x", true, true, 1});
    events->UseGameAnalytics = true;
    events->SetEnabled(false);
    CardAnswers::OnCardAnswered.Raise({6, "disabled", "x", true, true, 1});
    log->Flush();

    EXPECT_EQ(LinesWithoutTime(path),
              (std::vector<std::string>{
                  R"({"answer":"yes","kind":"answer","level":3,"ms":812,"picture":"🚀",)"
                  R"("question":"Can it fly?","result":"right","service":"QuizDuel"})",
                  R"({"answer":"no","kind":"answer","level":4,"ms":0,)"
                  R"("picture":"Pictures/a.png","question":"Is it \"big\", really?",)"
                  R"("result":"wrong","service":"QuizDuel"})"}));
}

TEST(AnalyticsLogTest, ReadersSkipATornLastLineAndGarbleWithANote) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t events;
        const char* note;
    };
    const Case cases[] = {
        {"whole", "{\"a\":1}\n{\"a\":2}\n", 2, nullptr},
        {"torn last line", "{\"a\":1}\n{\"a\":2}\n{\"a\":", 2, "torn last line (line 3)"},
        {"last line without its newline", "{\"a\":1}\n{\"a\":2}", 1, "torn last line (line 2)"},
        {"garbled middle line", "{\"a\":1}\nxx\n{\"a\":3}\n", 2, "unreadable line 2"},
        {"a key twice", "{\"a\":1,\"a\":2}\n{\"a\":3}\n", 1, "unreadable line 1"},
        {"not an object", "[1]\n{\"a\":3}\n", 1, "unreadable line 1"},
        {"empty", "", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FixtureWorld w;
        const std::string path = (w.dataFolder() / "analytics.jsonl").string();
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(ReadAnalyticsLog(path).Size(), c.events);
        if (c.note) {
            EXPECT_EQ(w.log.Count(c.note), 1);
            EXPECT_TRUE(w.log.Contains(path));
        } else {
            EXPECT_TRUE(w.log.lines().empty());
        }
    }
}

TEST(AnalyticsLogTest, AFolderThatCannotBeWrittenKeepsTheLinesAndNamesTheFile) {
    testing_support::FixtureWorld w;
    const std::string path = (w.dataFolder() / "missing" / "analytics.jsonl").string();
    AnalyticsLog log(path);
    log.Append({{"kind", "custom"}});
    log.Flush();
    EXPECT_EQ(log.Buffered(), 1u);
    EXPECT_TRUE(w.log.Contains(path));
    std::filesystem::create_directory(w.dataFolder() / "missing");
    log.Flush();
    EXPECT_EQ(ReadAnalyticsLog(path).Size(), 1u);
}

// A crash mid-line last run must not glue the next event to the torn one.
TEST(AnalyticsLogTest, TheNextRunCutsATornLineBeforeItsFirstEvent) {
    testing_support::FixtureWorld w;
    const std::string path = (w.dataFolder() / "analytics.jsonl").string();
    std::ofstream(path, std::ios::binary) << "{\"a\":1}\n{\"a\":";
    AnalyticsLog log(path);
    log.Append({{"kind", "custom"}});
    log.Flush();
    const json::Document events = ReadAnalyticsLog(path);
    ASSERT_EQ(events.Size(), 2u);
    EXPECT_EQ(TextOf(events[1], "kind"), "custom");
    EXPECT_EQ(w.log.Count("torn last line"), 1);
}

TEST(AnalyticsLogTest, TheFileRollsOverAtItsLimitKeepingOneOlderGeneration) {
    testing_support::FixtureWorld w;
    const std::filesystem::path folder = w.dataFolder();
    AnalyticsLog log((folder / AnalyticsLog::kFileName).string());
    const std::string padding(1000, 'p');
    std::size_t written = 0;
    // Over three megabytes of events, flushed a level at a time.
    while (written < 3 * AnalyticsLog::kRollOverBytes) {
        for (int i = 0; i < 100; ++i) log.Append({{"kind", "custom"}, {"name", padding}});
        log.Flush();
        written += 100 * (padding.size() + 40);
    }
    const auto size = [&](const char* name) { return std::filesystem::file_size(folder / name); };
    EXPECT_LE(size(AnalyticsLog::kFileName), AnalyticsLog::kRollOverBytes);
    EXPECT_LE(size(AnalyticsLog::kRolledFileName), AnalyticsLog::kRollOverBytes);
    EXPECT_GT(size(AnalyticsLog::kRolledFileName), AnalyticsLog::kRollOverBytes / 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    EXPECT_FALSE(ReadAnalyticsLog((folder / AnalyticsLog::kRolledFileName).string()).Empty());
    EXPECT_TRUE(w.log.lines().empty());
}

// A FIFO, a link or a folder at the name: never blocks, never writes through,
// says so once however many events come, and keeps at most the cap in memory.
TEST(AnalyticsLogTest, AnUnwritableFileIsLoggedOnceAndTheEventsWaitingAreCapped) {
    const std::pair<const char*, void (*)(const std::filesystem::path&)> cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a link",
         [](const std::filesystem::path& p) {
             std::ofstream(p.parent_path() / "other") << "mine\n";
             std::filesystem::create_symlink(p.parent_path() / "other", p);
         }},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        testing_support::FixtureWorld w;
        const std::filesystem::path path = w.dataFolder() / AnalyticsLog::kFileName;
        make(path);
        AnalyticsLog log(path.string());
        for (std::size_t i = 0; i < AnalyticsLog::kMaxBuffered + 250; ++i) {
            log.Append({{"kind", "custom"}, {"value", i}});
            if (i % 100 == 0) log.Flush();
        }
        EXPECT_EQ(log.Buffered(), AnalyticsLog::kMaxBuffered);
        EXPECT_EQ(log.Dropped(), 250u);
        EXPECT_EQ(w.log.Count(path.string()), 1);
        if (std::filesystem::exists(w.dataFolder() / "other")) {
            std::ifstream in(w.dataFolder() / "other");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine\n");
        }

        // Once the file can be written, the count comes first, then the newest events.
        std::filesystem::remove(path);
        log.Flush();
        const json::Document events = ReadAnalyticsLog(path.string());
        ASSERT_EQ(events.Size(), AnalyticsLog::kMaxBuffered + 1);
        EXPECT_EQ(LinesWithoutTime(path.string())[0],
                  R"({"count":250,"kind":"dropped","service":"AnalyticsLog"})");
        EXPECT_EQ(IntOf(events[1], "value"), 250);
        EXPECT_EQ(log.Dropped(), 0u);
    }
}

}  // namespace
