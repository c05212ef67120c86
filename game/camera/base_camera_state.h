#pragma once
#include "engine/math/vector.h"
#include "engine/scene/handle.h"

/// A target-camera behaviour: a data asset with its own tuning values. Assets
/// are owned by whoever loads them (the scene assembly or the resource
/// registry); others hold them through engine::Ref, which reads as none once
/// the asset is gone.
class BaseCameraState : public engine::Trackable {
  public:
    ~BaseCameraState() override = default;

    /// Local offset of the target camera's pivot.
    engine::Vector3 PosOffset() const { return posOffset; }
    void SetPosOffset(engine::Vector3 offset) { posOffset = offset; }
    /// Rotation offset of the target camera, Euler angles in degrees.
    engine::Vector3 LookOffset() const { return lookOffset; }
    void SetLookOffset(engine::Vector3 offset) { lookOffset = offset; }

  protected:
    BaseCameraState() = default;

    // Editor-set on the asset.
    engine::Vector3 posOffset;
    engine::Vector3 lookOffset;
};
