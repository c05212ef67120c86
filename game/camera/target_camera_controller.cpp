#include "game/camera/target_camera_controller.h"

#include "engine/loop/world.h"
#include "engine/scene/transform.h"
#include "game/camera/base_camera_state.h"
#include "game/camera/camera_manager.h"

BaseCameraState* TargetCameraController::BehaviourFor(CameraState state) const {
    for (const CameraStateInfo& info : CameraStates)
        if (info.gameState == state) return info.cameraState.Get();
    return nullptr;
}

void TargetCameraController::OnLateUpdate() {
    Step(world().time().deltaTime);
}

void TargetCameraController::Step(float deltaTime) {
    const CameraManager* manager = CameraManager::Instance.Get();
    const CameraState state = manager ? manager->GetCameraState() : MainMenu;
    BaseCameraState* behaviour = BehaviourFor(state);
    if (!behaviour) return;
    engine::Object* rig = CameraRig.Get();
    engine::Object* target = Target.Get();
    engine::Object* pivot = Pivot.Get();
    behaviour->UpdateCamera(target ? &target->transform() : nullptr,
                            rig ? rig->transform() : transform(),
                            pivot ? &pivot->transform() : nullptr, deltaTime);
}
