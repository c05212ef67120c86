#pragma once
#include "game/camera/base_camera_state.h"
#include "game/camera/rotator_camera.h"

/// Eases onto the target while spinning like RotatorCamera.
class FollowRotatorCamera : public BaseCameraState {
  public:
    // Editor-set on the asset.
    float followSpeed = 4;      ///< 0.1..5
    float rotateSpeed = 1;      ///< 0..50
    float angleLerpSpeed = 10;  ///< 0..50
    engine::Vector3 rotateOffset;

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;

  private:
    engine::Vector3 offsetLerping;
    float xValue = 0;
    float spin = 0;
    bool spinning = false;
};
