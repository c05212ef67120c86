#pragma once
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "game/game_flow/game_state_adapter.h"

namespace scenario {

/// A key by its script name (A to Z, 0 to 9, Space, Escape, Enter,
/// Backspace, Left, Right, Up, Down; letters in any case).
std::optional<engine::Key> KeyByName(const std::string& name);
/// The script name of a key; empty for a key scripts cannot name.
std::string KeyName(engine::Key key);
/// Every key name, for error messages.
std::string KeyNames();

/// A game state by the name the game prints (MAIN_MENU, PLAYING, ...).
std::optional<GameStates> StateByName(const std::string& name);
/// Every state name, for error messages.
std::string StateNames();

}  // namespace scenario
