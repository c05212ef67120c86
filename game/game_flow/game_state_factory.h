#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Dovra::GameStatesFactory {

class GameState;

/// The registry of state classes: maps each game state to the class that
/// enters it. Static only. Built on first lookup, then only read; main thread
/// only.
class GameStateFactory {
  public:
    /// The nine game states, one byte each. The values are fixed: other code
    /// and saved tooling compare them as numbers.
    enum class GameStates : std::uint8_t {
        MAIN_MENU = 0,
        PLAYING = 1,
        PAUSE = 2,
        SETTINGS = 3,
        LEVEL_COMPLETE = 4,
        LEVEL_FAIL = 5,
        FINAL_MOMENTUM = 6,
        CATEGORY = 7,
        BETTING = 8,
    };

    /// One concrete state class: its name (for error messages) and a way to
    /// create a new object of it.
    struct StateClass {
        std::string_view name;
        std::unique_ptr<GameState> (*create)();
    };
    template <class T>
    static std::unique_ptr<GameState> Create() {
        return std::make_unique<T>();
    }

    GameStateFactory() = delete;

    /// A new state object for `state`, or none when no class stands for it
    /// (only values outside 0-8). Every call creates a new object; the caller
    /// owns it. Throws DuplicateGameStateError when the registry is built and
    /// two classes report the same state.
    static std::unique_ptr<GameState> GetGameState(GameStates state);

    /// Test aid only: forgets the registry, so the next lookup builds it again
    /// from `classes`, or from the program's own classes when none are given.
    static void ResetForTests(std::optional<std::vector<StateClass>> classes = std::nullopt);

  private:
    /// Every concrete state class of the program, in one explicit list (see
    /// state_classes.cpp). Called, not self-registered, so the linker can
    /// never drop a class from a static library.
    static std::vector<StateClass> ProgramStateClasses();

    static void InitializeFactory();
    static bool _isInitialized() { return _gameStateDict != nullptr; }

    static inline std::unique_ptr<std::map<GameStates, std::unique_ptr<GameState> (*)()>>
        _gameStateDict;
    static inline std::optional<std::vector<StateClass>> _classesForTests;
};

using GameStates = GameStateFactory::GameStates;

/// The state's name as written in code ("CATEGORY"); the number for a value
/// outside the nine states.
std::string ToString(GameStates state);

/// Two state classes report the same state: a programming error, raised when
/// the registry is built. The classes registered before the second one stay
/// registered.
class DuplicateGameStateError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace Dovra::GameStatesFactory
