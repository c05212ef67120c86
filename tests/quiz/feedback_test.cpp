#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/platform/recording_haptics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/quiz/correct_wrong_image.h"
#include "game/quiz/question_description_text.h"
#include "game/quiz/question_text_controller.h"
#include "game/quiz/vibration_controller.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiz_test {
namespace {

using engine::RecordingHaptics;

class Vibration : public QuizTest {
  protected:
    Vibration() {
        vibration = w.world.CreateObject("Vibration").AddComponent<VibrationController>();
    }
    void SetSetting(bool on) { GlobalVariables::GameData->Settings.Vibration = on; }

    RecordingHaptics haptics;
    VibrationController* vibration = nullptr;
};

TEST_F(Vibration, SwipesAndRequestsPlayOnlyWhileTheSettingIsOn) {
    EXPECT_EQ(VibrationController::Instance.Get(), vibration);
    SetSetting(false);
    SwipeManager::OnSwipeCard.Raise(true);
    vibration->Haptic(engine::HapticType::SoftImpact);
    vibration->Haptic(std::nullopt);
    EXPECT_TRUE(haptics.calls().empty());

    SetSetting(true);  // read on every call
    SwipeManager::OnSwipeCard.Raise(true);
    SwipeManager::OnSwipeCard.Raise(false);
    vibration->Haptic(engine::HapticType::SoftImpact);
    vibration->Haptic(std::nullopt);
    EXPECT_EQ(haptics.calls(), (std::vector<RecordingHaptics::Call>{
                                   RecordingHaptics::Pattern(engine::HapticType::Success),
                                   RecordingHaptics::Pattern(engine::HapticType::Failure),
                                   RecordingHaptics::Pattern(engine::HapticType::SoftImpact),
                                   RecordingHaptics::Vibration()}));
}

class AnswerImage : public QuizTest {
  protected:
    AnswerImage() {
        engine::World::Build build(w.world);
        correct = w.world.CreateObject("Correct").AddComponent<engine::Image>();
        wrong = w.world.CreateObject("Wrong").AddComponent<engine::Image>();
        flasher = w.world.CreateObject("Flasher").AddComponent<CorrectWrongImage>();
        flasher->_correctImage = correct;
        flasher->_wrongImage = wrong;
    }
    std::pair<bool, bool> Shown() const { return {correct->enabled(), wrong->enabled()}; }

    engine::Image* correct = nullptr;
    engine::Image* wrong = nullptr;
    CorrectWrongImage* flasher = nullptr;
};

TEST_F(AnswerImage, EachSwipeFlashesItsImageForThreeQuartersOfASecond) {
    EXPECT_EQ(Shown(), std::make_pair(false, false));
    SwipeManager::OnSwipeCard.Raise(true);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
    w.RunFor(0.7);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
    w.RunFor(0.1);
    EXPECT_EQ(Shown(), std::make_pair(false, false));
    EXPECT_TRUE(correct->object().activeSelf());
}

TEST_F(AnswerImage, AnOlderSwipesHidingCutsANewerImageShort) {
    SwipeManager::OnSwipeCard.Raise(true);
    w.RunFor(0.5);
    SwipeManager::OnSwipeCard.Raise(false);
    EXPECT_EQ(Shown(), std::make_pair(false, true));
    w.RunFor(0.3);  // 0.8 s after the first swipe, 0.3 s after the second
    EXPECT_EQ(Shown(), std::make_pair(false, false));
}

// The question panel's introduction on a screen canvas.
class Introduction : public QuizTest {
  protected:
    Introduction() {
        {
            engine::World::Build build(w.world);
            auto& canvas = w.world.CreateObject("Canvas");
            engine::AddScreenCanvas(canvas);
            panel = &canvas.CreateChild("Panel");
            rect = panel->AddComponent<engine::RectTransform>();
            fg = panel->CreateChild("FG").AddComponent<engine::Image>();
            fg->color = {0.2f, 0.4f, 0.6f, 1};
            animator = panel->AddComponent<engine::Animator>();
            intro = panel->AddComponent<QuestionTextController>();
            intro->_fgImage = fg;
            intro->_questionAnimator = animator;
            intro->_rectTransform = rect;
            intro->SetEnabled(false);
        }
        controller->OnGameStateChangePlaying.Add([this] { ++playingEntries; });
        w.Frame();
    }
    void Start() {
        rect->sizeDelta = {10, 10};
        rect->SetAnchoredPosition({50, 80});
        intro->SetEnabled(true);
    }
    void ExpectStartingLayout() const {
        EXPECT_EQ(rect->anchorMin, (engine::Vector2{0, 0.5f}));
        EXPECT_EQ(rect->anchorMax, (engine::Vector2{1, 0.5f}));
        EXPECT_EQ(rect->sizeDelta, (engine::Vector2{-70, 300}));
        EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{0, 0}));
        EXPECT_EQ(fg->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    }

    int playingEntries = 0;
    engine::Object* panel = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* fg = nullptr;
    engine::Animator* animator = nullptr;
    QuestionTextController* intro = nullptr;
};

TEST_F(Introduction, FadesMovesAndStartsPlayAfterTwoAndAQuarterSeconds) {
    Start();
    ExpectStartingLayout();
    w.RunFor(1.25);
    EXPECT_NEAR(fg->color.a, 0, 1e-6f);
    EXPECT_EQ(fg->color.r, 0.2f);
    EXPECT_EQ(animator->currentState(), "RectTransformMove");
    w.RunFor(0.95);
    EXPECT_EQ(playingEntries, 0);
    w.RunFor(0.05);
    EXPECT_EQ(playingEntries, 1);
    w.RunFor(3);
    EXPECT_EQ(playingEntries, 1);
}

TEST_F(Introduction, DisablingItMidwayCancelsPlayAndPutsThePanelBack) {
    Start();
    w.RunFor(0.75);  // halfway through the fade
    intro->SetEnabled(false);
    ExpectStartingLayout();
    w.RunFor(3);
    EXPECT_EQ(playingEntries, 0);
    EXPECT_EQ(fg->color.a, 1.0f);

    intro->SetEnabled(true);  // the whole introduction again
    w.RunFor(2.2);
    EXPECT_EQ(playingEntries, 0);
    w.RunFor(0.1);
    EXPECT_EQ(playingEntries, 1);
}

TEST_F(QuizTest, QuestionLabelShowsTheSentenceOnEnableAndGetsItsMarginsBackOnReset) {
    auto* deck = w.world.CreateObject("SwipeManager").AddComponent<SwipeManager>();
    auto first = Question({true});
    auto second = std::make_shared<SO_Question>();
    second->QuestionDescription = "Is it a dog?";
    deck->_questionList = {first, second};

    QuestionDescriptionText* label = nullptr;
    engine::Text* text = nullptr;
    engine::Object* panel = nullptr;
    {
        engine::World::Build build(w.world);
        panel = &w.world.CreateObject("QuestionPanel");
        text = panel->AddComponent<engine::Text>();
        label = panel->AddComponent<QuestionDescriptionText>();
        label->_selectedQuestionText = text;
        label->_marginX = 1;
        label->_marginZ = 2;
        label->_marginY = 3;
        label->_marginW = 4;
    }
    EXPECT_EQ(text->text, "Is it a cat?");
    w.Frame();  // the label subscribes to the level resets at start

    panel->SetActive(false);
    levels->_levelIndex = 1;
    panel->SetActive(true);
    EXPECT_EQ(text->text, "Is it a dog?");

    text->margins = {9, 9, 9, 9};
    levels->OnResetScene.Raise();
    EXPECT_EQ(text->margins, (engine::TextMargins{1, 3, 2, 4}));
}

}  // namespace
}  // namespace quiz_test
