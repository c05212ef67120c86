#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/rect_transform.h"
#include "game/duel/score_manager.h"
#include "game/duel/ui_manager.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/global_variables.h"
#include "game/quiz/level_events.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"
#include "game/services/recording_progression_events.h"
#include "game/settings/motion_preference.h"
#include "scenes/game_scene.h"
#include "tests/support/fixture_world.h"

namespace scene_test {

/// Small content: level "1" asks about 3 pictures, level "2" about 8, and
/// three opponents.
inline content::GameContent SmallContent() {
    content::GameContent c;
    c.questions.push_back({content::Category::Common,
                           "Is it a fruit?",
                           {{"emoji:🍎", true}, {"emoji:🥕", false}, {"emoji:🍌", true}}});
    content::Question animals{content::Category::Unique, "Can it fly?", {}};
    const char* pictures[] = {"🦅", "🐢", "🦋", "🚗", "🐝", "🐌", "🚀", "🐘"};
    for (int i = 0; i < 8; ++i)
        animals.pictures.push_back({std::string("emoji:") + pictures[i], i % 2 == 0});
    c.questions.push_back(animals);
    c.opponents = {{"Robo", "emoji:🤖", {0.4f, 0.5f, 0.7f, 1}},
                   {"Foxy", "emoji:🦊", {0.9f, 0.5f, 0.2f, 1}},
                   {"Boo", "emoji:👻", {0.7f, 0.7f, 0.9f, 1}}};
    c.levels = {{"1", {0.1f, 0.2f, 0.3f, 1}, {"emoji:🐻"}}, {"2", {0.1f, 0.3f, 0.3f, 1}, {}}};
    c.repeatStartingLevel = 0;
    return c;
}

/// Forgets what a game scene leaves in class-wide state: event listeners,
/// singleton instances and the loaded save data.
inline void ResetSceneStaticState() {
    ClearLevelEventsForTests();
    Singleton<SwipeManager>::ResetForTests();
    Singleton<ScoreManager>::ResetForTests();
    GlobalVariables::GameData.reset();
    MotionPreference::systemPrefersReduced = false;
    MotionPreference::playerChoseReduced = false;
}

/// The game scene built from the real components and played through the
/// scripted pointer. Everything the scene writes into is declared before
/// the world; static state is reset around each test.
class GameSceneTest : public ::testing::Test {
  protected:
    GameSceneTest() {
        ResetSceneStaticState();
        options.progressionServices = {&progression};
        w.world.RegisterScene(scenes::kGameSceneBuildIndex, scenes::kGameSceneName,
                              [this](engine::Scene& scene) {
                                  game = scenes::BuildGameScene(scene, content, options);
                              });
    }
    ~GameSceneTest() override { ResetSceneStaticState(); }

    /// Loads the game scene and runs its first frame (the first MAIN_MENU).
    void Start() {
        w.world.LoadSceneNow(scenes::kGameSceneBuildIndex);
        Dovra::GameStatesFactory::GameStateController::Instance()->OnGameStateChange.Add(
            [this](GameStates s) { trail.push_back(s); });
        w.Frame();
    }

    GameStates State() const { return game.states->GetCurrentGameState(); }

    /// From the main menu or a level reset to PLAYING: the roulette's 2.55 s,
    /// then the bet button.
    void PlayToLevel() {
        if (State() == GameStates::MAIN_MENU) Tap(game.playButton);
        w.RunFor(2.6);
        Tap(game.betButton);
    }

    /// The name of the one screen of the six that is shown ("" if none,
    /// "several" if more than one).
    std::string ShownScreen() const {
        const UIManager& ui = *game.screens;
        std::string shown;
        for (const auto& canvas : {ui.MainMenuCanvas, ui.CategoryCanvas, ui.BettingCanvas,
                                   ui.GamePlayCanvas, ui.StageCompleteCanvas, ui.StageFailCanvas})
            if (canvas && canvas->activeSelf()) shown = shown.empty() ? canvas->name() : "several";
        return shown;
    }

    /// The centre of a UI element on the screen.
    static engine::Vector2 Centre(const engine::Component& element) {
        const auto* rect = element.object().GetComponent<engine::RectTransform>();
        return rect->screenRect().center();
    }
    void Tap(const engine::Ref<engine::Button>& button) { w.Tap(Centre(*button)); }

    /// The one card that can be touched now, or null.
    Swipeable* TouchableCard() const {
        Swipeable* found = nullptr;
        for (const auto& card : game.deck->SwipeableList())
            if (card && card->object().GetComponent<engine::BoxCollider>()->enabled()) {
                if (found) return nullptr;
                found = card.Get();
            }
        return found;
    }
    /// Where a card appears on the screen, through the main camera.
    engine::Vector2 OnScreen(const Swipeable& card) const {
        const engine::Vector3 p = game.camera->WorldToScreenPoint(card.transform().position());
        return {p.x, p.y};
    }
    /// Presses the touchable card and drags it `pixels` sideways (right is
    /// positive) in ten frames, then lets go. Returns the card's answer.
    bool DragTopCard(float pixels) {
        Swipeable* card = TouchableCard();
        EXPECT_NE(card, nullptr);
        if (!card) return false;
        const engine::Vector2 from = OnScreen(*card);
        w.Drag(from, {from.x + pixels, from.y}, 10);
        return card->Answer();
    }
    /// Swipes the touchable card to the side that answers it right or wrong.
    void Answer(bool right) {
        Swipeable* card = TouchableCard();
        ASSERT_NE(card, nullptr);
        const bool yes = card->Answer() == right;
        DragTopCard(yes ? kSwipe : -kSwipe);
    }

    int Coins() const { return static_cast<int>(game.screens->_moneyParent->children().size()); }
    int Money() const { return GlobalVariables::GameData->Player.Money; }
    std::string MoneyLabel() const {
        return game.screens->_moneyUITransform->parent()
            ->FindChild("MoneyText")
            ->GetComponent<engine::Text>()
            ->text;
    }
    int CountSwipes() const {
        return game.score->CurrentCorrectAnswer() + game.score->CurrentWrongAnswer();
    }

    /// Far enough past the release threshold (a seventh of 1080 pixels).
    static constexpr float kSwipe = 250;

    // Journals first: the scene writes into them until the world is gone.
    RecordingProgressionEvents progression;
    std::vector<GameStates> trail;
    content::GameContent content = SmallContent();
    scenes::GameSceneOptions options;
    testing_support::FixtureWorld w;
    scenes::GameSceneObjects game;
};

}  // namespace scene_test
