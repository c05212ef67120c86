#pragma once
#include "app/window/window_options.h"

namespace engine {
class World;
}

namespace app_window {

/// Shows `world` in a desktop window and runs its frame loop on the real
/// clock until the window is closed (its close button or Ctrl+Q, or the
/// options' frame or screenshot limit), then sends application quit and
/// returns. Escape reaches the game as a key (it opens the settings).
///
/// Every frame: window events become the world's input (mouse left button or
/// the first finger as the primary pointer, fingers as touches, keys, typed
/// text for the focused input field), then World::Step(dt) runs and its
/// drawing step paints the scene: the main camera's background, the
/// renderers back to front, then the root canvases. Losing the focus or
/// being minimised sends application pause (true), coming back sends false.
///
/// The world must already hold its scene. RunWindow installs its own draw
/// hook for the duration and clears it before returning; the world's screen
/// size is the game's and is not changed (the window scales it).
///
/// Returns 0 after a normal close, 1 when SDL or the window could not be
/// set up (logged), in which case the world has not been stepped.
int RunWindow(engine::World& world, const WindowOptions& options = {});

}  // namespace app_window
