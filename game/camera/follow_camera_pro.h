#pragma once
#include "game/camera/base_camera_state.h"

/// Eases to one world unit short of the target and takes on the target's
/// rotation turned by lookOffset.
class FollowCameraPro : public BaseCameraState {
  public:
    // Editor-set on the asset.
    float followSpeed = 4;  ///< 0.1..15
    float lookSpeed = 10;   ///< 0.1..30

    void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                      engine::Transform* pivot, float deltaTime) override;

    /// The last unit direction from the rig to the target (zero when the rig
    /// stood on the target).
    engine::Vector3 Direction() const { return dir; }

  private:
    engine::Vector3 dir;
};
