#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "game/persistence/remote_config_controller.h"
#include "level_test_support.h"

namespace {

using level_test::LevelScene;
using level_test::LevelTemplates;
using level_test::SceneOptions;
using Build = LevelManager::BuildTypes;

/// A game scene whose list is 1..5, with a remote configuration controller
/// holding `remoteOrder` and, optionally, a save holding `savedOrder`.
struct RemoteScene {
    RemoteScene(Build build, bool remoteOn, std::optional<std::string> remoteOrder,
                std::optional<std::string> savedOrder = std::nullopt)
        : scene(SceneOptions{.build = build}) {
        {
            engine::World::Build b(scene.w.world);
            remote = scene.w.world.CreateObject("Remote").AddComponent<RemoteConfigController>();
            remote->IsRemoveConfigActive = remoteOn;
        }
        remote->RemoteConfigData.CurrentLevelOrder = std::move(remoteOrder);
        if (savedOrder) {
            GameData data(0, 0.5f, {}, {}, 1, {}, {}, 4, 10);
            data.Settings.RemoteLevelOrder = savedOrder;
            Dovra::SaveLoadManager::DataManager().SaveData(data, SaveLoadController::kFileName);
        }
    }
    /// Places the level at `levelNumber` (retry maps it like any placement).
    std::string Place(int levelNumber) {
        scene.levels()._levelNumber = levelNumber;
        scene.levels().RetryLevel();
        scene.w.Frame();
        return scene.PlacedLevel();
    }

    LevelTemplates templates{{"1", "2", "3", "4", "5", "x", "Level_7-b"}};
    LevelScene scene;
    RemoteConfigController* remote = nullptr;
};

TEST(LevelRemoteOrderTest, ReleaseBuildFollowsTheRemoteOrderAndRemembersIt) {
    RemoteScene r(Build::RELEASE, true, "3/1/2/5/4");
    r.scene.Start();
    EXPECT_EQ(r.scene.PlacedLevel(), "3");
    EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, "3/1/2/5/4");
    EXPECT_EQ(r.Place(4), "5");
}

// Every save the game writes must read back: an order past the bounds is
// refused with a line and never reaches the save.
TEST(LevelRemoteOrderTest, AnOrderPastTheBoundsIsNeitherUsedNorSaved) {
    std::string manyEntries = "1";
    for (int i = 0; i < 1500; ++i) manyEntries += "/1";
    const std::pair<const char*, std::string> cases[] = {
        {"17 MB", std::string(17u << 20, '2')},
        {"1501 entries", manyEntries},
    };
    for (const auto& [what, order] : cases) {
        SCOPED_TRACE(what);
        RemoteScene r(Build::RELEASE, true, order);
        r.scene.Start();
        EXPECT_EQ(r.scene.PlacedLevel(), "1");
        EXPECT_TRUE(r.scene.w.log.Contains("is past the bounds"));
        SaveLoadController::Instance->SaveGameData();
        const auto saved =
            Dovra::SaveLoadManager::DataManager().LoadData<GameData>(SaveLoadController::kFileName);
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->Settings.RemoteLevelOrder.has_value() &&
                     !saved->Settings.RemoteLevelOrder->empty());
    }
}

TEST(LevelRemoteOrderTest, OrderIsTakenFromTheSaveWhenTheServiceGaveNone) {
    for (std::optional<std::string> current : {std::optional<std::string>{}, {""}}) {
        RemoteScene r(Build::RELEASE, true, current, "2/3/1/4/5");
        r.scene.Start();
        EXPECT_EQ(r.scene.PlacedLevel(), "2");
    }
}

TEST(LevelRemoteOrderTest, ListOrderWhereTheRemoteOrderDoesNotApply) {
    struct Case {
        const char* what;
        Build build;
        bool remoteOn;
    };
    const Case cases[] = {
        {"development build", Build::DEVELOPMENT, true},
        {"remote configuration off", Build::RELEASE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoteScene r(c.build, c.remoteOn, "3/1/2/5/4", "4/4/4/4/4");
        r.scene.Start();
        EXPECT_EQ(r.scene.PlacedLevel(), "1");
        EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, "4/4/4/4/4");
    }
    // A game scene started without the boot scene has no controller at all.
    LevelTemplates templates({"1"});
    LevelScene scene(SceneOptions{.build = Build::RELEASE});
    scene.Start();
    EXPECT_EQ(scene.PlacedLevel(), "1");
}

// Names without a level here (unknown, not plain, empty) are dropped from the
// order, which is then played and saved without them; one line names them.
TEST(LevelRemoteOrderTest, NamesWithoutALevelAreDroppedFromTheOrderWithOneLogLine) {
    const std::string longName(65, 'a');
    struct Case {
        std::string order;
        int levelNumber;
        std::string expected;
        std::optional<std::string> saved;  // the order the save is left with
        const char* logged;                // in the one log line, or none
    };
    const Case cases[] = {
        {"3/9/1/2/5/4", 2, "1", "3/1/2/5/4", "dropped 1 name without a level here: \"9\""},
        {"../x/2", 1, "x", "x/2", "\"..\""},        // ".." would climb out of Levels/
        {"3//2", 2, "2", "3/2", "dropped 1 name"},  // an empty entry
        {longName + "/1", 1, "1", "1", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
        {"Level_7-b/1", 1, "Level_7-b", "Level_7-b/1", nullptr},
        {"3/1", 3, "3", "3/1", "has no entry 2"},  // shorter than the index needs
        // Nothing left: the list's order, and nothing is remembered.
        {"9/8", 2, "2", std::nullopt, "; playing the local order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order + " level " + std::to_string(c.levelNumber));
        RemoteScene r(Build::RELEASE, true, c.order);
        r.scene.w.log.Clear();
        r.scene.Start();
        EXPECT_EQ(r.Place(c.levelNumber), c.expected);
        EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, c.saved);
        EXPECT_EQ(r.scene.w.log.Count("Remote level"), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(r.scene.w.log.Contains(c.logged));
        }
    }
}

// The line names at most five of them, each cut short and escaped.
TEST(LevelRemoteOrderTest, TheDroppedNamesLineIsBounded) {
    std::string order = "1";
    for (int i = 0; i < 7; ++i) order += "/bad\x1b[31m" + std::string(50, 'z');
    RemoteScene r(Build::RELEASE, true, order);
    r.scene.Start();
    ASSERT_EQ(r.scene.w.log.Count("Remote level order: dropped 7 names"), 1);
    std::string line;
    for (const engine::LogLine& l : r.scene.w.log.lines())
        if (l.text.find("dropped 7") != std::string::npos) line = l.text;
    EXPECT_NE(line.find("and 2 more"), std::string::npos);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_NE(line.find("bad\\x1B[31m"), std::string::npos);
    EXPECT_LT(line.size(), 400u);
    EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, "1");
}

// A save written before the names were checked is cleaned the same way.
TEST(LevelRemoteOrderTest, ASavedOrderIsCleanedToo) {
    RemoteScene r(Build::RELEASE, true, std::nullopt, "9/2/3/1/4/5");
    r.scene.Start();
    EXPECT_EQ(r.scene.PlacedLevel(), "2");
    EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, "2/3/1/4/5");
    EXPECT_EQ(r.scene.w.log.Count("dropped 1 name"), 1);
}

TEST(LevelRemoteOrderTest, PlainNamesAreShortRunsOfLettersDigitsDashAndUnderscore) {
    const std::pair<std::string, bool> cases[] = {
        {"7", true},
        {"Level_7-b", true},
        {std::string(64, 'z'), true},
        {"", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"x y", false},
        {std::string(65, 'z'), false},
        {"caf\xc3\xa9", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(LevelManager::IsPlainLevelName(name), plain) << '"' << name << '"';
}

}  // namespace
