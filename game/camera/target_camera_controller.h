#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/camera/camera_state.h"

class BaseCameraState;

/// Owns the target camera: every frame it picks the behaviour paired with
/// the camera manager's current camera state in CameraStates and runs it
/// once with the frame's step.
///
/// It runs in the late update, with the frame time: the behaviours ease by
/// rates per second and their look and field-of-view steps read the frame
/// time themselves, so a fixed physics step would make them advance at a
/// different pace from their own rotation steps; and after every update,
/// sequence and tween of the frame the target has moved already, so the
/// camera does not trail it by a frame and the drawing that follows shows
/// the camera where it settled. The pointer events of the next frame ray
/// cast from that same pose, the one the player saw.
///
/// Sits on the target camera's object: when the scene switches to the free
/// camera it is switched off with it. A camera state that no record pairs
/// with leaves the camera where it is.
class TargetCameraController : public engine::Component {
  public:
    // Editor-set (the scene assembly fills these before the creation step).
    /// The followed object.
    engine::Ref<engine::Object> Target;
    /// The rig's root (holds the camera among its children); none: this object.
    engine::Ref<engine::Object> CameraRig;
    /// The transform whose local position is the camera's offset from the root.
    engine::Ref<engine::Object> Pivot;
    /// Which behaviour drives the camera in which camera state; the first
    /// record of a state wins.
    std::vector<CameraStateInfo> CameraStates;

    /// The behaviour for `state`, or none.
    BaseCameraState* BehaviourFor(CameraState state) const;
    /// One step: the behaviour of the manager's current camera state, run
    /// with `deltaTime`. The late update runs it with the frame time.
    void Step(float deltaTime);

  protected:
    void OnLateUpdate() override;
};
