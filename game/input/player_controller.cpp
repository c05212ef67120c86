#include "game/input/player_controller.h"

#include "engine/scene/transform.h"

void PlayerController::InputInterpreter(engine::Vector3 /*inputInitialPosition*/,
                                        engine::Vector3 /*inputPreviousPosition*/,
                                        engine::Vector3 /*inputCurrentposition*/,
                                        TouchPhase /*touchPhase*/) {}

void PlayerController::OnSceneReset() {
    transform().SetPosition({-3, 0, -9});
}
