#include "game/duel/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/duel/viewer_animator_controller.h"
#include "game/quiz/vibration_controller.h"
#include "game/services/event_manager.h"
#include "tests/duel/duel_fixture.h"

namespace duel_test {
namespace {

using Progression = EventManager::ProgressionTypes;
using engine::RecordingHaptics;

class UIManagerTest : public DuelTest {
  protected:
    UIManagerTest() {
        auto& root = w.world.CreateObject("UI");
        ui = root.AddComponent<UIManager>();
        auto canvas = [&](const char* name) -> engine::Ref<engine::Object> {
            return &root.CreateChild(name);
        };
        ui->MainMenuCanvas = canvas("MainMenu");
        ui->GamePlayCanvas = canvas("GamePlay");
        ui->CategoryCanvas = canvas("Category");
        ui->BettingCanvas = canvas("Betting");
        ui->StageCompleteCanvas = canvas("Complete");
        ui->StageFailCanvas = canvas("Fail");
        for (int i = 0; i < 2; ++i)
            ui->LevelNumberTextList.push_back(
                root.CreateChild("level").AddComponent<engine::Text>());
        ui->HapticOnImageGO = canvas("HapticOn");
        ui->HapticOffImageGO = canvas("HapticOff");
        ui->_yesNoUI = canvas("YesNo");
        ui->_tutorial = canvas("Tutorial");
        ui->_tutorial->SetActive(false);
        ui->_moneyParent = canvas("Coins");
        ui->_moneyPrefab = engine::Template{"Coin", nullptr};
        ui->_moneyUITransform = canvas("MoneyDisplay");
        ui->_moneyUITransform->transform().SetPosition({900, 1800, 0});

        auto* events = w.world.CreateObject("EventManager").AddComponent<EventManager>();
        events->Services = {&progression};
        w.world.CreateObject("Vibration").AddComponent<VibrationController>();
        levels->_levelNumber = 12;
        player().TutorialFinished = true;
        SetCards(3);
        w.Frame();  // MAIN_MENU
    }

    /// The screens that are active, by name.
    std::vector<std::string> ActiveScreens() const {
        std::vector<std::string> names;
        for (const auto* c : {&ui->MainMenuCanvas, &ui->GamePlayCanvas, &ui->CategoryCanvas,
                              &ui->BettingCanvas, &ui->StageCompleteCanvas, &ui->StageFailCanvas})
            if ((*c)->activeSelf()) names.push_back((*c)->name());
        return names;
    }
    std::size_t Coins() const { return ui->_moneyParent->children().size(); }

    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, EachStateShowsItsScreenAndEveryChangeRewritesTheLevelLabels) {
    struct Case {
        GameStates state;
        const char* screen;  // nullptr: the screen shown before stays
    };
    const Case cases[] = {
        {GameStates::CATEGORY, "Category"},    {GameStates::PAUSE, nullptr},
        {GameStates::BETTING, "Betting"},      {GameStates::PLAYING, "GamePlay"},
        {GameStates::SETTINGS, nullptr},       {GameStates::LEVEL_COMPLETE, "Complete"},
        {GameStates::FINAL_MOMENTUM, nullptr}, {GameStates::LEVEL_FAIL, "Fail"},
        {GameStates::MAIN_MENU, "MainMenu"},
    };
    std::vector<std::string> shown = ActiveScreens();
    EXPECT_EQ(shown, std::vector<std::string>{"MainMenu"});
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.state));
        for (auto& label : ui->LevelNumberTextList) label->text.clear();
        Enter(c.state);
        if (c.screen) shown = {c.screen};
        EXPECT_EQ(ActiveScreens(), shown);
        for (auto& label : ui->LevelNumberTextList) EXPECT_EQ(label->text, "Level 12");
    }
}

TEST_F(UIManagerTest, PlayingShowsTheHapticIconsHidesThePromptAndSendsStart) {
    struct Case {
        bool vibration;
        std::vector<RecordingHaptics::Call> haptics;
    };
    const Case cases[] = {
        {true, {RecordingHaptics::Pattern(engine::HapticType::SoftImpact)}},
        {false, {}},  // asked for, but the vibration controller keeps still
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vibration);
        settings().Vibration = c.vibration;
        w.haptics.Clear();
        progression.records.clear();
        ui->_yesNoUI->SetActive(true);
        Enter(GameStates::PLAYING);
        EXPECT_EQ(ui->HapticOnImageGO->activeSelf(), c.vibration);
        EXPECT_EQ(ui->HapticOffImageGO->activeSelf(), !c.vibration);
        EXPECT_FALSE(ui->_yesNoUI->activeSelf());
        EXPECT_EQ(w.haptics.calls(), c.haptics);
        EXPECT_EQ(progression.records,
                  (std::vector<RecordingProgressionEvents::Record>{{Progression::START, 12}}));
    }
}

TEST_F(UIManagerTest, LevelEndsPlayTheirHapticAndSendTheirEvent) {
    struct Case {
        GameStates state;
        engine::HapticType haptic;
        Progression event;
    };
    const Case cases[] = {
        {GameStates::LEVEL_COMPLETE, engine::HapticType::Success, Progression::COMPLETE},
        {GameStates::LEVEL_FAIL, engine::HapticType::Failure, Progression::FAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.state));
        Enter(GameStates::PLAYING);
        w.haptics.Clear();
        progression.records.clear();
        Enter(c.state);
        EXPECT_EQ(w.haptics.patterns(), std::vector<engine::HapticType>{c.haptic});
        EXPECT_EQ(progression.records,
                  (std::vector<RecordingProgressionEvents::Record>{{c.event, 12}}));
    }
}

TEST_F(UIManagerTest, TheFirstPlayShowsTheTutorialThreeSecondsInAndLaterPlaysHideIt) {
    player().TutorialFinished = false;
    Enter(GameStates::PLAYING);
    w.RunFor(2.95);
    EXPECT_FALSE(ui->_tutorial->activeSelf());
    w.RunFor(0.1);
    EXPECT_TRUE(ui->_tutorial->activeSelf());
    SwipeManager::OnTutorialFinished.Raise();
    EXPECT_FALSE(ui->_tutorial->activeSelf());

    ui->_tutorial->SetActive(true);
    player().TutorialFinished = true;
    Enter(GameStates::PLAYING);
    EXPECT_FALSE(ui->_tutorial->activeSelf());
    w.RunFor(4.0);
    EXPECT_FALSE(ui->_tutorial->activeSelf());
}

TEST_F(UIManagerTest, LeavingPlayingBeforeTheTutorialStartsCancelsIt) {
    struct Case {
        const char* name;
        GameStates leaveTo;
    };
    const Case cases[] = {{"fail button", GameStates::LEVEL_FAIL},
                          {"retry", GameStates::CATEGORY},
                          {"win button", GameStates::LEVEL_COMPLETE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player().TutorialFinished = false;
        Enter(GameStates::PLAYING);
        w.RunFor(1.0);
        Enter(c.leaveTo);
        EXPECT_FALSE(ui->IsTutorialStartPending());
        w.RunFor(3.0);
        EXPECT_FALSE(ui->_tutorial->activeSelf());
    }
}

TEST_F(UIManagerTest, ComingBackFromSettingsResumesWithoutASecondStartAndReschedulesTheTutorial) {
    player().TutorialFinished = false;
    Enter(GameStates::PLAYING);
    w.RunFor(1.0);
    Enter(GameStates::SETTINGS);
    w.RunFor(3.0);
    EXPECT_FALSE(ui->_tutorial->activeSelf());  // not over the settings screen
    Enter(GameStates::PLAYING);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"GamePlay"});
    EXPECT_EQ(progression.Count(Progression::START), 1);
    w.RunFor(2.95);
    EXPECT_FALSE(ui->_tutorial->activeSelf());
    w.RunFor(0.1);
    EXPECT_TRUE(ui->_tutorial->activeSelf());

    // Once the tutorial is done, settings and back schedule nothing.
    SwipeManager::OnTutorialFinished.Raise();
    player().TutorialFinished = true;
    Enter(GameStates::SETTINGS);
    Enter(GameStates::PLAYING);
    EXPECT_FALSE(ui->IsTutorialStartPending());
    EXPECT_EQ(progression.Count(Progression::START), 1);
}

TEST_F(UIManagerTest, ARightAnswerSendsTwentyCoinsThatAreAllGoneOneSecondLater) {
    ScoreManager::OnWrongAnswer.Raise(20);
    EXPECT_EQ(Coins(), 0u);
    ScoreManager::OnCorrectAnswer.Raise(5);
    ASSERT_EQ(Coins(), 20u);
    const engine::Vector3 spawn = ui->_moneyParent->transform().position();
    w.RunFor(0.5);
    for (const auto& coin : ui->_moneyParent->children())
        EXPECT_LE(engine::Distance(coin->transform().position(), spawn), 150.0f + 1e-3f);
    w.RunFor(0.45);
    EXPECT_EQ(Coins(), 20u);
    w.RunFor(0.1);
    EXPECT_EQ(Coins(), 0u);
}

TEST_F(UIManagerTest, ButtonsWinFailRetryAndHaptics) {
    Enter(GameStates::PLAYING);
    ui->OnWinButtonClicked();
    EXPECT_EQ(Current(), GameStates::LEVEL_COMPLETE);
    ui->OnFailButtonClicked();
    EXPECT_EQ(Current(), GameStates::LEVEL_FAIL);
    ui->OnReloadButtonClicked();
    EXPECT_EQ(Current(), GameStates::CATEGORY);

    settings().Vibration = true;
    ui->OnHapticButtonClicked();
    EXPECT_FALSE(settings().Vibration);
    EXPECT_FALSE(ui->HapticOnImageGO->activeSelf());
    EXPECT_TRUE(ui->HapticOffImageGO->activeSelf());
    ui->OnHapticButtonClicked();
    EXPECT_TRUE(settings().Vibration);
    EXPECT_TRUE(ui->HapticOnImageGO->activeSelf());
    EXPECT_FALSE(ui->HapticOffImageGO->activeSelf());
}

TEST_F(UIManagerTest, ViewersStartTheirCycleAtARandomPoint) {
    auto& viewer = w.world.CreateObject("Viewer");
    viewer.SetActive(false);
    auto* animator = viewer.AddComponent<engine::Animator>();
    viewer.AddComponent<ViewerAnimatorController>();
    engine::Random::Seed(7);
    const float expected = engine::Random::Value();
    engine::Random::Seed(7);
    viewer.SetActive(true);
    EXPECT_EQ(animator->GetFloat("cycleOffset"), expected);
}

}  // namespace
}  // namespace duel_test
