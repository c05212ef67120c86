#pragma once
#include "game/camera/base_camera_state.h"

/// Stays where it is and keeps turning about the vertical axis at
/// rotateSpeed degrees per second, with its pitch easing towards
/// rotateOffset.x and rotateOffset.y, .z on top of the spin.
class RotatorCamera : public BaseCameraState {
  public:
    // Editor-set on the asset.
    float rotateSpeed = 1;      ///< 0..50
    float angleLerpSpeed = 10;  ///< 0..50
    engine::Vector3 rotateOffset;

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;

  private:
    friend class FollowRotatorCamera;
    // The spin shared by both rotators.
    static void Spin(engine::Transform& camera, float rotateSpeed, float angleLerpSpeed,
                     engine::Vector3 rotateOffset, float deltaTime, engine::Vector3& offsetLerping,
                     float& xValue, float& spin, bool& spinning);

    engine::Vector3 offsetLerping;
    float xValue = 0;
    // The yaw without the offset, taken from the rig when the spin starts.
    float spin = 0;
    bool spinning = false;
};
