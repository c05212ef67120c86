#pragma once
#include <vector>

#include "engine/loop/world.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"

namespace engine {

class Canvas;
class Component;
class Object;
class World;

/// Turns the primary pointer into UI pointer events (see ui_events.h). One
/// per world, run once per frame from the input step; the world owns it
/// (pointer_routing.h). Also keeps root canvases fitted to the screen and ends the
/// edit of a focused input field when a press lands elsewhere.
class UIPointerRouter {
  public:
    void Update(World& world);

  private:
    std::vector<Canvas*> canvases_;  // reused on every refit
    Screen fitted_{-1, -1};          // the screen the canvases were last fitted to
    Ref<Object> down_;
    Ref<Object> drag_;
    Ref<Object> up_;
    std::vector<Ref<Component>> handlers_;  // scratch for each delivery
    Vector2 pressPosition_;
    Vector2 last_;
    bool holding_ = false;
};

}  // namespace engine
