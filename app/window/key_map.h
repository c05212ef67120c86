#pragma once
#include <optional>

#include <SDL.h>

#include "engine/input/input.h"

namespace app_window {

/// The engine key for an SDL key, or none for keys the game does not read.
/// Keypad digits and Enter count as the main ones; Android's back button is
/// Escape.
std::optional<engine::Key> KeyFromSdl(SDL_Keycode key);

}  // namespace app_window
