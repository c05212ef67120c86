#pragma once
#include "engine/math/vector.h"
#include "engine/scene/component.h"

/// Follows the free camera's target. Its offset, angles and speed are copied
/// into the save data as the camera defaults and edited by the camera settings.
class CameraFollow : public engine::Component {
  public:
    // Editor-set (the scene assembly fills these before the creation step).
    /// Offset of the camera from its target, in world axes.
    engine::Vector3 PositionOffset;
    /// Rotation of the camera as Euler angles in degrees.
    engine::Vector3 Angles;
    /// Follow factor per physics step; used clamped to 0..1.
    float Speed = 0;
};
