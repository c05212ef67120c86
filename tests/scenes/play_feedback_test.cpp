// What a level tells the player as it goes: how far through the deck they
// are, the right answer after a wrong one, and a result screen that comes
// once the coins have landed, with what the level earned.
#include <gtest/gtest.h>

#include <string>

#include "game/duel/level_result_reveal.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

class PlayFeedbackTest : public GameSceneTest {
  protected:
    /// Level 1 (three cards) with its first card touchable.
    void PlayToFirstCard() {
        Start();
        GlobalVariables::GameData->Player.TutorialFinished = true;
        PlayToLevel();
        WaitForCard();
    }
    void WaitForCard() {
        for (int i = 0; i < 120 && !TouchableCard(); ++i) w.Frame();
        ASSERT_NE(TouchableCard(), nullptr);
    }
    bool Shown(const engine::Ref<engine::Object>& o) const { return o && o->activeInHierarchy(); }
    engine::Object& CompleteContent() const {
        return *game.screens->StageCompleteCanvas->FindChild("Content");
    }
    std::string Earned() const {
        return CompleteContent().FindChild("Earned")->GetComponent<engine::Text>()->text;
    }
};

// The counter reads the card in play of the deck's three, up to 3/3.
TEST_F(PlayFeedbackTest, TheCounterFollowsTheDeck) {
    PlayToFirstCard();
    EXPECT_EQ(game.cardCounter->text, "1/3");
    Answer(true);
    EXPECT_EQ(game.cardCounter->text, "2/3");
    WaitForCard();
    Answer(false);
    WaitForCard();
    EXPECT_EQ(game.cardCounter->text, "3/3");
    Answer(true);
    EXPECT_EQ(game.cardCounter->text, "3/3");
}

// A wrong answer shows the card's own answer until the next card can be
// touched; a right answer shows none.
TEST_F(PlayFeedbackTest, AWrongAnswerShowsTheRightOneUntilTheNextCard) {
    PlayToFirstCard();
    Answer(true);
    EXPECT_FALSE(Shown(game.rightAnswerYes) || Shown(game.rightAnswerNo));
    WaitForCard();

    const bool yes = TouchableCard()->Answer();
    Answer(false);
    EXPECT_EQ(Shown(game.rightAnswerYes), yes);
    EXPECT_EQ(Shown(game.rightAnswerNo), !yes);
    w.RunFor(0.45);
    EXPECT_TRUE(Shown(game.rightAnswerYes) || Shown(game.rightAnswerNo));
    WaitForCard();
    EXPECT_FALSE(Shown(game.rightAnswerYes) || Shown(game.rightAnswerNo));
}

// The end screen's content waits for the coins still flying (here the level
// is ended at once, as the debug WIN does, with a right answer's coins in
// the air), then counts up what the level earned.
TEST_F(PlayFeedbackTest, TheResultComesAfterTheLastCoinsWithWhatTheLevelEarned) {
    PlayToFirstCard();
    const int before = Money();
    Answer(false);
    WaitForCard();
    Answer(true);
    w.RunFor(0.3);
    ASSERT_GT(Coins(), 0);
    GameStateManager::Instance->ChangeState(GameStates::LEVEL_COMPLETE);
    w.Frame();
    EXPECT_TRUE(game.screens->StageCompleteCanvas->activeSelf());
    EXPECT_FALSE(CompleteContent().activeSelf());
    while (Coins() > 0 && !CompleteContent().activeSelf()) w.Frame();
    w.Frame();
    ASSERT_TRUE(CompleteContent().activeSelf());
    EXPECT_EQ(Coins(), 0);
    w.RunFor(LevelResultReveal::kCountUpSeconds + 0.1);
    EXPECT_EQ(Money() - before, 0);
    EXPECT_EQ(Earned(), "COINS +0");
}

// Played to its end, the level ends on its usual second and the screen
// shows what it earned: two right answers of 20 and one wrong.
TEST_F(PlayFeedbackTest, APlayedLevelShowsWhatItEarned) {
    PlayToFirstCard();
    const int before = Money();
    for (bool right : {true, false, true}) {
        WaitForCard();
        Answer(right);
    }
    w.RunFor(0.9);
    EXPECT_EQ(State(), GameStates::PLAYING);
    w.RunFor(0.2);
    ASSERT_EQ(State(), GameStates::LEVEL_COMPLETE);
    for (int i = 0; i < 120 && !CompleteContent().activeSelf(); ++i) w.Frame();
    ASSERT_TRUE(CompleteContent().activeSelf());
    EXPECT_EQ(Coins(), 0);
    EXPECT_NE(Earned(), "COINS +20") << "counted up, not shown at once";
    w.RunFor(LevelResultReveal::kCountUpSeconds + 0.1);
    EXPECT_EQ(Money() - before, 20);
    EXPECT_EQ(Earned(), "COINS +20");
}

TEST(LevelResultRevealFormat, SaysWonAndLostCoins) {
    EXPECT_EQ(LevelResultReveal::Format(40), "COINS +40");
    EXPECT_EQ(LevelResultReveal::Format(0), "COINS +0");
    EXPECT_EQ(LevelResultReveal::Format(-20), "COINS -20");
}

}  // namespace
}  // namespace scene_test
