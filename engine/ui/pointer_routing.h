#pragma once

namespace engine {

class World;

/// Adds the world's input hook that delivers the primary pointer to box
/// colliders (PointerHandler, through a ray from the main camera) and to UI
/// elements (the UI handlers of ui_events.h), in that order, every frame.
/// A press that lands on a raycast-target UI element goes to the UI only:
/// the collider behind it (a card under a panel or a slider) is not pressed,
/// so a drag that starts on the UI never moves the scene. Installing again
/// on the same world does nothing.
void InstallPointerRouting(World& world);

}  // namespace engine
