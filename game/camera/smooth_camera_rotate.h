#pragma once
#include "game/camera/base_camera_state.h"

/// Orbit-style follower: keeps `distance` behind the target and `height`
/// above it, turning to the target's yaw the short way round, and looks
/// straight at it. Eases by the frame time; leaves the field of view alone.
class SmoothCameraRotate : public BaseCameraState {
  public:
    // Editor-set on the asset.
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;
};
