/*
 * Checks the small parts around a quiz card: the ordered picture-to-answer dictionary, the
 * category names, the tutorial arrows and the vibration on a swipe. The dictionary and name tests
 * need no world; the others build single components in the fixture's world and drive them by hand.
 * The vibration test goes through the static event SwipeManager::OnSwipeCard, where the order of
 * subscription decides who hears a swipe first.
 */
#include <gtest/gtest.h>

#include "engine/platform/recording_haptics.h"
#include "engine/render/texture.h"
#include "game/quiz/question_category.h"
#include "game/quiz/so_question.h"
#include "game/quiz/ui_manager_tutorial.h"
#include "game/quiz/vibration_controller.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiz_test {
namespace {

// Keys are compared by texture object, so two pictures both named "cat" are two entries. A refused
// Add must leave the stored answer alone, which is why cat still reads true further down.
TEST(TextureBoolDictionary, KeepsOrderAndOneEntryPerPicture) {
    const auto cat = engine::MakeTexture("cat", 1, 1);
    const auto dog = engine::MakeTexture("dog", 1, 1);
    const auto twin = engine::MakeTexture("cat", 1, 1);  // same name, another picture
    TextureBoolDictionary answers;
    EXPECT_TRUE(answers.Add(dog, false));
    EXPECT_TRUE(answers.Add(cat, true));
    EXPECT_TRUE(answers.Add(twin, false));
    EXPECT_FALSE(answers.Add(cat, false));  // already a key: unchanged
    EXPECT_FALSE(answers.Add(nullptr, true));
    ASSERT_EQ(answers.Count(), 3u);
    EXPECT_EQ(answers[0].first, dog);
    EXPECT_EQ(answers[1].first, cat);
    EXPECT_EQ(answers[2].first, twin);
    // Starts as false so that a true afterwards can come only from the lookup.
    bool answer = false;
    EXPECT_TRUE(answers.TryGetValue(cat.get(), answer));
    EXPECT_TRUE(answer);
    EXPECT_EQ(*answers.Find(twin.get()), false);
    EXPECT_EQ(answers.Find(nullptr), nullptr);

    // Set on an existing key overwrites the answer in place: dog stays at index 0.
    answers.Set(dog, true);
    EXPECT_EQ(answers[0], (TextureBoolDictionary::Entry{dog, true}));
    EXPECT_TRUE(answers.Remove(dog.get()));
    EXPECT_FALSE(answers.ContainsKey(dog.get()));
    EXPECT_EQ(answers.Count(), 2u);
}

TEST(TextureBoolDictionary, BuiltFromRepeatedPicturesKeepsTheFirstPlaceAndTheLastAnswer) {
    const auto cat = engine::MakeTexture("cat", 1, 1);
    const auto dog = engine::MakeTexture("dog", 1, 1);
    // Cat comes twice: it keeps index 0 from its first mention and takes false from its second.
    // The null picture is dropped, leaving two entries.
    const TextureBoolDictionary answers{{cat, true}, {dog, true}, {cat, false}, {nullptr, true}};
    ASSERT_EQ(answers.Count(), 2u);
    EXPECT_EQ(answers[0], (TextureBoolDictionary::Entry{cat, false}));
    EXPECT_EQ(answers[1], (TextureBoolDictionary::Entry{dog, true}));
}

TEST(QuestionCategory, NamesAreTheDisplayTexts) {
    EXPECT_EQ(kQuestionCategoryCount, 3);
    EXPECT_EQ(QuestionCategoryName(QuestionCategory::Common), "Common");
    EXPECT_EQ(QuestionCategoryName(QuestionCategory::Unique), "Unique");
    EXPECT_EQ(QuestionCategoryName(QuestionCategory::Meme), "Meme");
    EXPECT_EQ(static_cast<int>(QuestionCategory::Meme), 2);
}

TEST_F(QuizTest, TutorialArrowsSwitchAndCloseWhateverWasShown) {
    auto& ui = w.world.CreateObject("UIManager");
    auto* overlay = ui.AddComponent<UIManagerTutorial>();
    auto& left = ui.CreateChild("Left");
    auto& right = ui.CreateChild("Right");
    overlay->_leftArrow = &left;
    overlay->_rightArrow = &right;
    EXPECT_EQ(overlay->LeftArrow().Get(), &left);

    // Called twice to show that it sets a state and does not toggle: the right arrow must still be
    // on.
    overlay->SwitchLeftToRight();
    overlay->SwitchLeftToRight();
    EXPECT_FALSE(left.activeSelf());
    EXPECT_TRUE(right.activeSelf());

    for (bool leftShown : {false, true})
        for (bool rightShown : {false, true}) {
            left.SetActive(leftShown);
            right.SetActive(rightShown);
            overlay->CloseArrowUI();
            EXPECT_FALSE(left.activeSelf());
            EXPECT_FALSE(right.activeSelf());
        }
}

TEST_F(QuizTest, AListenerEnabledAgainHearsSwipesBehindTheOnesAddedMeanwhile) {
    engine::RecordingHaptics haptics;
    auto* vibration = w.world.CreateObject("Vibration").AddComponent<VibrationController>();
    std::vector<std::string> order;
    vibration->SetEnabled(false);
    SwipeManager::OnSwipeCard.Raise(true);
    EXPECT_TRUE(haptics.calls().empty());

    // This listener joins while the vibration is disabled. It notes whether a haptic call has been
    // recorded yet, which tells whether it ran before or after the vibration.
    SwipeManager::OnSwipeCard.Add(
        [&](bool) { order.push_back(haptics.calls().empty() ? "other first" : "other second"); });
    vibration->SetEnabled(true);
    SwipeManager::OnSwipeCard.Raise(false);
    EXPECT_EQ(order, std::vector<std::string>{"other first"});
    EXPECT_EQ(haptics.patterns(), std::vector<engine::HapticType>{engine::HapticType::Failure});
}

}  // namespace
}  // namespace quiz_test
