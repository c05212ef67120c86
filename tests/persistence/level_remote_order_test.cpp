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
            data.Settings.RemoteLevelOrder = std::move(savedOrder);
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

// A fetch that failed leaves no order: the saved one is played and kept, and
// one line says which order that is.
TEST(LevelRemoteOrderTest, OrderIsTakenFromTheSaveWhenTheServiceGaveNone) {
    for (const std::optional<std::string>& current : {std::optional<std::string>{}, {""}}) {
        RemoteScene r(Build::RELEASE, true, current, "2/3/1/4/5");
        r.scene.Start();
        EXPECT_EQ(r.scene.PlacedLevel(), "2");
        EXPECT_EQ(r.scene.w.log.Count("No remote level order: playing the saved order "
                                      "\"2/3/1/4/5\""),
                  1);
        SaveLoadController::Instance->SaveGameData();
        const auto saved =
            Dovra::SaveLoadManager::DataManager().LoadData<GameData>(SaveLoadController::kFileName);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Settings.RemoteLevelOrder, "2/3/1/4/5");
    }
    RemoteScene none(Build::RELEASE, true, std::nullopt);
    none.scene.Start();
    EXPECT_EQ(none.scene.PlacedLevel(), "1");
    EXPECT_EQ(none.scene.w.log.Count("No remote level order: playing the local order"), 1);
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

// A name without a level here (unknown, not plain, empty) gives way to the
// list's level at its place, so no later entry moves; the order is kept as
// received, and each placement that meets such a name says so in one line.
TEST(LevelRemoteOrderTest, ANameWithoutALevelFallsBackToTheListsLevelAtItsPlace) {
    const std::string longName(65, 'a');
    struct Case {
        std::string order;
        int levelNumber;
        std::string expected;
        const char* logged;  // in the one log line, or none
    };
    const Case cases[] = {
        {"3/99/1/2", 3, "1", nullptr},  // the entries after the unknown one stay in place
        {"3/99/1/2", 2, "2", "entry 1, \"99\", has no level here; using level \"2\""},
        {"../x/2", 1, "1", "\"..\""},  // ".." would climb out of Levels/
        {"../x/2", 2, "x", nullptr},
        {"3//2", 2, "2", "entry 1, \"\", has no level here"},  // an empty entry
        {longName + "/1", 1, "1", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
        {"Level_7-b/1", 1, "Level_7-b", nullptr},
        {"3/1", 3, "3", "has no entry 2"},  // shorter than the index needs
        {"9/8", 2, "2", "using level \"2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order + " level " + std::to_string(c.levelNumber));
        RemoteScene r(Build::RELEASE, true, c.order);
        r.scene.Start();
        r.scene.w.log.Clear();
        EXPECT_EQ(r.Place(c.levelNumber), c.expected);
        EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, c.order);
        EXPECT_EQ(r.scene.w.log.Count("Remote level order"), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(r.scene.w.log.Contains(c.logged));
        }
    }
}

// The line cuts the name short and escapes it.
TEST(LevelRemoteOrderTest, TheLineAboutANameWithoutALevelIsBounded) {
    const std::string order = "1/bad\x1b[31m" + std::string(5000, 'z');
    RemoteScene r(Build::RELEASE, true, order);
    r.scene.Start();
    r.scene.w.log.Clear();
    EXPECT_EQ(r.Place(2), "2");
    ASSERT_EQ(r.scene.w.log.Count("Remote level order entry 1"), 1);
    std::string line;
    for (const engine::LogLine& l : r.scene.w.log.lines())
        if (l.text.find("entry 1") != std::string::npos) line = l.text;
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
    EXPECT_NE(line.find("bad\\x1B[31m"), std::string::npos);
    EXPECT_LT(line.size(), 200u);
}

// A saved order is played the same way and left as it was.
TEST(LevelRemoteOrderTest, ASavedOrderFallsBackAtItsPlaceToo) {
    RemoteScene r(Build::RELEASE, true, std::nullopt, "9/2/3/1/4/5");
    r.scene.Start();
    EXPECT_EQ(r.scene.PlacedLevel(), "1");
    EXPECT_EQ(r.Place(2), "2");
    EXPECT_EQ(r.Place(4), "1");
    EXPECT_EQ(GlobalVariables::GameData->Settings.RemoteLevelOrder, "9/2/3/1/4/5");
    EXPECT_EQ(r.scene.w.log.Count("entry 0, \"9\", has no level here"), 1);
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
