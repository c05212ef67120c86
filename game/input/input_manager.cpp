#include "game/input/input_manager.h"

#include "engine/loop/world.h"
#include "engine/ui/ui_raycast.h"
#include "game/camera/camera_manager.h"
#include "game/input/player_controller.h"

namespace {

/// Below this squared movement (pixels squared) the pointer rests.
constexpr float kNoMovement = 9.9999994e-11f;

}  // namespace

void InputManager::OnStart() {
    _playerController = world().FindComponent<PlayerController>();
}

void InputManager::ToCamera(TouchPhase phase, engine::Vector3 at, bool zoomInput) {
    if (CameraManager* camera = CameraManager::Instance.Get())
        camera->CameraInput(phase, at, zoomInput);
}

bool InputManager::CheckDoubleTap() {
    _currentTouchTime = static_cast<float>(world().time().unscaledTime);
    return _currentTouchTime - _prevTouchTime < _doubleTapLimit;
}

bool InputManager::IsPointerOverUIObject() {
    return engine::UI::IsPointerOverUI(world(), world().input().pointerPosition());
}

void InputManager::OnUpdate() {
    const engine::Input& input = world().input();
    const engine::Vector2 pointer = input.pointerPosition();
    const engine::Vector3 p{pointer.x, pointer.y, 0};
    PlayerController* player = _playerController.Get();

    // The wheel zooms like a pinch, in every state, unless it turns over the UI.
    if (input.scrollDelta() != 0 && !IsPointerOverUIObject())
        if (CameraManager* camera = CameraManager::Instance.Get())
            camera->CameraWheelInput(input.scrollDelta());

    if (input.GetPointerDown()) {
        _currentTouchTime = static_cast<float>(world().time().unscaledTime);
        _pressOnUI = IsPointerOverUIObject();
        if (CheckDoubleTap() && !_pressOnUI) ToCamera(TouchPhase::Began, p, true);
        if (_pressOnUI) return;
        if (_gameStateAdapter.CheckGameState(GameStates::PLAYING)) {
            _inputInitialPosition = p;
            _inputPreviousPosition = p;
            if (player)
                player->InputInterpreter(_inputInitialPosition, _inputPreviousPosition, p,
                                         TouchPhase::Began);
            ToCamera(TouchPhase::Began, p, false);
        }
    } else if (input.GetPointer()) {
        if (_pressOnUI || !_gameStateAdapter.CheckGameState(GameStates::PLAYING)) return;
        const engine::Vector3 d = _inputPreviousPosition - p;
        const TouchPhase phase =
            Dot(d, d) < kNoMovement ? TouchPhase::Stationary : TouchPhase::Moved;
        if (player)
            player->InputInterpreter(_inputInitialPosition, _inputPreviousPosition, p, phase);
        // The camera always hears moved: a resting finger leaves the rig
        // still anyway, since the pointer did not move.
        ToCamera(TouchPhase::Moved, p, false);
        _inputPreviousPosition = p;
    } else if (input.GetPointerUp()) {
        _prevTouchTime = _currentTouchTime;
        const bool pressOnUI = _pressOnUI;
        _pressOnUI = false;
        if (pressOnUI) {
            // The UI had this press from its start.
        } else if (_gameStateAdapter.CheckGameState(GameStates::MAIN_MENU)) {
            _gameStateAdapter.ChangeGameState(GameStates::CATEGORY);
        } else if (_gameStateAdapter.CheckGameState(GameStates::PLAYING)) {
            if (player)
                player->InputInterpreter(_inputInitialPosition, _inputPreviousPosition, p,
                                         TouchPhase::Ended);
            ToCamera(TouchPhase::Ended, p, false);
        }
        _inputInitialPosition = {};
        _inputPreviousPosition = {};
    }
}
