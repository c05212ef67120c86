/*
 * Follows a typed level number through a full restart, with the boot scene and the game scene
 * registered in one world and the boot scene leading on to the game scene by itself. Each load
 * builds new objects, so the level manager is looked up through its Instance every time and never
 * kept.
 */
#include <gtest/gtest.h>

#include "level_test_support.h"

namespace {

using level_test::BootOptions;
using level_test::LevelTemplates;
using level_test::SceneAssets;
using level_test::SceneOptions;

// Names are joined without a separator, so two levels placed at once would read "14", for example,
// and fail the comparison.
std::string PlacedLevel() {
    std::string found;
    for (const auto& child : LevelManager::Instance->EnvironmentPosition->children())
        if (!child->IsPendingDestroy()) found += child->name();
    return found;
}

// The settings panel's restart at a typed level goes through the boot scene,
// whose controller has already loaded the game once in this run.
TEST(LevelRestartTest, TypedLevelIsReachedAgainThroughTheBootScene) {
    for (bool remoteOn : {false, true}) {
        SCOPED_TRACE(remoteOn ? "remote configuration on" : "remote configuration off");
        // The record is global: without this, the second pass would begin with the first pass's
        // level 4 instead of 1.
        GlobalVariables::GameData.reset();
        LevelTemplates templates({"1", "2", "3", "4", "5"});
        // Declared before the world, whose objects point into it, so that it is destroyed later.
        SceneAssets assets;
        testing_support::FixtureWorld w;
        int gameSceneLoads = 0;
        w.world.RegisterScene(0, "Boot", [remoteOn](engine::Scene& s) {
            level_test::BuildBootScene(s, BootOptions{.remoteOn = remoteOn});
        });
        w.world.RegisterScene(1, "GameScene", [&](engine::Scene& s) {
            ++gameSceneLoads;
            level_test::BuildGameScene(s, SceneOptions{}, assets);
        });
        w.world.LoadSceneNow(0);
        w.Frames(3);
        ASSERT_EQ(gameSceneLoads, 1);
        ASSERT_EQ(PlacedLevel(), "1");

        GlobalVariables::StartingLevelFromSettingsPanel = 4;
        LevelManager::Instance->LoadLevelManually(-1);
        w.Frames(3);
        EXPECT_EQ(w.world.activeScene()->buildIndex(), 1);
        // The second load shows that the level came from a rebuilt scene and was not just placed
        // in the running one.
        EXPECT_EQ(gameSceneLoads, 2);
        EXPECT_EQ(LevelManager::Instance->_levelNumber, 4);
        EXPECT_EQ(PlacedLevel(), "4");
        EXPECT_EQ(GameStateManager::Instance->GetCurrentGameState(), GameStates::MAIN_MENU);
    }
}

}  // namespace
