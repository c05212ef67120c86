#include "game/camera/camera_manager.h"

#include "engine/loop/world.h"
#include "game/camera/camera_parent_controller.h"
#include "game/util/object_activation.h"

void CameraManager::OnCreate() {
    Instance = this;
}

void CameraManager::OnStart() {
    GameStateDependency::OnStart();
    _freeCameraScript = world().FindComponent<CameraParentController>();
    CameraSettings.Raise();
}

void CameraManager::SetCameraState(CameraState cameraState) {
    _cameraState = cameraState;
    OnCameraStateChange.Raise(cameraState);
}

void CameraManager::CameraInput(TouchPhase touchPhase, engine::Vector3 mousePosition,
                                bool zoomInput) {
    CameraParentController* rig = _freeCameraScript.Get();
    if (CameraType != CameraTypes::FREE_CAMERA || !rig) return;
    const engine::Input& input = world().input();
    const int touches = input.touchCount();
    if (touches >= 2) {
        const TouchPhase phase = _previousTouchCount == 2 ? touchPhase : TouchPhase::Began;
        rig->InputInterpretor(input.GetTouch(0).position, input.GetTouch(1).position, phase);
    } else if (zoomInput) {
        rig->ZoomFull(mousePosition);
    } else {
        const TouchPhase phase = _previousTouchCount == touches ? touchPhase : TouchPhase::Began;
        rig->MoveWithTouch(phase);
    }
    _previousTouchCount = world().input().touchCount();
}

void CameraManager::CameraWheelInput(float notches) {
    CameraParentController* rig = _freeCameraScript.Get();
    if (CameraType == CameraTypes::FREE_CAMERA && rig) rig->ZoomWithWheel(notches);
}

void CameraManager::ActivateDeactivateCamera(CameraTypes camType) {
    switch (camType) {
        case CameraTypes::FREE_CAMERA:
            SetActiveIfAlive(TargetCamera, false);
            SetActiveIfAlive(FreeCamera, true);
            break;
        case CameraTypes::TARGET_CAMERA:
            SetActiveIfAlive(FreeCamera, false);
            SetActiveIfAlive(TargetCamera, true);
            break;
    }
}
