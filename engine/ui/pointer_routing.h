#pragma once
#include "engine/physics/collider_pointer_router.h"
#include "engine/ui/ui_pointer_router.h"

namespace engine {

class World;

/// The world's pointer routers: they deliver the primary pointer to box
/// colliders (PointerHandler, through a ray from the main camera) and to UI
/// elements (the UI handlers of ui_events.h), in that order, in the input
/// step of every frame, before the input hooks. Each world owns exactly one
/// (made by its constructor), so routing can neither be missing nor run
/// twice. The two are independent: UI over a collider does not keep the
/// collider from being pressed.
struct PointerRouters {
    ColliderPointerRouter colliders;
    UIPointerRouter ui;

    void Update(World& world) {
        colliders.Update(world);
        ui.Update(world);
    }
};

}  // namespace engine
