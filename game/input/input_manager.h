#pragma once
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/camera/camera_state.h"
#include "game/game_flow/game_state_adapter.h"

class PlayerController;

/// Reads the primary pointer once per frame and turns press, hold and
/// release into calls on the player controller and the camera manager
/// (which hands them to the free camera rig). Two presses less than
/// _doubleTapLimit seconds of unscaled time apart, the first one released,
/// ask the camera for its zoom toggle unless the pointer is over the UI. A
/// release while the game is in MAIN_MENU starts the game (CATEGORY).
///
/// A turn of the mouse wheel off the UI asks the camera to zoom.
///
/// A press that lands on a raycast-target UI element belongs to the UI: it,
/// its hold and its release reach neither the player controller nor the
/// camera, and its release does not start the game from the main menu (the
/// buttons there do what they say; PLAY starts the game itself).
class InputManager : public engine::Component {
  public:
    /// Longest time in seconds between two presses that counts as a double tap.
    float DoubleTapLimit() const { return _doubleTapLimit; }

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    /// Restamps the press time and says whether it follows the last
    /// completed tap's press closely enough.
    bool CheckDoubleTap();
    bool IsPointerOverUIObject();
    void ToCamera(TouchPhase phase, engine::Vector3 at, bool zoomInput);

    GameStateAdapter _gameStateAdapter;
    engine::Ref<PlayerController> _playerController;
    engine::Vector3 _inputInitialPosition;
    engine::Vector3 _inputPreviousPosition;
    float _currentTouchTime = 0;
    float _prevTouchTime = 0;
    float _doubleTapLimit = 0.3f;
    /// The press in progress began on the UI.
    bool _pressOnUI = false;
};
