#pragma once
#include "game/camera/base_camera_state.h"

/// Follows the target only on the chosen world axes and eases towards the
/// fixed rotation lookOffset.
class FollowCameraProAxis : public BaseCameraState {
  public:
    /// Bit flags of the followed axes.
    enum AxisMask : int { X = 1, Y = 2, Z = 4 };

    // Editor-set on the asset.
    /// Followed axes; 0 follows none (the rig does not move).
    int _axis = 0;
    float followSpeed = 4;  ///< 0.1..5
    float lookSpeed = 10;   ///< 0.1..30

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;
};
