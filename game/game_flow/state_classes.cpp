// Every concrete state class of the program, framework and game alike. Add a
// new state class here; the registry reads nothing else.
#include "game/game_flow/game_state.h"
#include "game/game_flow/game_state_factory.h"
#include "game/game_flow/game_state_final_momentum.h"

namespace Dovra::GameStatesFactory {

std::vector<GameStateFactory::StateClass> GameStateFactory::ProgramStateClasses() {
    return {
        {"GameStateMainMenu", &Create<GameStateMainMenu>},
        {"GameStatePlaying", &Create<GameStatePlaying>},
        {"GameStatePause", &Create<GameStatePause>},
        {"GameStateSettings", &Create<GameStateSettings>},
        {"GameStateLevelComplete", &Create<GameStateLevelComplete>},
        {"GameStateLevelFail", &Create<GameStateLevelFail>},
        {"GameStateFinalMomentum", &Create<::GameStateFinalMomentum>},
        {"GameStateCategory", &Create<GameStateCategory>},
        {"GameStateBetting", &Create<GameStateBetting>},
    };
}

}  // namespace Dovra::GameStatesFactory
