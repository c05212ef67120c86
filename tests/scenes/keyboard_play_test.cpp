#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "tests/scenes/scene_fixture.h"

namespace scene_test {
namespace {

using engine::Key;

class KeyboardPlayTest : public GameSceneTest {
  protected:
    /// Runs frames until a card can be touched (at most `seconds`).
    Swipeable* WaitForCard(double seconds = 12) {
        double t = 0;  // seconds waited, frame by frame
        while (t < seconds) {
            if (Swipeable* card = TouchableCard()) return card;
            w.Frame();
            t += testing_support::FixtureWorld::kFrameTime;
        }
        return nullptr;
    }
    /// The answer key for the top card: right for yes, left for no.
    void AnswerWithKey(bool right, Key yesKey = Key::Right, Key noKey = Key::Left) {
        Swipeable* card = WaitForCard();
        ASSERT_NE(card, nullptr);
        w.Key(card->Answer() == right ? yesKey : noKey);
        w.RunFor(0.3);
    }
};

// Menus, bet and cards from the keyboard alone, as far as the next level.
TEST_F(KeyboardPlayTest, TheKeyboardPlaysAWholeLevel) {
    Start();
    w.Key(Key::Enter);
    EXPECT_EQ(State(), GameStates::CATEGORY);
    w.RunFor(2.6);
    ASSERT_EQ(State(), GameStates::BETTING);
    w.Key(Key::Space);
    ASSERT_EQ(State(), GameStates::PLAYING);

    // Arrows and letters alike; the card goes out the way a drag takes it.
    std::vector<bool> heard;
    SwipeManagerEvents::OnSwipeCard.Add([&heard](bool right) { heard.push_back(right); });
    w.audio.Clear();
    AnswerWithKey(true);
    const std::vector<std::string> sounds = w.audio.names();
    ASSERT_GE(sounds.size(), 3u);
    EXPECT_EQ(sounds[0], "pickup");
    EXPECT_TRUE(sounds[1] == "swipe-yes" || sounds[1] == "swipe-no") << sounds[1];
    AnswerWithKey(false, Key::D, Key::A);
    AnswerWithKey(true, Key::D, Key::A);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(game.score->CurrentCorrectAnswer(), 2);

    w.RunFor(1.5);
    ASSERT_TRUE(State() == GameStates::LEVEL_COMPLETE || State() == GameStates::LEVEL_FAIL);
    const bool won = State() == GameStates::LEVEL_COMPLETE;
    w.Key(Key::Enter);
    w.RunFor(0.1);
    EXPECT_NE(State(), won ? GameStates::LEVEL_COMPLETE : GameStates::LEVEL_FAIL)
        << "NEXT or RETRY was pressed";
}

TEST_F(KeyboardPlayTest, AnswerKeysWaitForATouchableCardAndTakeOneCardEach) {
    Start();
    PlayToLevel();
    // The first play's tutorial holds the cards: a key changes nothing.
    w.Key(Key::Right);
    w.RunFor(0.5);
    EXPECT_EQ(CountSwipes(), 0);
    Swipeable* card = WaitForCard();
    ASSERT_NE(card, nullptr);
    // Two keys in a row: the second comes while no card can be touched.
    w.Key(Key::Right);
    w.Key(Key::Left);
    EXPECT_EQ(TouchableCard(), nullptr);
    w.RunFor(0.3);
    EXPECT_EQ(CountSwipes(), 1);
}

TEST_F(KeyboardPlayTest, EscapeOpensAndClosesTheSettings) {
    Start();
    PlayToLevel();
    w.RunFor(0.5);
    w.Key(Key::Escape);
    EXPECT_EQ(State(), GameStates::SETTINGS);
    w.Key(Key::Escape);
    EXPECT_EQ(State(), GameStates::PLAYING);
}

}  // namespace
}  // namespace scene_test
