#include <gtest/gtest.h>

#include "game/persistence/data_manager.h"
#include "game/persistence/level_manager.h"
#include "game/persistence/save_load_controller.h"
#include "game/settings/player_settings_panel.h"
#include "game/settings/settings_panel_controller.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

using Progress = EventManager::ProgressionTypes;

bool Shown(const engine::Ref<engine::Object>& o) {
    return o && o->activeInHierarchy();
}
template <typename T>
bool Shown(const engine::Ref<T>& c) {
    return c && c->object().activeInHierarchy();
}

std::string Caption(const engine::Ref<engine::Button>& button) {
    return button->object().FindChild("Caption")->GetComponent<engine::Text>()->text;
}

/// The sound and vibration settings as the save file holds them.
struct SavedSwitches {
    bool Sounds = false;
    bool Vibration = false;
};
SavedSwitches SavedSettings() {
    auto saved =
        Dovra::SaveLoadManager::DataManager().LoadData<GameData>(SaveLoadController::kFileName);
    EXPECT_TRUE(saved);
    if (!saved) return {};
    return {saved->Settings.Sounds, saved->Settings.Vibration};
}

class PlayerSettingsTest : public GameSceneTest {
  protected:
    const scenes::PlayerSettingsObjects& player() const { return game.playerSettings; }
    bool PanelOpen() const { return Shown(player().controller->Panel); }
};

// The released game keeps the development tools and settings out of reach;
// the development build shows them all.
TEST_F(PlayerSettingsTest, TheBuildTypeDecidesWhetherTheDevelopmentToolsShow) {
    for (LevelManager::BuildTypes type :
         {LevelManager::BuildTypes::RELEASE, LevelManager::BuildTypes::DEVELOPMENT}) {
        SCOPED_TRACE(static_cast<int>(type));
        const bool development = type == LevelManager::BuildTypes::DEVELOPMENT;
        options.buildType = type;
        Start();
        PlayToLevel();
        ASSERT_EQ(State(), GameStates::PLAYING);
        const LevelManager& levels = *game.levels;
        EXPECT_EQ(Shown(levels.FpsCounterGO), development);
        EXPECT_EQ(Shown(levels.DebugConsoleGO), development);
        EXPECT_EQ(Shown(game.settings.openButton), development);
        // The player's gear is there in both.
        EXPECT_TRUE(Shown(player().gameButton));
        game = {};
        ResetSceneStaticState();
    }
}

TEST_F(PlayerSettingsTest, FromTheMainMenuThePanelOpensAndClosesBackToIt) {
    Start();
    ASSERT_EQ(State(), GameStates::MAIN_MENU);
    ASSERT_TRUE(Shown(player().mainMenuButton));
    Tap(player().mainMenuButton);
    EXPECT_EQ(State(), GameStates::SETTINGS);
    EXPECT_TRUE(PanelOpen());
    EXPECT_NE(player().version->text.find("VERSION "), std::string::npos);
    // A tap on the veil beside the card reaches nothing behind it.
    w.Tap({540, 120});
    EXPECT_EQ(State(), GameStates::SETTINGS);

    Tap(player().closeButton);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(State(), GameStates::MAIN_MENU);
    EXPECT_EQ(ShownScreen(), "MainMenuCanvas");
    w.Frames(5);
    EXPECT_EQ(State(), GameStates::MAIN_MENU);
}

// In a level the panel pauses it (SETTINGS) and CLOSE resumes it where it was.
TEST_F(PlayerSettingsTest, InALevelThePanelPausesAndResumesIt) {
    Start();
    PlayToLevel();
    for (int i = 0; i < 600 && !TouchableCard(); ++i) w.Frame();
    Answer(true);
    Tap(player().gameButton);
    EXPECT_EQ(State(), GameStates::SETTINGS);
    Tap(player().closeButton);
    EXPECT_EQ(State(), GameStates::PLAYING);
    EXPECT_EQ(CountSwipes(), 1);
    EXPECT_EQ(progression.Count(Progress::START), 1);
}

// The switches show the saved settings, change them at once and save them.
TEST_F(PlayerSettingsTest, TheSwitchesShowChangeAndSaveTheSettings) {
    Start();
    GlobalVariables::GameData->Settings.Vibration = false;
    Tap(player().mainMenuButton);
    EXPECT_EQ(Caption(player().soundToggle), "ON");
    EXPECT_EQ(Caption(player().vibrationToggle), "OFF");

    Tap(player().soundToggle);
    EXPECT_FALSE(GlobalVariables::GameData->Settings.Sounds);
    EXPECT_EQ(Caption(player().soundToggle), "OFF");
    EXPECT_FALSE(SavedSettings().Sounds);
    Tap(player().vibrationToggle);
    EXPECT_TRUE(GlobalVariables::GameData->Settings.Vibration);
    EXPECT_EQ(Caption(player().vibrationToggle), "ON");
    EXPECT_TRUE(SavedSettings().Vibration);

    // Shown again as stored on the next opening.
    Tap(player().closeButton);
    Tap(player().mainMenuButton);
    EXPECT_EQ(Caption(player().soundToggle), "OFF");
    EXPECT_EQ(Caption(player().vibrationToggle), "ON");
}

// The settings opened in the level's last second (the last card flying off)
// hold its end back: closing them resumes the level, which then ends once,
// with its result screen, after one START.
TEST_F(PlayerSettingsTest, ALevelThatEndsWhileTheSettingsAreOpenEndsOnceAfterThem) {
    struct Way {
        const char* name;
        bool development;
    };
    for (const Way way : {Way{"player panel", false}, Way{"development settings", true}}) {
        SCOPED_TRACE(way.name);
        Start();
        PlayToLevel();
        for (int card = 0; card < 3; ++card) {
            for (int i = 0; i < 600 && !TouchableCard(); ++i) w.Frame();
            Answer(true);
        }
        w.RunFor(0.3);
        Tap(way.development ? game.settings.openButton : player().gameButton);
        ASSERT_EQ(State(), GameStates::SETTINGS);
        w.RunFor(2);
        EXPECT_EQ(State(), GameStates::SETTINGS);
        EXPECT_EQ(progression.Count(Progress::COMPLETE), 0);

        Tap(way.development ? game.settings.closeButton : player().closeButton);
        w.Frames(2);
        EXPECT_EQ(State(), GameStates::LEVEL_COMPLETE);
        EXPECT_EQ(ShownScreen(), "StageCompleteCanvas");
        EXPECT_EQ(progression.Count(Progress::START), 1);
        EXPECT_EQ(progression.Count(Progress::COMPLETE), 1);
        EXPECT_EQ(progression.Count(Progress::FAIL), 0);
        w.RunFor(2);
        EXPECT_EQ(State(), GameStates::LEVEL_COMPLETE);
        EXPECT_EQ(progression.Count(Progress::START), 1);
        game = {};
        progression.records.clear();
        ResetSceneStaticState();
    }
}

}  // namespace
}  // namespace scene_test
