#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/analytics_log.h"
#include "game/services/local_analytics.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

// Three levels played through the pointer with the local backends: the
// data folder's record holds each level's start and end for both services
// and the design events, one answer line per card, and every line of it is
// whole.
TEST_F(GameSceneTest, ThreeLevelsLeaveTheirEventsInTheAnalyticsRecord) {
    options.services = GameServices::Local();
    Start();
    int cards = 0;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        PlayToLevel();
        for (int card = 0; card < game.score->CurrentImageCount(); ++card) {
            for (int i = 0; i < 600 && !TouchableCard(); ++i) w.Frame();
            Answer(true);
            ++cards;
        }
        w.RunFor(1.05);
        ASSERT_TRUE(State() == GameStates::LEVEL_COMPLETE || State() == GameStates::LEVEL_FAIL);
        // A lost level goes on all the same, so that the numbers run 1, 2, 3.
        if (State() == GameStates::LEVEL_COMPLETE)
            Tap(game.nextButton);
        else
            game.levels->NextLevel();
    }

    // Flushed at every level end: nothing waits for the quit.
    const std::string path = (w.dataFolder() / AnalyticsLog::kFileName).string();
    std::vector<std::string> seen;
    int answers = 0;
    const engine::json::Document events = ReadAnalyticsLog(path);
    const auto text = [](const engine::json::Value& e, const char* key) {
        const engine::json::Value* value = engine::json::Find(e, key);
        return std::string(value ? engine::json::Text(*value) : "(none)");
    };
    const auto number = [](const engine::json::Value& e, const char* key) {
        const engine::json::Value* value = engine::json::Find(e, key);
        return value && value->IsInt64() ? std::to_string(value->GetInt64()) : "(none)";
    };
    for (const engine::json::Value& e : events.GetArray()) {
        const std::string service = text(e, "service");
        const std::string kind = text(e, "kind");
        if (kind == "answer") {
            ++answers;
            continue;
        }
        std::string what = service + " " + kind + " ";
        if (kind == "progression")
            what += service == "ByteBrew"
                        ? number(e, "type") + " " + text(e, "environment") + "|" + text(e, "stage")
                        : number(e, "status") + " " + text(e, "name");
        else
            what += text(e, "name");
        seen.push_back(what);
    }
    EXPECT_EQ(answers, cards);
    ASSERT_EQ(seen.size(), 18u);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const std::string n = std::to_string(level);
        const auto at = seen.begin() + (level - 1) * 6;
        EXPECT_EQ(at[0], "GameAnalytics progression 1 Level " + n);
        EXPECT_EQ(at[1], "ByteBrew progression 0 Level|Level " + n);
        EXPECT_EQ(at[2], "GameAnalytics design Coins - Level " + n);
        EXPECT_EQ(at[3], "ByteBrew custom Coins - Level " + n);
        EXPECT_TRUE(at[4] == "GameAnalytics progression 2 Level " + n ||
                    at[4] == "GameAnalytics progression 3 Level " + n)
            << at[4];
        EXPECT_TRUE(at[5] == "ByteBrew progression 1 Level|Level " + n ||
                    at[5] == "ByteBrew progression 2 Level|Level " + n)
            << at[5];
    }
    EXPECT_FALSE(w.log.Contains("Analytics log"));
}

}  // namespace
}  // namespace scene_test
