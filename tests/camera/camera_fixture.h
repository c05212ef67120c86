#pragma once
#include <gtest/gtest.h>

#include "engine/loop/world.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"
#include "game/camera/camera_parent_controller.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_controller.h"
#include "game/game_flow/game_state_data_scriptable.h"
#include "tests/support/fixture_world.h"

namespace camera_test {

/// A state machine, the camera manager (free camera) and the free rig: the
/// root at the origin, its camera one level below, looking straight ahead
/// (angles 0) so that right is +x and forward +z. The fixture's screen is
/// 1080 x 1920.
class CameraTest : public ::testing::Test {
  protected:
    CameraTest() {
        engine::World::Build build(w.world);
        auto* states = w.world.CreateObject("GameStateController")
                           .AddComponent<Dovra::GameStatesFactory::GameStateController>();
        states->GameStateData = &record;
        rigObject = &w.world.CreateObject("FreeCameraRig");
        rig = rigObject->AddComponent<CameraParentController>();
        engine::Object& cameraObject = rigObject->CreateChild("FreeCamera");
        follow = cameraObject.AddComponent<CameraFollow>();
        cameraObject.AddComponent<engine::Camera>();
        cameraObject.tag = engine::Camera::kMainCameraTag;
        targetObject = &w.world.CreateObject("TargetCamera");
        manager = w.world.CreateObject("CameraManager").AddComponent<CameraManager>();
        manager->FreeCamera = rigObject;
        manager->TargetCamera = targetObject;
    }
    ~CameraTest() override { CameraManager::OnCameraStateChange.Clear(); }

    /// Runs the first frame (start steps) and enters `state`.
    void Begin(GameStates state = GameStates::PLAYING) {
        w.Frame();
        adapter.ChangeGameState(state);
    }

    engine::Vector3 RigAt() const { return rigObject->transform().position(); }

    Dovra::GameStatesFactory::GameStateDataScriptable record;
    testing_support::FixtureWorld w;
    GameStateAdapter adapter;
    engine::Object* rigObject = nullptr;
    engine::Object* targetObject = nullptr;
    CameraParentController* rig = nullptr;
    CameraFollow* follow = nullptr;
    CameraManager* manager = nullptr;
};

}  // namespace camera_test

namespace camera_test {

/// Calls the camera manager once per frame, in the update step, the way the
/// input manager does: with `phase` and the pointer's position.
class CameraInputDriver : public engine::Component {
  public:
    bool armed = false;
    TouchPhase phase = TouchPhase::Moved;
    bool zoomInput = false;

  protected:
    void OnUpdate() override {
        if (!armed) return;
        const engine::Vector2 p = world().input().pointerPosition();
        if (CameraManager* m = CameraManager::Instance.Get())
            m->CameraInput(phase, {p.x, p.y, 0}, zoomInput);
    }
};

}  // namespace camera_test
