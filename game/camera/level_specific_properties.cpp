#include "game/camera/level_specific_properties.h"

#include "engine/loop/world.h"
#include "game/camera/camera_follow.h"
#include "game/camera/camera_manager.h"

void LevelSpecificProperties::OnEnable() {
    const CameraManager* manager = CameraManager::Instance.Get();
    if (!manager || manager->CameraType != CameraManager::CameraTypes::FREE_CAMERA) return;
    // Looked up on enable only (once per level placement), never per frame.
    if (!_cameraFollow) _cameraFollow = world().FindComponent<CameraFollow>(true);
    CameraFollow* follow = _cameraFollow.Get();
    if (!follow || !Properties) return;
    follow->SetCameraZoomMaxValue(Properties->CameraZoomMaxValue);
    follow->SetCameraZoomMinValue(Properties->CameraZoomMinValue);
}
