#pragma once
#include "engine/math/vector.h"
#include "game/camera/camera_state.h"
#include "game/persistence/scene_reset_controller.h"

/// The game's hook for pointer-driven player movement. This game moves no
/// player by pointer: the gesture arrives and is dropped, and only a level
/// reset puts the player object back at its start.
class PlayerController : public SceneResetController {
  public:
    /// The pointer gesture while the game is in PLAYING (pixels). Virtual:
    /// the hook a game with pointer-driven movement fills in.
    virtual void InputInterpreter(engine::Vector3 inputInitialPosition,
                                  engine::Vector3 inputPreviousPosition,
                                  engine::Vector3 inputCurrentposition, TouchPhase touchPhase);
    /// Puts the player at world (-3, 0, -9).
    void OnSceneReset() override;
};
