#pragma once
#include <cstdint>

#include "engine/events/event.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/camera/camera_state.h"
#include "game/game_flow/game_state_dependency.h"

class CameraParentController;

/// The scene-wide owner of the camera set-up: which rig is in use, the camera
/// state that follows the game state, and the routing of the touch input to
/// the free camera rig (one finger pans, two pinch, a double tap zooms).
/// Instance is the last one created and is never cleared (it reads as none
/// once that manager is gone).
class CameraManager : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    /// Which rig a scene uses.
    enum class CameraTypes : std::uint8_t { FREE_CAMERA = 0, TARGET_CAMERA = 1 };
    using StateChange = void(CameraState cameraState);

    static inline engine::Ref<CameraManager> Instance;
    /// Raised on every write of the camera state, also when it is unchanged.
    static inline engine::Event<CameraState> OnCameraStateChange;

    // Editor-set (the scene assembly fills these before the creation step).
    /// The free camera rig (holds the CameraParentController).
    engine::Ref<engine::Object> FreeCamera;
    /// The target camera.
    engine::Ref<engine::Object> TargetCamera;
    /// Raised once at start; the scene wires the camera settings panel's
    /// SetCameraValues to it, which pushes the saved camera values through
    /// the panel's sliders into the rig. (The panel's library builds on this
    /// one, so the manager reaches it through the scene's wiring.)
    engine::Event<> CameraSettings;
    /// Which rig the scene uses; no code changes it after the scene is built.
    CameraTypes CameraType = CameraTypes::FREE_CAMERA;

    CameraState GetCameraState() const { return _cameraState; }
    /// Stores the state and raises OnCameraStateChange with it.
    void SetCameraState(CameraState cameraState);
    /// For the scene assembly: the editor-set starting state, without an event.
    void SetInitialCameraState(CameraState cameraState) { _cameraState = cameraState; }

    /// The input manager's call with the primary pointer's phase, its screen
    /// position in pixels and whether this call is a double-tap zoom request.
    /// Routes to the free rig only when the scene uses it; the first call
    /// after the number of fingers changes passes began, so a gesture never
    /// jumps when a finger is added or lifted. Virtual: the one place where
    /// a scene can take the camera input over.
    virtual void CameraInput(TouchPhase touchPhase, engine::Vector3 mousePosition, bool zoomInput);
    /// The input manager's call for a turn of the mouse wheel (notches,
    /// positive away from the player): zooms the free rig when the scene
    /// uses it.
    void CameraWheelInput(float notches);
    /// Switches the visible rig; leaves CameraType alone.
    void ActivateDeactivateCamera(CameraTypes camType);

    void OnStateChangeMainMenuCallback() override { SetCameraState(MainMenu); }
    void OnStateChangePlayingCallback() override { SetCameraState(Running); }
    void OnStateChangeFinalMomentumCallback() override { SetCameraState(FinalMomentum); }
    void OnStateChangeLevelCompleteCallback() override { SetCameraState(Complete); }
    void OnStateChangeLevelFailCallback() override { SetCameraState(Fail); }

    /// Touches seen at the end of the last routed CameraInput call.
    int PreviousTouchCount() const { return _previousTouchCount; }

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    CameraState _cameraState = MainMenu;
    int _previousTouchCount = 0;
    engine::Ref<CameraParentController> _freeCameraScript;
};
