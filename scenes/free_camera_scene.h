#pragma once
#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"

class CameraFollow;
class CameraManager;
class CameraParentController;

namespace scenes {

inline constexpr int kFreeCameraSceneBuildIndex = 2;
inline constexpr const char* kFreeCameraSceneName = "FreeCameraScene";
/// The layer of the free camera scene's ground tiles: what a double tap in
/// map view can fly the rig to.
inline constexpr int kFreeCameraGroundLayer = 8;

/// The parts of a built free camera scene that callers drive or look at.
struct FreeCameraSceneObjects {
    engine::Ref<CameraManager> cameras;
    engine::Ref<CameraParentController> rig;
    engine::Ref<CameraFollow> follow;
    engine::Ref<engine::Camera> camera;
};

/// A small scene of its own for the free camera rig: a checkered ground of
/// tiles, the rig with its camera following the rig's root, a level zoom
/// range, the camera manager set to the free camera, the input manager, and a
/// state machine that is PLAYING from the start. One finger pans, two pinch,
/// a double tap zooms; it looks the same in a window and headless. Runs
/// inside a world build (a scene load is one).
FreeCameraSceneObjects BuildFreeCameraScene(engine::Scene& scene);

/// Registers the free camera scene with `world` under its build index and name.
void RegisterFreeCameraScene(engine::World& world);

}  // namespace scenes
