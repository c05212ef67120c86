#pragma once
#include "engine/scene/component.h"
#include "game/camera/simple_follow.h"
#include "game/game_flow/game_state_data_scriptable.h"

namespace scenes {

/// The data assets of the game scene that live outside any component: the
/// state record the state controller reads and the running-state tuning of
/// the target camera. Sits on the state controller's object, so both assets
/// live exactly as long as the controller and the scene that refer to them.
class GameSceneAssets : public engine::Component {
  public:
    /// Starts at MAIN_MENU, as every launch does.
    Dovra::GameStatesFactory::GameStateDataScriptable stateRecord;
    /// Referred to by the save/load controller for the fresh camera values.
    SimpleFollow targetCameraRunningState;
};

}  // namespace scenes
