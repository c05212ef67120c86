/*
 * Checks that answer events change the player's money and its text, and that the betting screen
 * turns a slider position into a whole bet and starts the level. Both fixtures build their UI on
 * an inactive object, wire its fields and run one frame, so each test decides when the screen
 * opens. Results are read from the shared player data, the widgets and the recorded game state.
 */
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/duel/bet_handler.h"
#include "game/duel/resource_panel_ui.h"
#include "tests/duel/duel_fixture.h"

namespace duel_test {
namespace {

class WalletTest : public DuelTest {
  protected:
    WalletTest() {
        auto& o = w.world.CreateObject("Money");
        o.SetActive(false);
        panel = o.AddComponent<ResourcePanelUI>();
        panel->MoneyText = o.CreateChild("text").AddComponent<engine::Text>();
        w.Frame();
    }
    ResourcePanelUI* panel = nullptr;
};

TEST_F(WalletTest, AnswersMoveTheMoneyNeverBelowZeroAndPunchTheDisplay) {
    struct Case {
        int money;
        bool right;
        int amount;
        int after;
    };
    // Money, right or wrong, amount, money afterwards: 10 - 20 would be -10 and is held at 0,
    // while 100 - 35 = 65 is a plain loss.
    const Case cases[] = {
        {10, false, 20, 0},
        {0, false, 20, 0},
        {100, true, 20, 120},
        {100, false, 35, 65},
    };
    panel->object().SetActive(true);
    w.RunFor(0.3);  // the punch of showing the display is over
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        player().Money = c.money;
        // Counted after the previous punch has run out, so the difference of one belongs to this
        // answer alone.
        const std::size_t tweensBefore = w.world.tweens().ActiveCount();
        (c.right ? ScoreManager::OnCorrectAnswer : ScoreManager::OnWrongAnswer).Raise(c.amount);
        EXPECT_EQ(player().Money, c.after);
        EXPECT_EQ(panel->MoneyText->text, std::to_string(c.after));
        EXPECT_EQ(w.world.tweens().ActiveCount(), tweensBefore + 1);  // the punch
        w.RunFor(0.3);
        EXPECT_EQ(panel->object().transform().localScale(), engine::Vector3::One());
    }
}

TEST_F(WalletTest, TheDisplayShowsTheMoneyWhenEnabledAndHearsNothingWhileDisabled) {
    player().Money = 250;
    panel->object().SetActive(true);
    EXPECT_EQ(panel->MoneyText->text, "250");
    // Only the component is disabled; its object stays active. The unchanged 250 shows that the
    // panel itself applies the amount, not the score keeper.
    panel->SetEnabled(false);
    ScoreManager::OnCorrectAnswer.Raise(20);
    EXPECT_EQ(player().Money, 250);
}

class BetTest : public DuelTest {
  protected:
    BetTest() {
        auto& screen = w.world.CreateObject("Betting");
        screen.SetActive(false);
        bet = screen.AddComponent<BetHandler>();
        auto& widget = screen.CreateChild("slider");
        auto* binder = widget.AddComponent<SliderBinder>();
        binder->valueText = widget.CreateChild("value").AddComponent<engine::Text>();
        slider = widget.CreateChild("track").AddComponent<engine::Slider>();
        slider->SetMaxValue(100);
        slider->onValueChanged.AddWired(binder, &SliderBinder::ValueChange);
        bet->_betSlider = binder;
        bet->_betButton = screen.CreateChild("button").AddComponent<engine::Button>();
        w.Frame();
        // The state is entered while the screen is still hidden, so opening it remains the test's
        // own step.
        Enter(GameStates::BETTING);
    }
    BetHandler* bet = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(BetTest, OpeningShowsTheSliderAndTheButtonRecordsTheWholePartAndStartsTheLevel) {
    // Bypasses the wired ValueChange, so the text checked below has to come from opening the
    // screen.
    slider->SetValueWithoutNotify(37.9f);
    bet->object().SetActive(true);
    EXPECT_EQ(bet->_betSlider->valueText->text, "37.90");
    bet->_betButton->Click();
    // The fraction is cut off, not rounded: 37.9 gives 37, not 38.
    EXPECT_EQ(bet->BetValue(), 37);
    EXPECT_EQ(Current(), GameStates::PLAYING);
    bet->_betButton->Click();  // the screen did not close: PLAYING again
    EXPECT_EQ(stateLog.Count(GameStates::PLAYING), 2);
}

TEST_F(BetTest, TheButtonIsIgnoredOnceTheScreenIsHidden) {
    bet->object().SetActive(true);
    bet->object().SetActive(false);
    bet->_betButton->Click();
    EXPECT_EQ(Current(), GameStates::BETTING);
}

}  // namespace
}  // namespace duel_test
