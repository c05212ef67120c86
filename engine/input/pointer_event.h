#pragma once
#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace engine {

class Object;

/// One event of a pointer, as the UI's and the scene's handlers receive it
/// (the pointer routers of the UI and of the colliders make them from the
/// frame's input). Transient: valid during the call only.
struct PointerEvent {
    Vector2 position;  ///< screen pixels, now
    /// Which pointer: 0 is the primary one (the mouse, or the first finger
    /// down while none was), the one the routers follow.
    int id = 0;
    /// Began: the press; Moved or Stationary: a frame of the held press
    /// (Stationary only for handlers that hear every frame of it); Ended: the
    /// release.
    TouchPhase phase = TouchPhase::Began;
    double time = 0;        ///< game time of the frame it belongs to
    Vector2 delta;          ///< movement since the previous event of this press
    Vector2 pressPosition;  ///< where this press began
    /// UI events: the topmost UI element under `position`, or null.
    Object* hit = nullptr;
};

}  // namespace engine
