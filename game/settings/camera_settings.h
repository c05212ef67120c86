#pragma once
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/camera/base_camera_state.h"
#include "game/camera/camera_follow.h"
#include "game/settings/slider_binder.h"

/// The camera panel: six sliders for the camera's position offset and
/// rotation, bound to whichever rig the scene's CameraManager uses. For
/// the target camera the values live in its behaviour asset (memory only);
/// for the free camera in the saved settings and on the live camera.
///
/// Each slider's value-changed event is wired by the scene to its handler
/// here, so setting a slider from code applies the value only when the value
/// really changes.
class CameraSettings : public engine::Component {
  public:
    // Set by the scene assembly.
    engine::Ref<SliderBinder> CameraPosX;
    engine::Ref<SliderBinder> CameraPosY;
    engine::Ref<SliderBinder> CameraPosZ;
    engine::Ref<SliderBinder> CameraRotX;
    engine::Ref<SliderBinder> CameraRotY;
    engine::Ref<SliderBinder> CameraRotZ;
    /// The target camera's behaviour asset.
    engine::Ref<BaseCameraState> DefaultCameraState;
    /// The free camera.
    engine::Ref<::CameraFollow> CameraFollow;

    /// Shows the stored values on five sliders (position x, y, z, rotation x,
    /// y, in that order); the rotation-z slider keeps what it shows. Also
    /// run on every enable.
    void SetCameraValues();
    /// Restores the stored defaults without touching a slider or the live
    /// camera. For the free camera the Z angle keeps its value.
    void ResetCameraSettings();

    void OnCameraPosXUpdate(float value);
    void OnCameraPosYUpdate(float value);
    void OnCameraPosZUpdate(float value);
    void OnCameraRotXUpdate(float value);
    void OnCameraRotYUpdate(float value);
    void OnCameraRotZUpdate(float value);

  protected:
    void OnEnable() override;

  private:
    enum class Axis { X, Y, Z };
    void ApplyPosition(Axis axis, float value);
    void ApplyRotation(Axis axis, float value);
};
