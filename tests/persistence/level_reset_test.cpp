/*
 * Checks who hears a scene reset, in what order and in which game state. Two ResetRecorder
 * components and one listener wired to OnResetScene append to a single journal, so the order of
 * its entries is the order of the calls, and each entry carries the state read at that moment. The
 * tests cause resets directly, through level changes, through the end-screen buttons and through
 * debug keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/persistence/scene_reset_controller.h"
#include "game/persistence/stage_controllers.h"
#include "level_test_support.h"

namespace {

using level_test::LevelScene;
using level_test::LevelTemplates;

/// Writes "<name>:<state at the time>" for every reset it hears.
class ResetRecorder : public SceneResetController {
  public:
    // The journal is kept by reference and must outlive the recorder.
    ResetRecorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnSceneReset() override {
        journal_.push_back(
            name_ + ":" +
            Dovra::GameStatesFactory::ToString(GameStateManager::Instance->GetCurrentGameState()));
    }

  private:
    std::vector<std::string>& journal_;
    std::string name_;
};

class LevelResetTest : public ::testing::Test {
  protected:
    LevelResetTest() {
        engine::World::Build build(scene.w.world);
        first = scene.w.world.CreateObject("First").AddComponent<ResetRecorder>(journal, "first");
        second =
            scene.w.world.CreateObject("Second").AddComponent<ResetRecorder>(journal, "second");
        // This listener is added after both recorders, yet the tests expect it first in the
        // journal, so the order does not simply follow this setup.
        scene.levels().OnResetScene.AddWired([this] {
            journal.push_back("wired:" + Dovra::GameStatesFactory::ToString(scene.State()));
        });
    }

    LevelTemplates templates{{"1", "2", "3", "4", "5"}};
    // Declared before the scene, and so destroyed after it, because the recorders in the scene's
    // world write to it.
    std::vector<std::string> journal;
    LevelScene scene;
    ResetRecorder* first = nullptr;
    ResetRecorder* second = nullptr;
};

TEST_F(LevelResetTest, ResetEntersCategoryBeforeWiredListenersThenControllersInOrder) {
    scene.Start();
    ASSERT_EQ(scene.State(), GameStates::MAIN_MENU);
    // Starting the scene must add nothing to the journal, so the three entries below come from
    // this call alone.
    scene.levels().ResetTheScene();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"wired:CATEGORY", "first:CATEGORY", "second:CATEGORY"}));
}

TEST_F(LevelResetTest, ControllersHearEveryResetUntilTheyAreDestroyed) {
    scene.Start();
    scene.levels().NextLevel();
    scene.levels().RetryLevel();
    scene.levels().LoadLevelManually(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second:CATEGORY"), 3);

    // Once the frame has run, first must not be used again. The next reset must skip the destroyed
    // recorder and still reach the second one.
    scene.w.world.Destroy(first->object());
    scene.w.Frame();
    journal.clear();
    scene.levels().RetryLevel();
    EXPECT_EQ(journal, (std::vector<std::string>{"wired:CATEGORY", "second:CATEGORY"}));
}

TEST_F(LevelResetTest, EndScreenButtonsGoToTheNextLevelOrRetry) {
    // Neither controller is attached to an object in the world; the button handlers are called on
    // them directly.
    StageCompleteController complete;
    StageFailController fail;
    scene.Start();
    complete.OnLevelCompleteNextButtonClicked();
    EXPECT_EQ(scene.levels()._levelNumber, 2);
    EXPECT_EQ(scene.SavedGame()->LevelNumber, 2);
    fail.OnLevelFailRetryButtonClicked();
    EXPECT_EQ(scene.levels()._levelNumber, 2);
    // One reset comes from the next button and one from retry.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second:CATEGORY"), 2);
}

TEST_F(LevelResetTest, DebugKeysFireIndependentlyInTheirOrderWithinOneFrame) {
    {
        engine::World::Build build(scene.w.world);
        scene.w.world.CreateObject("Debug").AddComponent<TestLogic>();
    }
    scene.Start();
    std::vector<GameStates> entered;
    // Listening begins after Start, so the list holds only the changes the keys cause.
    Dovra::GameStatesFactory::GameStateController::Instance()->OnGameStateChange.Add(
        [&](GameStates s) { entered.push_back(s); });

    // The press order differs from the expected results, which are two resets, then the fail
    // state, then the complete state. The sequence is therefore fixed by TestLogic and not by the
    // order of the presses.
    for (engine::Key key : {engine::Key::W, engine::Key::N, engine::Key::F, engine::Key::R})
        scene.w.world.input().PressKey(key);
    scene.w.Frame();
    EXPECT_EQ(scene.levels()._levelNumber, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second:CATEGORY"), 2);
    EXPECT_EQ(entered,
              (std::vector<GameStates>{GameStates::CATEGORY, GameStates::CATEGORY,
                                       GameStates::LEVEL_FAIL, GameStates::LEVEL_COMPLETE}));
}

}  // namespace
