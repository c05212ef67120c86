/*
 * Runs the level manager inside a game scene and follows a level number from the editor field or
 * the save file to the placed level and back to the file. Building a LevelScene runs only the
 * creation steps, so a test writes its save first and then calls Start, which loads it and places
 * a level. GlobalVariables::GameData is the record in memory while SavedGame reads the file, and
 * comparing the two shows whether a save has happened.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/quaternion.h"
#include "level_test_support.h"

namespace {

using Dovra::SaveLoadManager::DataManager;
using level_test::LevelScene;
using level_test::LevelTemplates;
using level_test::SceneOptions;

// The level number is not a constructor argument and stays 0 until it is assigned here. The camera
// arguments are fillers that these tests never check.
GameData SaveWithLevel(int levelNumber) {
    GameData data(0, 0.5f, {}, {}, 1, {}, {}, 4, 10);
    data.LevelNumber = levelNumber;
    return data;
}

TEST(LevelManagerTest, FreshSaveStartsAtTheEditorLevelWithoutSavingIt) {
    LevelTemplates templates({"1", "2", "3", "4", "5"});
    // The fresh save holds level 0, so the editor's 3 is used, at index 3 - 1 = 2.
    LevelScene scene(SceneOptions{.startingLevel = 3});
    scene.Start();

    EXPECT_EQ(scene.levels()._levelNumber, 3);
    EXPECT_EQ(scene.levels().GetLevelIndex(), 2);
    EXPECT_EQ(scene.PlacedLevel(), "3");
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 3);
    EXPECT_EQ(scene.SavedGame()->LevelNumber, 0);     // not until the next save
    EXPECT_EQ(scene.State(), GameStates::MAIN_MENU);  // the start places, it does not reset
}

TEST(LevelManagerTest, SavedLevelIsPlacedUnderTheEnvironmentAtItsOrigin) {
    LevelTemplates templates({"1", "2", "3", "4", "5"});
    LevelScene scene(SceneOptions{.repeatFrom = 2});
    // Number 7 is past the five levels, so it falls in the repeat range: 2 + (7 - 6) % 3 = 3,
    // which is the entry "4".
    DataManager().SaveData(SaveWithLevel(7), SaveLoadController::kFileName);
    scene.environment().transform().SetPosition({5, 1, -2});
    scene.environment().transform().SetEulerAngles({0, 90, 0});
    scene.Start();

    EXPECT_EQ(scene.levels()._levelNumber, 7);
    EXPECT_EQ(scene.PlacedLevel(), "4");
    const engine::Transform& level = scene.environment().children().front()->transform();
    EXPECT_EQ(level.localPosition(), engine::Vector3::Zero());
    const engine::Quaternion rotation = level.rotation();
    // A quaternion and its negation are the same rotation, so the sign of w is dropped. No turn
    // gives 1, while the environment's 90 degrees would give about 0.707.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-5f);
}

TEST(LevelManagerTest, NextLevelSavesTheNewNumberBeforePlacingTheLevel) {
    LevelTemplates templates({"1", "2", "3", "4"});
    int levelSeenInFileWhilePlacing = -1;
    // This callback runs while the level is being placed and reads the file at that moment. Saving
    // after placing would leave the old 4 to be read here.
    templates.Add("5", [&](engine::Object&) {
        levelSeenInFileWhilePlacing = DataManager().LoadData<GameData>("GameData")->LevelNumber;
    });
    LevelScene scene;
    DataManager().SaveData(SaveWithLevel(4), SaveLoadController::kFileName);
    scene.Start();

    scene.levels().NextLevel();
    EXPECT_EQ(levelSeenInFileWhilePlacing, 5);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 5);
    EXPECT_EQ(scene.State(), GameStates::CATEGORY);
    scene.w.Frame();
    EXPECT_EQ(scene.PlacedLevel(), "5");  // the old level is gone at the end of the frame
}

TEST(LevelManagerTest, NextLevelAtTheLargestNumberStaysThere) {
    LevelTemplates templates({"1", "2", "3", "4"});
    LevelScene scene;
    // Adding one to the largest int would overflow, which is undefined for a signed type. The
    // number has to stay as it is in memory and in the file, and still lead to a placed level.
    DataManager().SaveData(SaveWithLevel(std::numeric_limits<int>::max()),
                           SaveLoadController::kFileName);
    scene.Start();
    scene.levels().NextLevel();
    EXPECT_EQ(scene.levels()._levelNumber, std::numeric_limits<int>::max());
    EXPECT_EQ(DataManager().LoadData<GameData>("GameData")->LevelNumber,
              std::numeric_limits<int>::max());
    scene.w.Frame();
    EXPECT_FALSE(scene.PlacedLevel().empty());
}

TEST(LevelManagerTest, RetryPlacesTheSameLevelAgainAndSavesNothing) {
    LevelTemplates templates({"1", "2", "3", "4", "5"});
    LevelScene scene;
    DataManager().SaveData(SaveWithLevel(2), SaveLoadController::kFileName);
    scene.Start();
    // This changes the record in memory only. If retry saved, the file would read 999 instead of
    // the 100 a new record holds.
    GlobalVariables::GameData->Player.Money = 999;

    scene.levels().RetryLevel();
    scene.w.Frame();
    EXPECT_EQ(scene.PlacedLevel(), "2");
    EXPECT_EQ(scene.levels()._levelNumber, 2);
    EXPECT_EQ(scene.State(), GameStates::CATEGORY);
    EXPECT_EQ(scene.SavedGame()->Player.Money, 100);
}

TEST(LevelManagerTest, ManualLoadOfTheTypedLevelSavesItAndRestartsFromTheBootScene) {
    LevelTemplates templates({"1", "2", "3", "4", "5"});
    LevelScene scene;
    int bootLoads = 0;
    scene.w.world.RegisterScene(0, "Boot", [&](engine::Scene&) { ++bootLoads; });
    scene.Start();
    GlobalVariables::StartingLevelFromSettingsPanel = 8;

    // Here -1 is a marker, not a level: it asks for the number in StartingLevelFromSettingsPanel,
    // which is 8.
    scene.levels().LoadLevelManually(-1);
    EXPECT_EQ(scene.SavedGame()->LevelNumber, 8);
    EXPECT_EQ(bootLoads, 0);  // scene loads wait for the next frame
    scene.w.Frame();
    EXPECT_EQ(bootLoads, 1);
}

TEST(LevelManagerTest, MissingTemplateIsLoggedAndLeavesNoLevelPlaced) {
    LevelTemplates templates({"1"});
    // The list names "9" but only "1" has a template, so going on to level 2 finds nothing to
    // place. The old level must go all the same.
    LevelScene scene(SceneOptions{.levels = {"1", "9"}});
    scene.Start();
    ASSERT_EQ(scene.PlacedLevel(), "1");

    scene.levels().NextLevel();
    scene.w.Frame();
    EXPECT_EQ(scene.w.log.Count("Level template not found: Levels/Level-9"), 1);
    EXPECT_EQ(scene.PlacedLevel(), "");
    EXPECT_EQ(scene.State(), GameStates::CATEGORY);  // the reset still happens
}

// The routes by which a number below 1 can come in.
enum class Via { SaveFile, ManualLoad, SettingsPanel };

struct BelowOneCase {
    const char* what;
    Via via;
    int number;
};

TEST(LevelManagerTest, LevelNumbersBelowOneBecomeLevelOneWithOneLogLine) {
    const BelowOneCase cases[] = {
        {"saved -3", Via::SaveFile, -3},      {"manual 0", Via::ManualLoad, 0},
        {"manual -5", Via::ManualLoad, -5},   {"typed 0", Via::SettingsPanel, 0},
        {"typed -4", Via::SettingsPanel, -4},
    };
    for (const BelowOneCase& c : cases) {
        SCOPED_TRACE(c.what);
        LevelTemplates templates({"1", "2", "3"});
        LevelScene scene(SceneOptions{.levels = {"1", "2", "3"}});
        // Only the save-file route stores the bad number. The other routes start from a valid 2,
        // so their one log line must come from the later load.
        DataManager().SaveData(SaveWithLevel(c.via == Via::SaveFile ? c.number : 2),
                               SaveLoadController::kFileName);
        scene.Start();
        if (c.via == Via::ManualLoad) scene.levels().LoadLevelManually(c.number);
        if (c.via == Via::SettingsPanel) {
            GlobalVariables::StartingLevelFromSettingsPanel = c.number;
            scene.levels().LoadLevelManually(-1);
        }

        EXPECT_EQ(scene.w.log.Count("is below 1; playing level 1"), 1);
        // The typed route restarts through the boot scene, so it is judged by the file alone,
        // which must hold the corrected 1.
        if (c.via == Via::SettingsPanel) {
            EXPECT_EQ(scene.SavedGame()->LevelNumber, 1);
            continue;
        }
        EXPECT_EQ(scene.levels()._levelNumber, 1);
        // A bad saved number is corrected in the record as well. A manual load leaves the record
        // alone, so it keeps the 2 that came from the file.
        EXPECT_EQ(GlobalVariables::GameData->LevelNumber, c.via == Via::SaveFile ? 1 : 2);
        scene.w.Frame();
        EXPECT_EQ(scene.PlacedLevel(), "1");
    }
}

TEST(LevelManagerTest, DevelopmentLogPrintsOnlyInADevelopmentBuild) {
    for (auto build : {LevelManager::BuildTypes::DEVELOPMENT, LevelManager::BuildTypes::RELEASE}) {
        LevelScene scene(SceneOptions{.build = build});
        // Drops whatever the scene's construction logged. Start is not called, so the log manager
        // has to work after the creation steps alone.
        scene.w.log.Clear();
        LogManager::Instance->DebugLog("trace line");
        EXPECT_EQ(scene.w.log.Count("trace line"),
                  build == LevelManager::BuildTypes::DEVELOPMENT ? 1 : 0);
    }
}

}  // namespace
