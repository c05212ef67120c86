#include "app/frontend/content_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

using frontend::ContentWatch;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

/// A content folder with the four files and one tile level.
struct ContentFolder {
    ContentFolder() {
        for (const char* name : {"questions.json", "opponents.json", "levels.json", "tuning.json"})
            folder.Write(name, "{}");
        fs::create_directory(folder.path() / "LevelScriptable");
        folder.Write("LevelScriptable/Level-1.json", "{}");
    }
    testing_support::TempFolder folder;
};

/// A watch on a content folder, driven by a clock of its own.
struct WatchedFolder : ContentFolder {
    /// The names the watch reports `delay` of real time after its last look.
    std::vector<std::string> PollAfter(ContentWatch::Clock::duration delay) {
        now += delay;
        return watch.Poll(now);
    }
    /// A change settles over two looks: the first sees it, the second sees
    /// it still and reports it.
    std::vector<std::string> Settled() {
        EXPECT_TRUE(PollAfter(ContentWatch::kPollInterval).empty()) << "reported while settling";
        return PollAfter(ContentWatch::kPollInterval);
    }

    ContentWatch::Clock::time_point now{};
    ContentWatch watch{folder.path(), now};
};

TEST(ContentWatchTest, ReportsEachKindOfChangeOnceItHasSettled) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {"a rewrite of the same size, its time moved on",
         [](const fs::path& f) {
             std::ofstream(f / "questions.json") << "[]";
             fs::last_write_time(f / "questions.json", fs::last_write_time(f / "levels.json") + 2s);
         },
         {"questions.json"}},
        {"a file saved beside and renamed into place",
         [](const fs::path& f) {
             std::ofstream(f / "tuning.json.tmp") << "{}";
             fs::rename(f / "tuning.json.tmp", f / "tuning.json");
         },
         {"tuning.json"}},
        {"a file removed",
         [](const fs::path& f) { fs::remove(f / "opponents.json"); },
         {"opponents.json"}},
        {"a tile level added and another rewritten",
         [](const fs::path& f) {
             std::ofstream(f / "LevelScriptable" / "Level-2.json") << "{}";
             std::ofstream(f / "LevelScriptable" / "Level-1.json") << "{\"a\": 1}";
         },
         {"LevelScriptable/Level-1.json", "LevelScriptable/Level-2.json"}},
        {"the tile level folder removed",
         [](const fs::path& f) { fs::remove_all(f / "LevelScriptable"); },
         {"LevelScriptable/Level-1.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedFolder w;
        c.change(w.folder.path());
        EXPECT_EQ(w.Settled(), c.reported);
        // Reported once: the same state again is no change.
        EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval).empty());
    }
}

TEST(ContentWatchTest, IgnoresFilesTheGameDoesNotLoad) {
    WatchedFolder w;
    w.folder.Write("notes.txt", "to do");
    w.folder.Write("questions.json~", "backup");
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval).empty());
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval).empty());
    EXPECT_EQ(w.watch.Files(),
              (std::vector<std::string>{"LevelScriptable/Level-1.json", "levels.json",
                                        "opponents.json", "questions.json", "tuning.json"}));
}

TEST(ContentWatchTest, LooksNoMoreOftenThanItsInterval) {
    WatchedFolder w;
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval).empty());
    fs::remove(w.folder.path() / "levels.json");
    // Too soon after the last look: nothing is looked at, so the removal is
    // neither seen nor settled.
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval / 2).empty());
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval / 4).empty());
    EXPECT_EQ(w.Settled(), std::vector<std::string>{"levels.json"});
}

TEST(ContentWatchTest, WaitsWhileAFileIsStillBeingWritten) {
    WatchedFolder w;
    const fs::path file = w.folder.path() / "questions.json";
    std::ofstream(file) << "{\"questions\": [";
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval).empty());
    // Still growing at the next look: not yet.
    std::ofstream(file, std::ios::app) << "]}";
    EXPECT_TRUE(w.PollAfter(ContentWatch::kPollInterval).empty());
    EXPECT_EQ(w.PollAfter(ContentWatch::kPollInterval), std::vector<std::string>{"questions.json"});
}

}  // namespace
