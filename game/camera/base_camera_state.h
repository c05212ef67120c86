#pragma once
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

/// A target-camera behaviour: a data asset with its own tuning values and
/// one per-frame step that eases the camera rig towards the followed target,
/// turns it, and then eases the camera's field of view. Assets are owned by
/// whoever loads them (the scene assembly or the resource registry); others
/// hold them through engine::Ref, which reads as none once the asset is gone.
///
/// An asset keeps working values between calls (the camera it found, the
/// last field of view, ...), so one asset serves one camera.
class BaseCameraState : public engine::Trackable {
  public:
    ~BaseCameraState() override = default;

    // Editor-set on the asset.
    /// Field of view (degrees) eased to while changeFOV is false.
    float deafultFOV = 60;
    /// Ease to targetFOV instead of the default.
    bool changeFOV = false;
    float targetFOV = 90;
    /// Easing rates per second towards targetFOV and deafultFOV (0.01..5).
    float fOVChangeSpeed = 0.25f;
    float defaultFOVChangeSpeed = 1;

    /// One frame of the behaviour. `target` is the followed object (none:
    /// nothing happens), `camera` the rig's root with the actual camera among
    /// its children, `pivot` the transform whose local position is the
    /// camera's offset from the root (none: the offset is left alone).
    /// `deltaTime` is the frame's step in seconds; call once per frame.
    virtual void UpdateCamera(engine::Transform* target, engine::Transform& camera,
                              engine::Transform* pivot, float deltaTime) = 0;
    /// Editor drawing hook; nothing here draws.
    virtual void OnDrawGizmos() {}

    /// Local offset of the target camera's pivot.
    engine::Vector3 PosOffset() const { return posOffset; }
    void SetPosOffset(engine::Vector3 offset) { posOffset = offset; }
    /// Rotation offset of the target camera, Euler angles in degrees.
    engine::Vector3 LookOffset() const { return lookOffset; }
    void SetLookOffset(engine::Vector3 offset) { lookOffset = offset; }

  protected:
    BaseCameraState() = default;

    /// Eases the camera's field of view towards the default (or the target)
    /// by the frame time of the camera's world, not by a deltaTime argument.
    virtual void UpdateFOV(engine::Transform& camera);
    /// Euler(lookOffset), worked out again only when lookOffset has changed
    /// (the settings change it rarely; the behaviours read it every frame).
    engine::Quaternion LookOffsetRotation();
    /// Turns `camera` (world rotation) towards `goal` by Slerp with `t`. A
    /// camera already there, to within float rounding, is left alone: a
    /// camera at rest then costs no Slerp.
    static void TurnTowards(engine::Transform& camera, engine::Quaternion goal, float t);
    /// The follow family's first step: the pivot eases to posOffset.
    void EasePivot(engine::Transform* pivot, float followSpeed, float deltaTime) const;

    // Editor-set on the asset.
    engine::Vector3 posOffset;
    engine::Vector3 lookOffset;

  private:
    /// Looks the camera up among the rig's children once (or again when it
    /// is gone); out of line, so the per-frame step stays small.
    [[gnu::noinline]] engine::Camera* FindCamera(engine::Transform& camera);

    engine::Ref<engine::Camera> cam;
    float currentFOV = 0;
    engine::Vector3 cachedLookOffset;
    engine::Quaternion cachedLookRotation;  // Euler of cachedLookOffset
};

/// a + (b - a) * Clamp01(t), per component (inline: every behaviour runs it
/// each frame).
inline engine::Vector3 EaseVector(engine::Vector3 a, engine::Vector3 b, float t) {
    const float k = engine::Clamp01(t);
    return a + (b - a) * k;
}
