#pragma once
#include "engine/input/input.h"
#include "engine/scene/handle.h"

class BaseCameraState;

/// The phase of the primary pointer or of a touch, as the platform reports
/// it: began 0, moved 1, stationary 2, ended 3, canceled 4.
using TouchPhase = engine::TouchPhase;

/// The camera's own state, following the game state (see CameraManager).
enum CameraState : int {
    MainMenu = 0,
    Running = 1,
    FinalMomentum = 2,
    Complete = 3,
    Fail = 4,
    PlayerZoomed = 5,
    PlayerUnZoomed = 6,
};

/// Pairs a target-camera behaviour with the camera state in which it drives
/// the target camera. The behaviour asset is not owned: it reads as none
/// once its owner is gone.
struct CameraStateInfo {
    engine::Ref<BaseCameraState> cameraState;
    CameraState gameState = MainMenu;
};
