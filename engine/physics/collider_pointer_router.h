#pragma once
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

class Object;
class World;

/// Turns the primary pointer into PointerHandler calls on box colliders
/// (see pointer_handler.h). One per world, run once per frame from the
/// input step; the world owns it (pointer_routing.h).
class ColliderPointerRouter {
  public:
    /// Reads this frame's pointer and delivers press, drag and release.
    /// `pressTakenByUI`: a press in this frame landed on a UI element, which
    /// takes it alone; no collider is pressed (nor dragged or released) for it.
    void Update(World& world, bool pressTakenByUI = false);

    /// The object whose press is in progress, or none.
    Object* pressed() const { return pressed_.Get(); }

  private:
    enum class Call { Press, Drag, Release };
    void Deliver(Object& target, Call call, const PointerEvent& event);

    Ref<Object> pressed_;
    std::vector<Ref<Component>> handlers_;  // reused every frame: a held drag allocates nothing
    bool holding_ = false;
    Vector2 pressPosition_, last_;  // of the press under way
};

}  // namespace engine
