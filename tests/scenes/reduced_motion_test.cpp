// Reduced motion: the roulette, the wheel, the tutorial hand and the coins
// are shown still, at their end states, while the game keeps its timings;
// and the player's REDUCE MOTION switch, which is kept across starts.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/platform/preferences.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/quiz/category_selector.h"
#include "game/settings/motion_preference.h"
#include "game/settings/toggle_button_reduce_motion.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

/// What one first level shows, frame by frame, from the main menu to a
/// second after the first right answer: a spin of the wheel during the
/// roulette, the tutorial, one answer.
struct Road {
    std::vector<std::pair<int, GameStates>> states;  // (frame, state entered)
    std::set<float> wheelAngles;                     // while the wheel spins
    int headChangesInCategory = 0;
    std::set<float> handXs;  // while the tutorial shows
    int coinsMade = 0;       // most coins at once
    int coinsSeen = 0;       // most coins drawn at once
    int opponent = -1;
    int money = 0;
};

class Player : public GameSceneTest {
  public:
    void TestBody() override {}

    Road Play(bool systemReduced) {
        MotionPreference::systemPrefersReduced = systemReduced;
        Road road;
        Start();
        int frame = 0;
        GameStates last = State();
        engine::TextureRef head = game.roulette->_headImageMiddle->sprite;
        const auto step = [&] {
            w.Frame();
            ++frame;
            if (State() != last) road.states.emplace_back(frame, last = State());
            if (State() == GameStates::CATEGORY && game.roulette->_headImageMiddle->sprite != head)
                ++road.headChangesInCategory;
            head = game.roulette->_headImageMiddle->sprite;
            road.wheelAngles.insert(game.wheel->transform().localEulerAngles().z);
            if (game.screens->Tutorial()->activeInHierarchy())
                road.handXs.insert(game.screens->TutorialHand()->transform().position().x);
            int seen = 0;
            for (const auto& coin : game.screens->_moneyParent->children())
                if (coin->GetComponent<engine::Image>()->enabled()) ++seen;
            road.coinsMade = std::max(road.coinsMade, Coins());
            road.coinsSeen = std::max(road.coinsSeen, seen);
        };
        Tap(game.playButton);
        Tap(game.spinButton);
        while (State() != GameStates::BETTING) step();
        Tap(game.betButton);
        while (!TouchableCard()) step();
        Answer(true);
        for (int i = 0; i < 90; ++i) step();
        road.opponent = game.roulette->SelectedEnemyIndex();
        road.money = Money();
        return road;
    }
};

TEST(ReducedMotion, TheMotionsStandStillWhileTheGameKeepsItsTimings) {
    Road moving, still;
    {
        Player p;
        moving = p.Play(false);
    }
    {
        Player p;
        still = p.Play(true);
    }
    // The same game, frame for frame.
    EXPECT_EQ(still.states, moving.states);
    EXPECT_EQ(still.opponent, moving.opponent);
    EXPECT_EQ(still.money, moving.money);
    EXPECT_EQ(still.coinsMade, moving.coinsMade);

    // Moving: the roulette refills, the wheel turns, the hand sweeps, coins fly.
    EXPECT_GT(moving.headChangesInCategory, 1);
    EXPECT_GT(moving.wheelAngles.size(), 10u);
    EXPECT_GT(moving.handXs.size(), 10u);
    EXPECT_EQ(moving.coinsSeen, 20);
    // Still: the heads change at most once (to the opponent), the wheel
    // shows its rest and its end, the hand one place, no coin in the air.
    EXPECT_LE(still.headChangesInCategory, 1);
    EXPECT_LE(still.wheelAngles.size(), 2u);
    EXPECT_EQ(still.handXs.size(), 1u);
    EXPECT_EQ(still.coinsSeen, 0);
}

class ReduceMotionSwitchTest : public GameSceneTest {};

// The switch starts off, reduces motion when turned on and is kept in the
// preference store, so the next start (a new scene) begins reduced.
TEST_F(ReduceMotionSwitchTest, TheSwitchReducesMotionAndIsKeptForTheNextStart) {
    Start();
    const scenes::PlayerSettingsObjects& settings = game.playerSettings;
    Tap(settings.mainMenuButton);
    const auto caption = [&] {
        return settings.reduceMotionToggle->object()
            .FindChild("Caption")
            ->GetComponent<engine::Text>()
            ->text;
    };
    EXPECT_EQ(caption(), "OFF");
    EXPECT_FALSE(MotionPreference::Reduced());

    Tap(settings.reduceMotionToggle);
    EXPECT_EQ(caption(), "ON");
    EXPECT_TRUE(MotionPreference::Reduced());
    EXPECT_EQ(engine::Preferences::GetInt(ToggleButtonReduceMotion::kPreferenceKey), 1);

    MotionPreference::playerChoseReduced = false;
    ToggleButtonReduceMotion::LoadStoredChoice();
    EXPECT_TRUE(MotionPreference::playerChoseReduced);

    // The browser's preference reduces motion whatever the switch says, and
    // the switch shows only the player's own choice.
    Tap(settings.reduceMotionToggle);
    MotionPreference::systemPrefersReduced = true;
    EXPECT_TRUE(MotionPreference::Reduced());
    Tap(settings.closeButton);
    Tap(settings.mainMenuButton);
    EXPECT_EQ(caption(), "OFF");
    EXPECT_EQ(engine::Preferences::GetInt(ToggleButtonReduceMotion::kPreferenceKey, -1), 0);
}

}  // namespace
}  // namespace scene_test
