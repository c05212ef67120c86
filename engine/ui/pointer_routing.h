#pragma once
#include "engine/loop/world.h"
#include "engine/physics/collider_pointer_router.h"
#include "engine/ui/ui_pointer_router.h"
#include "engine/ui/ui_raycast.h"

namespace engine {

/// The world's pointer routers: they deliver the primary pointer to box
/// colliders (PointerHandler, through a ray from the main camera) and to UI
/// elements (the UI handlers of ui_events.h), in that order, in the input
/// step of every frame, before the input hooks. Each world owns exactly one
/// (made by its constructor), so routing can neither be missing nor run
/// twice. A press that lands on a raycast-target UI element goes to the UI
/// only: the collider behind it (a card under a panel or a slider) is not
/// pressed, so a drag that starts on the UI never moves the scene.
struct PointerRouters {
    ColliderPointerRouter colliders;
    UIPointerRouter ui;

    void Update(World& world) {
        const Input& input = world.input();
        const bool pressOnUI =
            input.GetPointerDown() && UI::IsPointerOverUI(world, input.pointerPosition());
        colliders.Update(world, pressOnUI);
        ui.Update(world);
    }
};

}  // namespace engine
