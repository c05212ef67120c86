#pragma once
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "game/game_flow/game_state_adapter.h"

namespace scenario {

/// A key by its script name (A to Z, 0 to 9, Space, Escape, Enter,
/// Backspace, Left, Right, Up, Down; letters in any case).
std::optional<engine::Key> KeyByName(const std::string& name);
/// The script name of a key; empty for a key scripts cannot name.
std::string KeyName(engine::Key key);
/// Every key name, for error messages.
std::string KeyNames();

/// Whether `name` is one of the game's sounds (pickup, putback, ...).
bool IsSoundName(const std::string& name);
/// Every sound name, for error messages.
std::string SoundNames();

/// The script name of a haptic request: "vibrate" for a plain vibration,
/// "success", "failure", "soft" (soft impact), and for the kinds the game
/// does not play the pattern's name in lower case.
std::string HapticName(bool vibrate, engine::HapticType type);
/// Whether scripts can check for `name` (vibrate, success, failure, soft).
bool IsHapticName(const std::string& name);

/// A game state by the name the game prints (MAIN_MENU, PLAYING, ...).
std::optional<GameStates> StateByName(const std::string& name);
/// Every state name, for error messages.
std::string StateNames();

}  // namespace scenario
