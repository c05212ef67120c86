#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "game/camera/base_camera_state.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/remote_config_controller.h"
#include "game/settings/camera_settings.h"
#include "game/settings/settings_panel_controller.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using Progress = EventManager::ProgressionTypes;

/// The game scene with the boot scene registered too, so that a restart at a
/// typed level comes back through it.
class SettingsScreenTest : public GameSceneTest {
  protected:
    SettingsScreenTest() {
        w.world.RegisterScene(scenes::kBootSceneBuildIndex, scenes::kBootSceneName,
                              [](engine::Scene& scene) {
                                  scenes::BootSceneOptions boot;
                                  boot.services = GameServices::Local();
                                  scenes::BuildBootScene(scene, boot);
                              });
    }

    const scenes::SettingsScreenObjects& settings() const { return game.settings; }
    bool Shown(const engine::Ref<engine::Object>& o) const { return o && o->activeInHierarchy(); }
    /// Past the first play's tutorial, until the top card can be touched.
    void WaitForTheFirstCard() {
        for (int i = 0; i < 600 && !TouchableCard(); ++i) w.Frame();
    }
    /// Answers `cards` cards right, each as soon as it can be touched.
    void AnswerRight(int cards) {
        for (int i = 0; i < cards; ++i) {
            WaitForTheFirstCard();
            Answer(true);
        }
    }
    bool LevelEnded() const {
        return State() == GameStates::LEVEL_COMPLETE || State() == GameStates::LEVEL_FAIL;
    }
};

TEST_F(SettingsScreenTest, ARoundTripInTheMiddleOfALevelEndsItAtTheRightCount) {
    Start();
    PlayToLevel();
    AnswerRight(1);
    w.RunFor(0.6);

    Tap(settings().openButton);
    EXPECT_EQ(State(), GameStates::SETTINGS);
    EXPECT_FALSE(Shown(game.screens->GamePlayCanvas));
    EXPECT_TRUE(Shown(settings().controller->SettingsPanel));
    Tap(settings().closeButton);
    EXPECT_EQ(State(), GameStates::PLAYING);
    EXPECT_TRUE(Shown(game.screens->GamePlayCanvas));
    EXPECT_EQ(game.score->CurrentImageCount(), 3);
    EXPECT_EQ(CountSwipes(), 1);

    AnswerRight(2);
    EXPECT_EQ(CountSwipes(), 3);
    w.RunFor(0.95);
    EXPECT_EQ(State(), GameStates::PLAYING);
    w.RunFor(0.1);
    EXPECT_TRUE(LevelEnded());
    EXPECT_EQ(progression.Count(Progress::START), 1);
    EXPECT_EQ(progression.Count(Progress::COMPLETE) + progression.Count(Progress::FAIL), 1);
}

// Closing the settings always enters PLAYING; when no level was in progress
// that entry starts one, and every part of it agrees (the deck deals, the
// score keeper counts, the start event goes out), so the level ends.
TEST_F(SettingsScreenTest, SettingsClosedOutsideALevelStartOneThatEnds) {
    Start();
    ASSERT_EQ(State(), GameStates::MAIN_MENU);
    settings().controller->OnSettingsButtonClicked();
    Tap(settings().closeButton);
    ASSERT_EQ(State(), GameStates::PLAYING);
    EXPECT_EQ(game.score->CurrentImageCount(), 3);
    EXPECT_EQ(progression.Count(Progress::START), 1);
    AnswerRight(3);
    w.RunFor(1.05);
    EXPECT_TRUE(LevelEnded());
}

TEST_F(SettingsScreenTest, TheLevelFieldRestartsAtTheTypedLevel) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        int formatErrors;
        int level;  // where the restart lands
    };
    const Case cases[] = {
        {"1 then 2", {"1", "2"}, 0, 12},
        {"letters keep the number before", {"a", "b", "c"}, 3, 12},
        {"0 is no level", {"0"}, 1, 12},
        {"a minus sign and 3", {"-", "3"}, 2, 12},
        {"5 after clearing", {"5"}, 0, 5},
    };
    GlobalVariables::StartingLevelFromSettingsPanel = 0;
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (State() == GameStates::MAIN_MENU) PlayToLevel();
        Tap(settings().openButton);
        ASSERT_EQ(State(), GameStates::SETTINGS);
        engine::InputField& field = *settings().levelField;
        w.Tap(Centre(field));
        ASSERT_TRUE(field.isFocused());
        while (!field.text().empty()) field.Backspace();
        w.log.Clear();
        for (const std::string& key : c.keys) field.Type(key);
        EXPECT_EQ(w.log.Count("Format error"), c.formatErrors);
        EXPECT_TRUE(settings().controller->ReloadTheScene);

        Tap(settings().closeButton);
        w.Frames(4);  // boot scene, then the game scene again
        EXPECT_EQ(w.world.activeScene()->buildIndex(), scenes::kGameSceneBuildIndex);
        EXPECT_EQ(LevelManager::Instance->_levelNumber, c.level);
        EXPECT_EQ(GlobalVariables::GameData->LevelNumber, c.level);
        EXPECT_EQ(State(), GameStates::MAIN_MENU);
    }
}

// A stray edit that never gives a number still restarts on closing, but at
// the level the player is on, not at a number from before (or the initial 0).
TEST_F(SettingsScreenTest, AStrayLetterInTheLevelFieldRestartsAtTheSavedLevel) {
    GlobalVariables::StartingLevelFromSettingsPanel = 0;
    Start();
    LevelManager::Instance->NextLevel();
    LevelManager::Instance->NextLevel();
    ASSERT_EQ(GlobalVariables::GameData->LevelNumber, 3);
    PlayToLevel();
    Tap(settings().openButton);
    engine::InputField& field = *settings().levelField;
    w.Tap(Centre(field));
    field.Type("x");
    EXPECT_EQ(w.log.Count("Format error"), 1);
    Tap(settings().closeButton);
    w.Frames(4);
    EXPECT_EQ(State(), GameStates::MAIN_MENU);
    EXPECT_EQ(LevelManager::Instance->_levelNumber, 3);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 3);
}

TEST_F(SettingsScreenTest, ResetAllProgressThroughThePointer) {
    Start();
    PlayToLevel();
    AnswerRight(3);
    w.RunFor(1.05);
    ASSERT_TRUE(LevelEnded());
    Tap(State() == GameStates::LEVEL_COMPLETE ? game.nextButton : game.retryButton);
    if (GlobalVariables::GameData->LevelNumber == 1) {  // lost: the next level by hand
        LevelManager::Instance->NextLevel();
    }
    ASSERT_EQ(GlobalVariables::GameData->LevelNumber, 2);
    PlayToLevel();
    GlobalVariables::GameData->Settings.FreeCameraPositionOffset.X = 7;

    Tap(settings().openButton);
    Tap(settings().resetProgressButton);
    w.Frames(3);
    EXPECT_EQ(State(), GameStates::MAIN_MENU);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 1);
    EXPECT_EQ(GlobalVariables::GameData->Player.Money, 100);
    EXPECT_EQ(GlobalVariables::GameData->Settings.FreeCameraPositionOffset.X,
              GlobalVariables::GameData->Settings.FreeCameraPositionOffsetDefault.X);
    EXPECT_EQ(LevelManager::Instance->_levelNumber, 1);
}

// The game scene uses the target camera: the sliders show and change its
// behaviour's offsets, which the camera eases to.
TEST_F(SettingsScreenTest, CameraSlidersMoveTheTargetCameraTheSceneUses) {
    Start();
    PlayToLevel();
    ASSERT_EQ(game.cameras->CameraType, CameraManager::CameraTypes::TARGET_CAMERA);
    Tap(settings().openButton);
    Tap(settings().cameraButton);
    BaseCameraState& target = *settings().controller->CameraSettings->DefaultCameraState;
    EXPECT_FLOAT_EQ(settings().cameraSliders[1]->value(), target.PosOffset().y);

    const engine::Vector3 before = game.camera->transform().position();
    engine::Slider& posY = *settings().cameraSliders[1];
    const engine::Vector2 handle = Centre(posY);
    w.Drag(handle, {handle.x + 200, handle.y}, 5);
    EXPECT_GT(posY.value(), 0.5f);
    EXPECT_FLOAT_EQ(target.PosOffset().y, posY.value());
    w.RunFor(2);
    EXPECT_GT(game.camera->transform().position().y, before.y + 0.25f);

    Tap(settings().cameraBackButton);
    Tap(settings().closeButton);
    EXPECT_EQ(State(), GameStates::PLAYING);
}

// A scene on the free rig: the sliders write the saved values and the live
// camera, and only when a slider's value really changes.
TEST_F(SettingsScreenTest, CameraSlidersReachTheFreeRigOnlyWhenTheirValueChanges) {
    Start();
    game.cameras->CameraType = CameraManager::CameraTypes::FREE_CAMERA;
    PlayToLevel();
    Tap(settings().openButton);
    Tap(settings().cameraButton);
    ASSERT_TRUE(Shown(settings().controller->CameraSettingsPanel));
    SettingsData& s = GlobalVariables::GameData->Settings;
    CameraFollow& rig = *settings().controller->CameraSettings->CameraFollow;
    EXPECT_FLOAT_EQ(settings().cameraSliders[1]->value(), s.FreeCameraPositionOffset.Y);

    // Dragging the position-x slider moves the saved value and the live camera.
    engine::Slider& posX = *settings().cameraSliders[0];
    const engine::Vector2 handle = Centre(posX);
    w.Drag(handle, {handle.x + 200, handle.y}, 5);
    EXPECT_GT(posX.value(), 0.5f);
    EXPECT_FLOAT_EQ(s.FreeCameraPositionOffset.X, posX.value());
    EXPECT_FLOAT_EQ(rig.PositionOffset.x, posX.value());

    // Showing the panel again sets the sliders to what they already show:
    // nothing reaches the camera. A changed stored value does.
    rig.PositionOffset.y = 99;
    Tap(settings().cameraBackButton);
    Tap(settings().cameraButton);
    EXPECT_FLOAT_EQ(rig.PositionOffset.y, 99);
    s.FreeCameraPositionOffset.Y = 3;
    Tap(settings().cameraBackButton);
    Tap(settings().cameraButton);
    EXPECT_FLOAT_EQ(rig.PositionOffset.y, 3);

    Tap(settings().cameraBackButton);
    Tap(settings().closeButton);
    EXPECT_EQ(State(), GameStates::PLAYING);
}

}  // namespace
}  // namespace scene_test
