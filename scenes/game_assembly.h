#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/loop/world.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "scenes/game_scene.h"

class CameraFollow;
struct SO_Question;
class EnemyCardHandler;
namespace engine {
class Light;
}
class SimpleFollow;
class EnemySelector;
namespace Dovra::GameStatesFactory {
class GameStateController;
}

// The game scene is assembled in steps that fill one shared record: the
// managers first, then the 3D stage, then one screen at a time, and last the
// wiring between them. Internal to scenes/.
namespace scenes {

/// Where the 3D parts stand, worked out once from the deck's fixed resting
/// place and the layout screen: the camera looks straight at the card faces.
struct StageLayout {
    engine::Vector3 deckPosition;
    engine::Quaternion deckRotation;
    /// The way the card faces look (the deck's local up).
    engine::Vector3 deckNormal;
    /// Up on the cards' pictures (the deck's local forward).
    engine::Vector3 deckUp;
    engine::Vector3 cameraPosition;
    engine::Quaternion cameraRotation;
};

/// The portrait screen the game is laid out for (1080 x 1920). Any other
/// screen shows at least this much: screens anchor their parts to the edges
/// of the real screen's safe area, and the 3D stage keeps its size in pixels
/// about the screen's centre while a taller or wider screen sees more of it.
inline constexpr engine::Screen kLayoutScreen{};

/// Screen pixels of the portrait layout that the 3D stage and the screens
/// share: where the deck's centre appears and where the opponent stands
/// (kept that far from the top right corner on any screen).
inline constexpr float kDeckScreenY = 820;
inline constexpr engine::Vector2 kOpponentScreenPoint{960, 1710};

/// The deck's question list of `content`: one question asset per level
/// index, as every build of the game scene and every content reload makes it.
std::vector<std::shared_ptr<const SO_Question>> QuestionAssets(const content::GameContent& content);

struct GameAssembly {
    GameAssembly(engine::Scene& s, const content::GameContent& c, const GameSceneOptions& o)
        : scene(s), content(c), options(o) {}

    engine::Scene& scene;
    const content::GameContent& content;
    const GameSceneOptions& options;
    GameSceneObjects out;
    StageLayout stage;

    // Made by the manager step, filled in by later steps.
    engine::Ref<Dovra::GameStatesFactory::GameStateController> stateController;
    engine::Ref<EnemyCardHandler> opponentCardHandler;
    engine::Ref<EnemySelector> selectorMarker;
    engine::Ref<engine::Light> mainLight;
    engine::Ref<CameraFollow> freeCamera;
    /// The target camera rig (root and pivot, made with the stage) and the
    /// free camera rig (made with the managers; the save reads its tuning).
    engine::Ref<engine::Object> targetCameraRig;
    engine::Ref<engine::Object> targetCameraPivot;
    engine::Ref<engine::Object> freeCameraRig;
    /// The target camera's behaviour asset, owned by the scene's assets.
    engine::Ref<SimpleFollow> targetCameraRunningState;
    /// Every level-number label of every screen.
    std::vector<engine::Ref<engine::Text>> levelLabels;

    // --- managers and stage (game_scene.cpp, stage.cpp) ---
    void BuildManagers();
    void BuildStage();
    void BuildDeck();
    void BuildOpponents();
    void RegisterLevelTemplates() const;

    // --- screens (screens.cpp), one function per screen ---
    void BuildDuelBoard();
    void BuildMainMenuScreen();
    void BuildCategoryScreen();
    void BuildBettingScreen();
    void BuildGameScreen();
    void BuildLevelCompleteScreen();
    void BuildLevelFailScreen();
    void BuildSettingsScreen();  // settings_screen.cpp
    void BuildPlayerSettings();  // settings_screen.cpp
    /// The FPS counter and the log console of a development build, then the
    /// level manager's build-type set-up, which shows or hides them.
    void BuildDevelopmentTools();  // settings_screen.cpp
    void BuildQuality();           // settings_screen.cpp

    // --- cameras and touch input (cameras.cpp) ---
    void BuildCameras();

    // --- events between them (game_scene.cpp) ---
    void Wire();
    /// Keyboard play over the finished screens (game_scene.cpp).
    void BuildKeyboard();

    /// A level-number label at the top left of `screen`.
    void AddLevelLabel(engine::Object& screen);
};

}  // namespace scenes
