/*
 * Checks the category wheel from the angle rule up to the state change that a finished spin
 * causes. A click on the button starts the spin and locks the button; frames then turn and brake
 * the wheel; at the end the category is read from the wheel's angle, announced through a static
 * event, and the game moves on to betting if it is still in CATEGORY. The fixture records betting
 * entries and announcements, so the tests can check how often each happened. CategoryText is a
 * separate listener that copies the announcement into its own label.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/quiz/category_selector.h"
#include "game/quiz/category_text.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiz_test {
namespace {

// The lower edge belongs to each quarter: 89.99 is Common and 90 is Unique. Common owns two
// quarters, the first and the last. Negative angles are not wrapped: -200 would wrap to 160, which
// is Unique, yet the result is Common.
TEST(CategoryForAngle, QuartersOfTheWheel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float angle;
        QuestionCategory expected;
    };
    const Case cases[] = {
        {0, QuestionCategory::Common},   {89.99f, QuestionCategory::Common},
        {90, QuestionCategory::Unique},  {179.99f, QuestionCategory::Unique},
        {180, QuestionCategory::Meme},   {269.99f, QuestionCategory::Meme},
        {270, QuestionCategory::Common}, {359.99f, QuestionCategory::Common},
        {-45, QuestionCategory::Common}, {-200, QuestionCategory::Common},
        {nan, QuestionCategory::Meme},  // unchanged: the current one is Meme
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(CategorySelector::CategoryForAngle(c.angle, QuestionCategory::Meme), c.expected);
    }
}

// The wheel on the category screen with its spin button and label, a
// CategoryText elsewhere, and the game in CATEGORY.
class Wheel : public QuizTest {
  protected:
    Wheel() {
        {
            // The references are filled in while the build scope is open, so the components find
            // them once it closes.
            engine::World::Build build(w.world);
            screen = &w.world.CreateObject("CategoryCanvas");
            button = screen->CreateChild("Spin").AddComponent<engine::Button>();
            label = screen->CreateChild("Label").AddComponent<engine::Text>();
            wheel = screen->CreateChild("Wheel").AddComponent<CategorySelector>();
            wheel->_turnButton = button;
            wheel->_selectedCategoryText = label;
            announced = w.world.CreateObject("Announced").AddComponent<engine::Text>();
            categoryText = w.world.CreateObject("CategoryText").AddComponent<CategoryText>();
            categoryText->_categoryText = announced;
        }
        controller->OnGameStateChangeBetting.Add([this] { ++bettingEntries; });
        CategorySelector::OnQuestionCategorySelect.Add(
            [this](QuestionCategory c) { announcements.push_back(c); });
        // One frame runs first, so the components have started before the game enters CATEGORY.
        w.Frame();
        Enter(GameStates::CATEGORY);
    }

    /// Runs frames until the spin is over; returns the seconds it took.
    double SpinToTheEnd() {
        const double start = w.world.time().time;
        for (int i = 0; i < 60 * 10 && wheel->IsSpinning(); ++i) w.Frame();
        return w.world.time().time - start;
    }

    int bettingEntries = 0;
    std::vector<QuestionCategory> announcements;
    engine::Object* screen = nullptr;
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    CategorySelector* wheel = nullptr;
    engine::Text* announced = nullptr;
    CategoryText* categoryText = nullptr;
};

TEST_F(Wheel, BeforeTheFirstSpinTheLabelShowsCommonAndTheSectorTableIsEqualShares) {
    EXPECT_EQ(label->text, "Common");
    // The values are running totals in steps of 360 / 3 = 120. They are not the quarters that
    // CategoryForAngle uses.
    const std::map<QuestionCategory, float> shares{{QuestionCategory::Common, 120},
                                                   {QuestionCategory::Unique, 240},
                                                   {QuestionCategory::Meme, 360}};
    EXPECT_EQ(wheel->QuestionCategorySelection(), shares);
}

TEST_F(Wheel, ASpinBrakesToAStopThenMovesToBettingAndAnnouncesOnce) {
    button->Click();
    EXPECT_FALSE(button->interactable);
    w.Frames(10);
    button->Click();  // ignored: not interactable
    // The ten frames already run are added, because SpinToTheEnd times only its own.
    const double seconds = SpinToTheEnd() + 10 / 60.0;
    EXPECT_GT(seconds, 20 / 10.0);  // at most 34 deg/frame braked at 6..9 per second
    // The slowest case is 34 / 6, about 5.67 s; 35 / 6, about 5.83 s, leaves room for whole
    // frames.
    EXPECT_LT(seconds, 35 / 6.0);
    EXPECT_EQ(bettingEntries, 1);
    EXPECT_TRUE(GameStateManager::Instance->CheckGameState(GameStates::BETTING));
    ASSERT_EQ(announcements.size(), 1u);
    // The category must follow from where the wheel came to rest, so it is worked out again here
    // from the final angle.
    const float angle = std::fmod(wheel->transform().eulerAngles().z, 360.0f);
    EXPECT_EQ(announcements[0], CategorySelector::CategoryForAngle(angle, announcements[0]));
    EXPECT_EQ(wheel->SelectedCategory(), announcements[0]);
    EXPECT_EQ(label->text, QuestionCategoryName(announcements[0]));
    // This text is set by CategoryText through the event, the label above by the wheel itself.
    EXPECT_EQ(announced->text, QuestionCategoryName(announcements[0]));
    EXPECT_TRUE(button->interactable);
}

TEST_F(Wheel, ASpinEndingAfterTheGameLeftCategoryOnlyAnnounces) {
    button->Click();
    w.Frames(5);
    Enter(GameStates::BETTING);  // the roulette got there first
    Enter(GameStates::PLAYING);
    SpinToTheEnd();
    EXPECT_TRUE(GameStateManager::Instance->CheckGameState(GameStates::PLAYING));
    // The single entry is the one made by the test's own Enter call. The end of the spin adds none
    // and does not pull the game back out of PLAYING.
    EXPECT_EQ(bettingEntries, 1);
    EXPECT_EQ(announcements.size(), 1u);
    EXPECT_TRUE(button->interactable);
}

TEST_F(Wheel, ASpinCutShortByHidingTheScreenGivesTheButtonBack) {
    button->Click();
    w.Frames(5);
    screen->SetActive(false);
    // Six seconds is longer than the longest spin, so a spin that had survived the hiding would
    // have announced by now.
    w.RunFor(6);
    EXPECT_TRUE(announcements.empty());
    EXPECT_EQ(bettingEntries, 0);
    EXPECT_TRUE(button->interactable);

    screen->SetActive(true);  // the next level's category screen
    button->Click();
    SpinToTheEnd();
    EXPECT_EQ(announcements.size(), 1u);
    EXPECT_EQ(bettingEntries, 1);
}

TEST_F(Wheel, WhilePausedTheWheelKeepsTurning) {
    button->Click();
    w.Frame();
    // A step of zero seconds stands for a paused game. Braking depends on elapsed time and so does
    // nothing here, while the turn is applied per frame, so the wheel keeps its speed however many
    // such steps run.
    for (int i = 0; i < 200; ++i) w.world.Step(0);
    EXPECT_TRUE(wheel->IsSpinning());
    const float before = wheel->transform().eulerAngles().z;
    w.world.Step(0);
    EXPECT_NE(wheel->transform().eulerAngles().z, before);
    SpinToTheEnd();
    EXPECT_FALSE(wheel->IsSpinning());
}

// Raises the event directly, without a spin. The Unique raised while the component is disabled
// must leave the text empty; after enabling, the next announcement gets through.
TEST_F(Wheel, CategoryTextHearsOnlyWhileEnabled) {
    categoryText->SetEnabled(false);
    CategorySelector::OnQuestionCategorySelect.Raise(QuestionCategory::Unique);
    EXPECT_EQ(announced->text, "");
    categoryText->SetEnabled(true);
    CategorySelector::OnQuestionCategorySelect.Raise(QuestionCategory::Meme);
    EXPECT_EQ(announced->text, "Meme");
}

}  // namespace
}  // namespace quiz_test
