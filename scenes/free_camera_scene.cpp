#include "scenes/free_camera_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The scene's editor-set values, chosen together: at every zoom the ground
// under a horizontal drag follows the finger (the pan speed comes from the
// camera's view, below), and the ground is large enough that the view,
// fully zoomed out, stays on it wherever the bounds let the rig go.
constexpr int kGroundTiles = 11;  // per side
constexpr float kTileSize = 4;
constexpr float kGroundHalf = kGroundTiles * kTileSize * 0.5f;
constexpr float kTileHeight = 0.2f;
constexpr float kZoomIn = 4;    // world units behind the target, fully zoomed in
constexpr float kZoomOut = 12;  // and fully out
constexpr float kPitch = 55;    // degrees the camera looks down
constexpr engine::Vector3 kCameraOffset{0, 2, -2};
constexpr float kDegrees = 3.14159265358979f / 180;

/// The pan speeds (fully in, fully out) at which a horizontal drag through
/// the screen's middle keeps the ground point under the finger. The rig
/// pans speed x pixels / screen width, so the speed must be the width of
/// ground seen there: 2 tan(half the horizontal view) times the distance
/// along the view to the ground, which is the offset's height / sin(pitch)
/// plus the zoom distance, for the rig's pan speed is linear in it too.
engine::Vector2 GroundFollowingMoveRange(const engine::Camera& camera, const CameraFollow& follow,
                                         engine::Screen screen) {
    const float aspect = screen.height > 0
                             ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                             : 1.0f;
    const float widthPerDistance = 2 * std::tan(camera.fieldOfView * 0.5f * kDegrees) * aspect;
    const float toGround = follow.PositionOffset.y / std::sin(follow.Angles.x * kDegrees);
    return {widthPerDistance * toGround, widthPerDistance * (toGround + follow.ZoomMaxValue())};
}

/// Keeps the rig's movement bounds such that the camera's view, at the
/// widest zoom, never leaves the ground: the ground's extent less the
/// ground the view covers around the rig. Worked out again when the screen
/// changes shape (a resized window sees more at the sides).
class GroundBounds : public engine::Component {
  public:
    engine::Ref<CameraParentController> Rig;
    engine::Ref<CameraFollow> Follow;
    engine::Ref<engine::Camera> Camera;

  protected:
    void OnUpdate() override {
        const engine::Screen screen = world().screen();
        if (!Rig || !Follow || !Camera || (screen.width == _width && screen.height == _height))
            return;
        _width = screen.width;
        _height = screen.height;
        const float tanV = std::tan(Camera->fieldOfView * 0.5f * kDegrees);
        const float tanH = tanV * static_cast<float>(screen.width) /
                           static_cast<float>(std::max(screen.height, 1));
        const engine::Quaternion turn = engine::Quaternion::Euler(Follow->Angles);
        const engine::Vector3 eye =
            Follow->PositionOffset - turn * engine::Vector3{0, 0, 1} * Follow->ZoomMaxValue();
        float minX = std::numeric_limits<float>::max(), maxX = -minX;
        float minZ = minX, maxZ = -minX;
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f}) {
                const engine::Vector3 ray = turn * engine::Vector3{sx * tanH, sy * tanV, 1};
                // A corner at or above the horizon sees no ground at all:
                // the pitch keeps every corner below it.
                if (ray.y >= 0) continue;
                const engine::Vector3 hit = eye + ray * (-eye.y / ray.y);
                minX = std::min(minX, hit.x);
                maxX = std::max(maxX, hit.x);
                minZ = std::min(minZ, hit.z);
                maxZ = std::max(maxZ, hit.z);
            }
        // Where the view is wider than the ground, the rig stays centred.
        const auto range = [](float low, float high) {
            return low <= high ? engine::Vector2{low, high}
                               : engine::Vector2{(low + high) / 2, (low + high) / 2};
        };
        const engine::Vector2 x = range(-kGroundHalf - minX, kGroundHalf - maxX);
        const engine::Vector2 z = range(-kGroundHalf - minZ, kGroundHalf - maxZ);
        Rig->SetMoveBoundry(x.x, x.y, z.x, z.y);
    }

  private:
    int _width = -1;
    int _height = -1;
};

/// The scene's data assets, living as long as the scene: the state record
/// and the level's zoom range.
class FreeCameraSceneAssets : public engine::Component {
  public:
    Dovra::GameStatesFactory::GameStateDataScriptable stateRecord;
    LevelSpecificPropertiesScriptable zoomRange{kZoomIn, kZoomOut};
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
    // The tiles' tops are the ground plane y = 0 that the rig pans over.
    tile.transform().SetLocalPosition({static_cast<float>(i) * kTileSize - half, -kTileHeight / 2,
                                       static_cast<float>(j) * kTileSize - half});
    tile.transform().SetLocalScale({kTileSize * 0.95f, kTileHeight, kTileSize * 0.95f});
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
    follow->PositionOffset = kCameraOffset;
    follow->Angles = {kPitch, 0, 0};
    follow->Speed = 0.2f;
    out.camera = cameraObject.AddComponent<engine::Camera>();
    const engine::Ref<engine::Camera> camera = out.camera;
    const engine::Ref<CameraFollow> followRef = follow;
    engine::World* world = &scene.world();
    rig->CameraMoveRange = [camera, followRef, world] {
        if (!camera || !followRef) return engine::Vector2{0, 0};
        return GroundFollowingMoveRange(*camera, *followRef, world->screen());
    };
    auto* bounds = rigObject.AddComponent<GroundBounds>();
    bounds->Rig = rig;
    bounds->Follow = follow;
    bounds->Camera = out.camera;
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
