#pragma once
#include <vector>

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
    int fittedWidth_ = -1;           // screen size the canvases were last fitted to
    int fittedHeight_ = -1;
    Ref<Object> down_;
    Ref<Object> drag_;
    Ref<Object> up_;
    std::vector<Ref<Component>> handlers_;  // scratch for each delivery
    Vector2 pressPosition_;
    Vector2 last_;
    bool holding_ = false;
};

}  // namespace engine
