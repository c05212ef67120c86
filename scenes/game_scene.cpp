#include "scenes/game_scene.h"

#include <utility>

#include "engine/loop/world.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_parent_controller.h"
#include "game/duel/enemy_bar_controller.h"
#include "game/duel/enemy_selection_controller.h"
#include "game/duel/enemy_selector.h"
#include "game/duel/keyboard_play.h"
#include "game/duel/score_manager.h"
#include "game/duel/ui_manager.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/log_manager.h"
#include "game/persistence/save_load_controller.h"
#include "game/persistence/stage_controllers.h"
#include "game/quiz/category_selector.h"
#include "game/quiz/level_resume.h"
#include "game/quiz/sound_controller.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/vibration_controller.h"
#include "game/services/event_manager.h"
#include "game/settings/slider_binder.h"
#include "game/util/object_activation.h"
#include "scenes/game_assembly.h"
#include "scenes/game_scene_assets.h"
#include "scenes/ui_kit.h"

namespace scenes {
namespace {

using Dovra::GameStatesFactory::GameStateController;

/// The level a fresh save starts at.
constexpr int kStartingLevelNumber = 1;

/// Wires `event` to switch `object` on or off, as an editor wires a state
/// event to an object's activation.
void WireActivation(engine::Event<>& event, const engine::Ref<engine::Object>& object,
                    bool active) {
    event.AddWired([object, active] { SetActiveIfAlive(object, active); });
}

}  // namespace

void GameAssembly::AddLevelLabel(engine::Object& screen) {
    engine::Text& label =
        ui::Label(screen, "LevelLabel", "Level 1", 48, ui::kTopLeft, {190, -60}, {340, 90});
    levelLabels.emplace_back(&label);
}

void GameAssembly::BuildManagers() {
    // The state machine and the scene's data assets.
    engine::Object& stateObject = scene.CreateObject("GameStateController");
    auto* assets = stateObject.AddComponent<GameSceneAssets>();
    auto* controller = stateObject.AddComponent<GameStateController>();
    controller->GameStateData = &assets->stateRecord;
    stateController = controller;
    // Decides on every PLAYING whether a level resumes; after the controller.
    stateObject.AddComponent<LevelResume>();

    // The free camera rig's tuning and the target camera's running state:
    // the first launch saves their values as the camera defaults.
    engine::Object& rig = scene.CreateObject("FreeCameraRig");
    auto* rigController = rig.AddComponent<CameraParentController>();
    rigController->CameraMoveFactor = 0.5f;
    rigController->SetMoveFactor(0.5f);
    auto* follow = rig.CreateChild("FreeCamera").AddComponent<CameraFollow>();
    follow->PositionOffset = {0, 8, -8};
    follow->Angles = {45, 0, 0};
    follow->Speed = 0.1f;
    freeCamera = follow;
    freeCameraRig = &rig;
    // The target camera holds the stage viewpoint: no pivot offset, and the
    // viewpoint's rotation as the look rotation.
    assets->targetCameraRunningState.SetPosOffset({0, 0, 0});
    assets->targetCameraRunningState.SetLookOffset(stage.cameraRotation.EulerAngles());
    targetCameraRunningState = &assets->targetCameraRunningState;

    // Their classes carry the start order: the save loads before the level
    // manager reads it, and both before the listeners and the first state.
    engine::Object& saveObject = scene.CreateObject("SaveLoadController");
    auto* save = saveObject.AddComponent<SaveLoadController>();
    save->FreeCameraParentController = rigController;
    save->FreeCameraCameraFollow = follow;
    save->TargetCameraRunningState = &assets->targetCameraRunningState;

    engine::Object& environment = scene.CreateObject("Environment");
    environment.transform().SetPosition(stage.deckPosition);

    engine::Object& levelObject = scene.CreateObject("LevelManager");
    auto* levels = levelObject.AddComponent<LevelManager>();
    for (const content::Level& level : content.levels)
        levels->LevelResourcePaths.push_back(level.name);
    levels->RepeatStartingLevel = content.repeatStartingLevel;
    levels->EnvironmentPosition = &environment;
    levels->BuildType = options.buildType;
    levels->_levelNumber = kStartingLevelNumber;
    levelObject.AddComponent<LogManager>();
    if (options.debugControls) levelObject.AddComponent<TestLogic>();
    out.levels = levels;

    auto* events = scene.CreateObject("EventManager").AddComponent<EventManager>();
    events->UseGameAnalytics = true;
    events->UseByteBrew = true;
    events->GameAnalytics = options.services.gameAnalytics;
    events->ByteBrew = options.services.byteBrew;
    events->Services = options.progressionServices;
    scene.CreateObject("VibrationController").AddComponent<VibrationController>();
    scene.CreateObject("SoundController").AddComponent<SoundController>();

    // Enabled before every other listener of the answer events, so the
    // score bar's draw sees the answer being handled already counted.
    out.score = scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    out.screens = scene.CreateObject("UIManager").AddComponent<UIManager>();
    out.states = scene.CreateObject("GameStateManager").AddComponent<GameStateManager>();
}

void GameAssembly::Wire() {
    GameStateController& states = *stateController;
    SwipeManager* deck = out.deck.Get();
    ScoreManager* score = out.score.Get();
    UIManager* screens = out.screens.Get();
    EnemyBarController* bar = out.scoreBar.Get();

    // The duel's numbers from the content's tuning.
    const content::Tuning& tuning = content.tuning;
    score->_swipeScore = tuning.fixedAmount;
    score->_drawCompletesLevel = tuning.drawCompletesLevel;
    bar->Tuning = {tuning.opponentFirstAnswer,
                   tuning.opponentAhead,
                   tuning.opponentEven,
                   tuning.opponentBehind,
                   {}};
    for (const content::Tuning::Ceiling& ceiling : tuning.earlyCeiling)
        bar->Tuning.earlyCeiling.push_back({ceiling.lastLevelIndex, ceiling.maxOpponentScore});

    // The deck, the score keeper, the roulette and the bar follow the states
    // through the controller's per-state events.
    states.OnGameStateChangeCategory.AddWired(deck, &SwipeManager::OnCategoryState);
    states.OnGameStateChangeCategory.AddWired(out.roulette.Get(),
                                              &EnemySelectionController::OnCategoryState);
    states.OnGameStateChangePlaying.AddWired(deck, &SwipeManager::OnGameplayState);
    states.OnGameStateChangePlaying.AddWired(score, &ScoreManager::OnGameplayState);
    states.OnGameStateChangeLevelComplete.AddWired(score, &ScoreManager::OnLevelCompleteState);
    states.OnGameStateChangeLevelComplete.AddWired(bar, &EnemyBarController::OnLevelCompleteState);
    states.OnGameStateChangeLevelComplete.AddWired(deck, &SwipeManager::OnLevelCompleteState);
    states.OnGameStateChangeLevelFail.AddWired(score, &ScoreManager::OnLevelFailState);
    states.OnGameStateChangeLevelFail.AddWired(bar, &EnemyBarController::OnLevelFailState);
    states.OnGameStateChangeLevelFail.AddWired(deck, &SwipeManager::OnLevelFailState);

    // The wheel and the roulette stay up through the category and betting
    // steps, so a spin runs to its end and announces its category even when
    // the roulette has moved the game on to betting meanwhile.
    WireActivation(states.OnGameStateChangeMainMenu, out.duelBoard, false);
    WireActivation(states.OnGameStateChangeCategory, out.duelBoard, true);
    WireActivation(states.OnGameStateChangeBetting, out.duelBoard, true);
    WireActivation(states.OnGameStateChangePlaying, out.duelBoard, false);
    WireActivation(states.OnGameStateChangeLevelComplete, out.duelBoard, false);
    WireActivation(states.OnGameStateChangeLevelFail, out.duelBoard, false);

    // Each level's end also reports the money it left, as a design event,
    // before the screens send the end's progression event and flush.
    const auto reportCoins = [] {
        EventManager* events = EventManager::Instance.Get();
        const LevelManager* levels = LevelManager::Instance.Get();
        if (events && levels && GlobalVariables::GameData)
            events->SendCustomEvent("Coins", levels->_levelNumber,
                                    GlobalVariables::GameData->Player.Money);
    };
    states.OnGameStateChangeLevelComplete.AddWired(reportCoins);
    states.OnGameStateChangeLevelFail.AddWired(reportCoins);

    // The roulette's marker lights up once the opponent is drawn.
    const engine::Ref<EnemySelector> marker = selectorMarker;
    states.OnGameStateChangeCategory.AddWired([marker] {
        if (marker) marker->SetSelectorImageActivation(false);
    });
    states.OnGameStateChangeBetting.AddWired([marker] {
        if (marker) marker->SetSelectorImageActivation(true);
    });

    // Buttons. The main menu's button stands in for a tap anywhere, which
    // moves the game on to the category step.
    const engine::Ref<GameStateManager> manager = out.states;
    // A release anywhere already starts the game (the input manager), so the
    // button moves on only from the main menu: one start per release,
    // whichever of the two hears it first.
    out.playButton->onClick.AddWired([manager] {
        if (manager && manager->GetCurrentGameState() == GameStates::MAIN_MENU)
            manager->ChangeState(GameStates::CATEGORY);
    });
    out.reloadButton->onClick.AddWired(screens, &UIManager::OnReloadButtonClicked);
    out.hapticButton->onClick.AddWired(screens, &UIManager::OnHapticButtonClicked);
    if (out.winButton) out.winButton->onClick.AddWired(screens, &UIManager::OnWinButtonClicked);
    if (out.failButton) out.failButton->onClick.AddWired(screens, &UIManager::OnFailButtonClicked);
    auto* next = out.nextButton->object().AddComponent<StageCompleteController>();
    out.nextButton->onClick.AddWired(next,
                                     &StageCompleteController::OnLevelCompleteNextButtonClicked);
    auto* retry = out.retryButton->object().AddComponent<StageFailController>();
    out.retryButton->onClick.AddWired(retry, &StageFailController::OnLevelFailRetryButtonClicked);

    // The bet slider rewrites its value label on every change.
    if (auto* binder = out.betSlider->object().GetComponentInParent<SliderBinder>())
        out.betSlider->onValueChanged.AddWired(binder, &SliderBinder::ValueChange);

    screens->LevelNumberTextList = levelLabels;
    deck->_uiManager = screens;
}

void GameAssembly::BuildKeyboard() {
    auto* keys = scene.CreateObject("KeyboardPlay").AddComponent<KeyboardPlay>();
    keys->Deck = out.deck;
    keys->MainButtons = {out.playButton, out.spinButton, out.betButton, out.nextButton,
                         out.retryButton};
    // The player's panel first; the development one where it is built.
    keys->SettingsCloseButtons = {out.playerSettings.closeButton, out.settings.closeButton};
    keys->SettingsOpenButtons = {out.playerSettings.gameButton, out.playerSettings.mainMenuButton,
                                 out.settings.openButton};
}

GameSceneObjects BuildGameScene(engine::Scene& scene, const content::GameContent& content,
                                const GameSceneOptions& options) {
    // A scene load is a build already; a direct call needs its own, so that
    // no creation step runs before every field below is set.
    engine::World::Build build(scene.world());
    GameAssembly a(scene, content, options);
    a.BuildStage();
    a.BuildManagers();
    a.BuildDeck();
    a.BuildOpponents();
    a.RegisterLevelTemplates();
    a.BuildDuelBoard();
    a.BuildMainMenuScreen();
    a.BuildCategoryScreen();
    a.BuildBettingScreen();
    a.BuildGameScreen();
    a.BuildLevelCompleteScreen();
    a.BuildLevelFailScreen();
    a.BuildSettingsScreen();
    a.BuildPlayerSettings();
    a.BuildDevelopmentTools();
    a.BuildQuality();
    a.BuildCameras();
    a.Wire();
    a.BuildKeyboard();
    return a.out;
}

void CompleteSceneOptions(GameSceneOptions& gameOptions, BootSceneOptions& bootOptions) {
    // One set of services for the whole run: the boot scene starts them,
    // the game scene sends to them.
    if (!gameOptions.services.gameAnalytics && !gameOptions.services.byteBrew)
        gameOptions.services = GameServices::Local();
    if (!bootOptions.services.gameAnalytics && !bootOptions.services.byteBrew &&
        !bootOptions.services.socialSdk)
        bootOptions.services = gameOptions.services;
}

void RegisterGameScene(engine::World& world, std::shared_ptr<const content::GameContent> content,
                       GameSceneOptions gameOptions) {
    world.RegisterScene(
        kGameSceneBuildIndex, kGameSceneName,
        [content = std::move(content), gameOptions = std::move(gameOptions)](engine::Scene& scene) {
            GameSceneObjects objects = BuildGameScene(scene, *content, gameOptions);
            if (gameOptions.onGameSceneBuilt) gameOptions.onGameSceneBuilt(objects);
        });
}

void RegisterScenes(engine::World& world, std::shared_ptr<const content::GameContent> content,
                    GameSceneOptions gameOptions, BootSceneOptions bootOptions) {
    CompleteSceneOptions(gameOptions, bootOptions);
    world.RegisterScene(kBootSceneBuildIndex, kBootSceneName,
                        [bootOptions = std::move(bootOptions)](engine::Scene& scene) {
                            BuildBootScene(scene, bootOptions);
                        });
    RegisterGameScene(world, std::move(content), std::move(gameOptions));
}

}  // namespace scenes
