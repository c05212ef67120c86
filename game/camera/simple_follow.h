#pragma once
#include "game/camera/base_camera_state.h"

/// Target-camera behaviour that eases onto the target and towards a fixed
/// look rotation. The running state's asset is the source of the fresh
/// target-camera values of the save data.
class SimpleFollow : public BaseCameraState {
  public:
    // Editor-set on the asset.
    /// Easing rate of the camera's position.
    float followSpeed = 4;
    /// Easing rate of the camera's rotation.
    float lookSpeed = 10;
};
