/*
 * Builds a map from state value to creating function on the first lookup, then makes a fresh
 * object from it for each request. A class's key is learned by creating a temporary object and
 * asking it, so the class is registered under whatever its MyState() returns. The map is static
 * and therefore outlives any scene.
 */
#include "game/game_flow/game_state_factory.h"

#include "game/game_flow/game_state.h"

namespace Dovra::GameStatesFactory {

std::string ToString(GameStates state) {
    switch (state) {
        case GameStates::MAIN_MENU:
            return "MAIN_MENU";
        case GameStates::PLAYING:
            return "PLAYING";
        case GameStates::PAUSE:
            return "PAUSE";
        case GameStates::SETTINGS:
            return "SETTINGS";
        case GameStates::LEVEL_COMPLETE:
            return "LEVEL_COMPLETE";
        case GameStates::LEVEL_FAIL:
            return "LEVEL_FAIL";
        case GameStates::FINAL_MOMENTUM:
            return "FINAL_MOMENTUM";
        case GameStates::CATEGORY:
            return "CATEGORY";
        case GameStates::BETTING:
            return "BETTING";
    }
    // Reached by a number cast to the enumeration: 12 gives "12".
    return std::to_string(static_cast<int>(state));
}

void GameStateFactory::InitializeFactory() {
    if (_isInitialized()) return;
    const std::vector<StateClass> classes =
        _classesForTests ? *_classesForTests : ProgramStateClasses();
    // The map counts as built from here on, even if a duplicate below stops
    // the filling half way: a broken class list fails once, loudly.
    _gameStateDict = std::make_unique<std::map<GameStates, std::unique_ptr<GameState> (*)()>>();
    for (const StateClass& c : classes) {
        const GameStates state = c.create()->MyState();
        // An existing entry is left alone: if two classes report PAUSE, the first keeps it, and
        // the throw leaves the second and every class after it unregistered.
        auto [it, added] = _gameStateDict->emplace(state, c.create);
        if (!added) {
            throw DuplicateGameStateError("game state " + ToString(state) +
                                          " is already registered; " + std::string(c.name) +
                                          " reports it too");
        }
    }
}

std::unique_ptr<GameState> GameStateFactory::GetGameState(GameStates state) {
    // After a DuplicateGameStateError the map is still set, so the next lookup does not throw
    // again; it finds the classes registered before the clash and returns none for the other
    // states.
    InitializeFactory();
    auto it = _gameStateDict->find(state);
    if (it == _gameStateDict->end()) return nullptr;
    return it->second();
}

void GameStateFactory::ResetForTests(std::optional<std::vector<StateClass>> classes) {
    // Dropping the map is what makes the next lookup rebuild it. The list stored below stays in
    // force until another reset replaces it.
    _gameStateDict.reset();
    _classesForTests = std::move(classes);
}

}  // namespace Dovra::GameStatesFactory
