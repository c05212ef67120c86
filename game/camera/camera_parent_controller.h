#pragma once
#include <cstdint>
#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "game/camera/camera_state.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_dependency.h"

class CameraFollow;

/// The free camera rig's root. It pans over the ground plane under a
/// one-finger drag and changes the zoom of its camera (a CameraFollow on the
/// rig or below it) under a pinch or a double tap. All touches arrive
/// through the camera manager; the rig reads only the pointer position.
class CameraParentController : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    // Editor-set (the scene assembly fills these before the creation step).
    /// Not used by the rig; the first launch stores it as the saved camera move factor.
    float CameraMoveFactor = 0;
    /// Layers the double-tap ray hits in map view.
    std::uint32_t LayerMask = 0xFFFFFFFFu;
    /// True while the game state is SETTINGS; blocks panning.
    bool IsSettingsPanelEnable = false;
    /// The pan speed's bounds (x fully zoomed in, y fully zoomed out), read at
    /// the start of every drag. The scene points it at the saved settings
    /// (the save data's library builds on this one, so the rig cannot read
    /// them itself); unset, the fresh save's 10 and 50.
    std::function<engine::Vector2()> CameraMoveRange;

    /// World units the rig pans for a drag across the full screen width.
    float MoveFactor() const { return _moveFactor; }
    /// For the scene assembly: the editor-set starting value of the pan factor.
    void SetMoveFactor(float moveFactor) { _moveFactor = moveFactor; }

    /// One-finger pan. Began anchors at the pointer (and recomputes the pan
    /// speed from the zoom and the saved bounds); moved and stationary pan
    /// so the scene follows the finger; ended and canceled do nothing.
    void MoveWithTouch(TouchPhase phase);
    /// Two-finger pinch: fingers moving together zoom out, apart zoom in.
    void InputInterpretor(engine::Vector2 firstTouchPosition, engine::Vector2 secondTouchPosition,
                          TouchPhase phase);
    /// Double-tap zoom. The argument is ignored: the pointer position is read
    /// when the call is made.
    void ZoomFull(engine::Vector3 mousePosition);
    /// Moves the camera's zoom fraction by `value` (the pinch's step).
    void ZoomOutPartial(float value);
    /// Mouse wheel zoom: each notch away from the player zooms in by
    /// kWheelStep of the zoom fraction, towards them out, as a pinch step
    /// from the current distance does, so it stays within the zoom range.
    void ZoomWithWheel(float notches);
    static constexpr float kWheelStep = 0.1f;
    void ZoomInFull();
    void ZoomOutFull();
    void ZoomOutToMapView();
    /// Stores the movement bounds: x on the world x axis, y on the world z axis.
    void SetMoveBoundry(float xMin, float xMax, float yMin, float yMax);
    void ResetThePreviousTouchesDistance() { _prevTouchesDistance = 0; }

    void OnStateChangeCallback(GameStates state) override;

    /// The rig's camera, found at start.
    CameraFollow* Follow() const;
    /// Zoom-fraction step of the last pinch step.
    float PinchResult() const { return _pinchResultvalue; }

  protected:
    void OnStart() override;

  private:
    // Raises x to _xMin, lowers it to _xMax, then the same for z; only when
    // bounds were set (a rig without bounds pans freely).
    void ClampToBounds();

    engine::Ref<CameraFollow> _cameraFollow;
    engine::Vector2 _currentTouchPosition;
    engine::Vector2 _prevTouchPosition;
    engine::Vector2 _positionDifferenceTouch;
    engine::Vector3 _positionDifferenceTransform;
    float _moveFactor = 0.5f;
    float _xMin = 0, _xMax = 0;
    float _yMin = 0, _yMax = 0;
    bool _hasBounds = false;
    float _prevTouchesDistance = 0;
    float _currentTouchesDistance = 0;
    float _pinchResultvalue = 0;
    float _pinchFactor = 4;
    engine::Vector3 _cameraForwardDirection;
};
