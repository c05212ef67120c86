#pragma once
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Transform;
}

/// The free rig's camera: every physics step it glides towards a point
/// behind its target at the current zoom-out distance and holds a fixed
/// rotation. The zoom is two linked numbers: the distance
/// (ZoomOutOffsetCurrent, between the minimum and ZoomMaxValue) and the
/// fraction ZoomOutCurrentValue (0 fully in, 1 fully out). Its offset, angles
/// and speed are copied into the save data as the camera defaults and edited
/// by the camera settings.
class CameraFollow : public engine::Component {
  public:
    // Editor-set (the scene assembly fills these before the creation step).
    /// The point the camera follows; without one the camera keeps its place
    /// (and still takes its angles).
    engine::Ref<engine::Object> Target;
    /// Offset of the camera from its target, in world axes.
    engine::Vector3 PositionOffset;
    /// Rotation of the camera as Euler angles in degrees.
    engine::Vector3 Angles;
    /// Follow factor per physics step; used clamped to 0..1.
    float Speed = 0;
    /// Current zoom fraction, 0 = fully in, 1 = fully out.
    float ZoomOutCurrentValue = 0;
    /// The camera is in map view (fully zoomed out by pinching).
    bool IsAtTheZoomOutMapView = false;

    float ZoomOutOffsetCurrent() const { return _zoomOutOffsetCurrent; }
    float ZoomMaxValue() const { return _zoomMaxValue; }
    float ZoomMinValue() const { return _zoomMinValue; }
    bool IsFirstPinch() const { return _isFirstPinch; }
    void SetIsFirstPinch(bool first) { _isFirstPinch = first; }
    /// For the scene assembly: the editor-set starting distance.
    void SetZoomOutOffsetCurrent(float distance) { _zoomOutOffsetCurrent = distance; }

    /// One follow step (run every physics step). The factor is per step, not
    /// scaled by the step time.
    void SetOffsetAndAngle();
    /// Fifty follow steps in a row, so the camera settles at once.
    void SetOffsetAndAngleFromEditor();

    void SetCameraZoomMaxValue(float value) { _zoomMaxValue = value; }
    /// Sets the minimum and zooms fully out in the current range.
    void SetCameraZoomMinValue(float value);
    /// Zoom fraction `value` (clamped), the distance interpolated between the bounds.
    void Zoom(float value);
    /// Zoom fraction `value` (clamped), the distance `value` times the
    /// maximum held within the bounds; at 1 or above it is the map view.
    void ZoomPinch(float value);
    void ZoomOutToMapView();

  protected:
    void OnFixedUpdate() override { SetOffsetAndAngle(); }

  private:
    friend class CameraParentController;

    float _zoomMinValue = 0;
    float _zoomOutOffsetCurrent = 0;
    float _zoomMaxValue = 20;
    float _currentSpeed = 0;
    bool _isFirstPinch = true;
};
