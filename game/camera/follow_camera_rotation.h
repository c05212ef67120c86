#pragma once
#include "game/camera/base_camera_state.h"

/// Eases onto the target and towards the target's own rotation.
class FollowCameraRotation : public BaseCameraState {
  public:
    // Editor-set on the asset.
    float followSpeed = 4;  ///< 0.1..20
    float lookSpeed = 10;   ///< 0.1..30

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;
};
