#pragma once

namespace engine {

class World;

/// Adds the world's input hook that delivers the primary pointer to box
/// colliders (PointerHandler, through a ray from the main camera) and to UI
/// elements (the UI handlers of ui_events.h), in that order, every frame.
/// The two are independent: UI over a collider does not keep the collider
/// from being pressed. Installing again on the same world does nothing.
void InstallPointerRouting(World& world);

}  // namespace engine
