#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "content/game_content.h"
#include "engine/render/camera.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/persistence/level_manager.h"
#include "game/services/local_analytics.h"

class ProgressionEventService;
class IRemoteConfigService;
class SwipeManager;
class ScoreManager;
class UIManager;
class GameStateManager;
class CategorySelector;
class EnemySelectionController;
class EnemyBarController;
class CardCounterText;
class LevelResultReveal;
class SettingsPanelController;
class PlayerSettingsPanel;
class SliderBinder;
namespace engine {
class InputField;
}
class CameraManager;

namespace scenes {

// The two scenes of the game, as the world knows them.
inline constexpr int kBootSceneBuildIndex = 0;
inline constexpr const char* kBootSceneName = "BootScene";
inline constexpr int kGameSceneBuildIndex = 1;
inline constexpr const char* kGameSceneName = "GameScene";

/// How the game scene is set up beyond its content.
struct GameSceneOptions {
    /// Where the progression events go, in this order. Not owned: each must
    /// outlive the scene (tests pass a recording service).
    std::vector<ProgressionEventService*> progressionServices;
    /// The analytics services the EventManager forwards to (both switched
    /// on). Left empty, RegisterScenes gives both scenes the local backends.
    GameServices services;
    LevelManager::BuildTypes buildType = LevelManager::BuildTypes::DEVELOPMENT;
    /// The desktop debug controls: keys R, N, F, W and the win and fail
    /// buttons of the game screen.
    bool debugControls = false;
    /// Called with the scene's parts every time the game scene is built
    /// (front ends and the scripted player attach to them).
    std::function<void(const struct GameSceneObjects&)> onGameSceneBuilt;
};

/// How the boot scene fetches the remote configuration.
struct BootSceneOptions {
    bool remoteConfigActive = false;
    /// The remote values; empty: the data folder's local file.
    std::shared_ptr<IRemoteConfigService> remoteConfigService;
    /// How long the first boot waits for an answer before playing without one.
    float remoteConfigWaitSeconds = 10;
    /// The services the start-up initialises; RegisterScenes gives the boot
    /// scene the game scene's when this is left empty.
    GameServices services;
};

/// The settings screen's controls.
struct SettingsScreenObjects {
    engine::Ref<SettingsPanelController> controller;
    engine::Ref<engine::Button> openButton;  ///< the development gear, on the game screen
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> cameraButton;
    engine::Ref<engine::Button> controlButton;
    engine::Ref<engine::Button> resetProgressButton;
    engine::Ref<engine::InputField> levelField;
    engine::Ref<engine::Button> cameraBackButton;
    engine::Ref<engine::Button> cameraResetButton;
    /// Position x, y, z, rotation x, y, z.
    std::vector<engine::Ref<engine::Slider>> cameraSliders;
    engine::Ref<engine::Button> controlBackButton;
    engine::Ref<engine::Button> controlResetButton;
    engine::Ref<engine::Slider> playerSpeedSlider;
};

/// The player's settings panel, in every build: the gears that open it (one
/// on the main menu, one on the game screen), its switches and CLOSE.
struct PlayerSettingsObjects {
    engine::Ref<PlayerSettingsPanel> controller;
    engine::Ref<engine::Button> mainMenuButton;
    engine::Ref<engine::Button> gameButton;
    engine::Ref<engine::Button> soundToggle;
    engine::Ref<engine::Button> vibrationToggle;
    engine::Ref<engine::Button> reduceMotionToggle;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> version;
};

/// The parts of a built game scene that callers drive or look at: front
/// ends, tests and benchmarks. References read as none once the scene is gone.
struct GameSceneObjects {
    engine::Ref<GameStateManager> states;
    engine::Ref<LevelManager> levels;
    engine::Ref<SwipeManager> deck;
    engine::Ref<ScoreManager> score;
    engine::Ref<UIManager> screens;
    engine::Ref<engine::Camera> camera;
    /// The camera set-up: which rig the scene uses and the camera state.
    engine::Ref<CameraManager> cameras;
    engine::Ref<CategorySelector> wheel;
    engine::Ref<EnemySelectionController> roulette;
    engine::Ref<EnemyBarController> scoreBar;
    /// The card counter of the game screen ("3/7").
    engine::Ref<engine::Text> cardCounter;
    /// After a wrong answer, the right one: the YES and the NO stamps.
    engine::Ref<engine::Object> rightAnswerYes;
    engine::Ref<engine::Object> rightAnswerNo;
    /// When the end screens show their content, and what the level earned.
    engine::Ref<LevelResultReveal> resultReveal;

    engine::Ref<engine::Button> playButton;  ///< main menu: to the category step
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Slider> betSlider;
    engine::Ref<engine::Button> betButton;
    engine::Ref<engine::Button> reloadButton;
    engine::Ref<engine::Button> hapticButton;
    engine::Ref<engine::Button> winButton;   ///< debug controls only
    engine::Ref<engine::Button> failButton;  ///< debug controls only
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;

    /// The board shown in the category and betting steps (wheel and roulette).
    engine::Ref<engine::Object> duelBoard;
    /// The rival banner, shown once the roulette has drawn.
    engine::Ref<engine::Object> opponentCard;

    /// The development settings (camera, controls, level jump, reset),
    /// reached through the development gear, which a released build hides.
    SettingsScreenObjects settings;
    PlayerSettingsObjects playerSettings;
};

/// Fills `scene` with the game: managers with their execution orders, the
/// camera looking at the card deck, the deck, the opponents, the screens of
/// every state and their wiring, and registers the level templates of
/// `content` under "Levels/Level-<name>". Runs inside a world build (a scene
/// load is one), so every field is set before any creation step.
GameSceneObjects BuildGameScene(engine::Scene& scene, const content::GameContent& content,
                                const GameSceneOptions& options);

/// Fills `scene` with the boot step: the remote-configuration controller
/// (which survives scene loads and loads the game scene once) and the
/// handover that always leads on to the game scene.
void BuildBootScene(engine::Scene& scene, const BootSceneOptions& options);

/// Gives the options the services RegisterScenes would: the local analytics
/// backends where none are given, and the boot scene the game scene's.
/// Completing options twice changes nothing.
void CompleteSceneOptions(GameSceneOptions& gameOptions, BootSceneOptions& bootOptions);

/// Registers (or replaces) the game scene alone: its next load builds from
/// `content`. The options should be completed (CompleteSceneOptions), so a
/// replaced game scene keeps sending to the services the boot scene started.
void RegisterGameScene(engine::World& world, std::shared_ptr<const content::GameContent> content,
                       GameSceneOptions gameOptions);

/// Registers both scenes with `world` under their build indexes and names.
/// The content is shared by every load of the game scene.
void RegisterScenes(engine::World& world, std::shared_ptr<const content::GameContent> content,
                    GameSceneOptions gameOptions, BootSceneOptions bootOptions = {});

}  // namespace scenes
