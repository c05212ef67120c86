#pragma once
#include "game/camera/base_camera_state.h"

/// Eases onto the target and towards the fixed look rotation lookOffset.
/// The running state's asset is the source of the fresh target-camera values
/// of the save data.
class SimpleFollow : public BaseCameraState {
  public:
    // Editor-set on the asset.
    /// Easing rate of the camera's position (0.1..5).
    float followSpeed = 4;
    /// Easing rate of the camera's rotation (0.1..30).
    float lookSpeed = 10;

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;
};
