#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/preferences.h"
#include "game/quiz/category_selector.h"
#include "game/settings/player_settings_panel.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

class GameSoundsSceneTest : public GameSceneTest {
  protected:
    /// The sounds started since the last call, by name.
    std::vector<std::string> Heard() {
        std::vector<std::string> names = w.audio.names();
        w.audio.Clear();
        return names;
    }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

// Every sound of a level in the order a player meets them.
TEST_F(GameSoundsSceneTest, ALevelSoundsEachEventByName) {
    Start();
    EXPECT_EQ(Heard(), std::vector<std::string>{});
    Tap(game.playButton);
    EXPECT_EQ(Heard(), std::vector<std::string>{"tap"});

    Tap(game.spinButton);
    w.RunFor(2.6);
    const auto spin = Heard();
    EXPECT_EQ(spin.front(), "tap");
    EXPECT_EQ(Count(spin, "roulette"), 7) << "one tick per head the roulette shows";
    EXPECT_GE(Count(spin, "wheel"), 1);
    w.RunFor(5.0);  // the wheel comes to rest
    Heard();
    Tap(game.betButton);
    EXPECT_EQ(Heard(), std::vector<std::string>{"tap"});
    w.RunFor(9.0);  // the first play's tutorial hand
    Heard();

    Swipeable* card = TouchableCard();
    ASSERT_NE(card, nullptr);
    DragTopCard(card->ReleasedThreshold() - 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"pickup", "putback"}));
    w.RunFor(0.55);

    const bool yes = TouchableCard()->Answer();
    Answer(true);
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"pickup", yes ? "swipe-yes" : "swipe-no", "right"}));
    // Twenty coins land together a second later; their ticks come four a
    // second, a few at most.
    w.RunFor(2.2);
    const auto coins = Heard();
    EXPECT_EQ(Count(coins, "coin"), 4);
    EXPECT_EQ(Count(coins, "coin"), static_cast<int>(coins.size()));

    Answer(false);
    EXPECT_EQ(Heard().back(), "wrong");
    w.RunFor(0.6);
    Answer(false);
    w.RunFor(1.1);
    const auto end = Heard();
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back(), State() == GameStates::LEVEL_COMPLETE ? "won" : "lost");
}

TEST_F(GameSoundsSceneTest, SoundsOffIsSilentAtOnceAndStaysSilent) {
    Start();
    PlayToLevel();
    w.RunFor(9.0);
    Answer(true);
    EXPECT_FALSE(w.audio.played().empty());
    w.audio.Clear();

    GlobalVariables::GameData->Settings.Sounds = false;
    w.Frame();
    EXPECT_EQ(w.audio.stops(), 1) << "voices still sounding are cut off the next frame";
    w.RunFor(1.2);
    Answer(true);
    w.RunFor(2.0);
    EXPECT_EQ(w.audio.played().size(), 0u) << w.audio.names().front();
}

// MUSIC beside SOUND: the loop plays under the menu, the switch stops and
// resumes it, and its side is kept in the preference store, not the save.
TEST_F(GameSoundsSceneTest, TheMusicSwitchStopsAndResumesTheLoopAndIsKept) {
    Start();
    EXPECT_EQ(w.audio.music(), "music") << "under the main menu";
    Tap(game.playerSettings.mainMenuButton);
    w.Frame();
    engine::Object* row = game.playerSettings.controller->Panel->FindChild("Card/MUSICSwitch");
    ASSERT_NE(row, nullptr);
    const engine::Ref<engine::Button> music = row->GetComponent<engine::Button>();
    const auto caption = [&] {
        return row->FindChild("Caption")->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(caption(), "ON");
    EXPECT_FALSE(engine::Preferences::HasKey("Music")) << "opening the panel writes nothing";

    Tap(music);
    w.Frame();
    EXPECT_EQ(caption(), "OFF");
    EXPECT_EQ(w.audio.music(), "");
    EXPECT_EQ(engine::Preferences::GetInt("Music", 1), 0);
    EXPECT_TRUE(GlobalVariables::GameData->Settings.Sounds) << "SOUND is its own switch";

    Tap(music);
    w.Frame();
    EXPECT_EQ(caption(), "ON");
    EXPECT_EQ(w.audio.music(), "music");
    Tap(game.playerSettings.soundToggle);
    w.Frame();
    EXPECT_EQ(w.audio.music(), "") << "SOUND off silences the music as well";
}

}  // namespace
}  // namespace scene_test
