#pragma once
#include "game/camera/base_camera_state.h"

/// Eases onto the target and turns to face it on the ground plane, then by
/// lookOffset in the facing's own frame.
class FollowCamera : public BaseCameraState {
  public:
    // Editor-set on the asset.
    float followSpeed = 4;  ///< 0.1..5
    float lookSpeed = 10;   ///< 0.1..30

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;
};
