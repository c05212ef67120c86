#include "scenes/free_camera_scene.h"

#include "engine/loop/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_parent_controller.h"
#include "game/camera/level_specific_properties.h"
#include "game/game_flow/execution_order.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "game/input/input_manager.h"

namespace scenes {
namespace {

constexpr int kGroundTiles = 9;  // per side
constexpr float kTileSize = 2;

/// The scene's data assets, living as long as the scene: the state record
/// and the level's zoom range.
class FreeCameraSceneAssets : public engine::Component {
  public:
    Dovra::GameStatesFactory::GameStateDataScriptable stateRecord;
    LevelSpecificPropertiesScriptable zoomRange{5, 20};
};

/// Puts the scene into PLAYING once every listener has subscribed: the
/// free rig pans only while the game plays.
class EnterPlaying : public engine::Component {
  protected:
    void OnStart() override { GameStateAdapter().ChangeGameState(GameStates::PLAYING); }
};

void AddTile(engine::Object& ground, int i, int j) {
    engine::Object& tile = ground.CreateChild("Tile");
    const float half = (kGroundTiles - 1) * kTileSize * 0.5f;
    tile.transform().SetLocalPosition(
        {static_cast<float>(i) * kTileSize - half, 0, static_cast<float>(j) * kTileSize - half});
    tile.transform().SetLocalScale({kTileSize * 0.95f, 0.2f, kTileSize * 0.95f});
    tile.layer = kFreeCameraGroundLayer;
    tile.AddComponent<engine::BoxCollider>();
    auto* renderer = tile.AddComponent<engine::Renderer>();
    renderer->mesh = "cube";
    auto material = std::make_shared<engine::Material>("Tile");
    const bool dark = (i + j) % 2 == 0;
    material->color =
        dark ? engine::Color{0.2f, 0.45f, 0.3f, 1} : engine::Color{0.8f, 0.85f, 0.7f, 1};
    if (i == kGroundTiles / 2 && j == kGroundTiles / 2) material->color = {0.9f, 0.4f, 0.2f, 1};
    renderer->SetSharedMaterial(material);
}

}  // namespace

FreeCameraSceneObjects BuildFreeCameraScene(engine::Scene& scene) {
    engine::World::Build build(scene.world());
    FreeCameraSceneObjects out;

    engine::Object& stateObject = scene.CreateObject("GameStateController");
    auto* assets = stateObject.AddComponent<FreeCameraSceneAssets>();
    auto* states = stateObject.AddComponent<Dovra::GameStatesFactory::GameStateController>();
    states->GameStateData = &assets->stateRecord;
    auto* playing = scene.CreateObject("EnterPlaying").AddComponent<EnterPlaying>();
    playing->SetExecutionOrder(kFirstStateExecutionOrder);

    engine::Object& ground = scene.CreateObject("Ground");
    for (int i = 0; i < kGroundTiles; ++i)
        for (int j = 0; j < kGroundTiles; ++j) AddTile(ground, i, j);
    scene.CreateObject("Light").AddComponent<engine::Light>();

    // The rig's camera follows the rig's root, which the pan moves.
    engine::Object& rigObject = scene.CreateObject("FreeCameraRig");
    auto* rig = rigObject.AddComponent<CameraParentController>();
    rig->LayerMask = 1u << kFreeCameraGroundLayer;
    rig->SetMoveFactor(0.5f);
    engine::Object& cameraObject = rigObject.CreateChild("FreeCamera");
    cameraObject.tag = engine::Camera::kMainCameraTag;
    auto* follow = cameraObject.AddComponent<CameraFollow>();
    follow->Target = &rigObject;
    follow->PositionOffset = {0, 2, -2};
    follow->Angles = {50, 0, 0};
    follow->Speed = 0.2f;
    out.camera = cameraObject.AddComponent<engine::Camera>();
    out.rig = rig;
    out.follow = follow;

    auto* cameras = scene.CreateObject("CameraManager").AddComponent<CameraManager>();
    cameras->CameraType = CameraManager::CameraTypes::FREE_CAMERA;
    cameras->FreeCamera = &rigObject;
    out.cameras = cameras;

    // The level's zoom range: every enable starts fully zoomed out in it.
    // After the manager, so the manager has published itself by then.
    auto* level = scene.CreateObject("Level").AddComponent<LevelSpecificProperties>();
    level->Properties = &assets->zoomRange;

    scene.CreateObject("InputManager").AddComponent<InputManager>();
    return out;
}

void RegisterFreeCameraScene(engine::World& world) {
    world.RegisterScene(kFreeCameraSceneBuildIndex, kFreeCameraSceneName,
                        [](engine::Scene& scene) { BuildFreeCameraScene(scene); });
}

}  // namespace scenes
