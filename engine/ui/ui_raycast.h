#pragma once
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class Canvas;
class Graphic;
class World;

/// Finding UI elements under a screen point.
namespace UI {

/// Root canvases of the world with an active object, in draw order
/// (ascending sortingOrder, then active scene before kept scene, depth first).
std::vector<Canvas*> RootCanvases(World& world);
/// The same into `out` (cleared first), reusing its storage.
void RootCanvases(World& world, std::vector<Canvas*>& out);

/// Every drawn graphic (enabled, on an active object, with a RectTransform,
/// under a root canvas), back to front: canvases in draw order; within one,
/// an object before its children and children in sibling order, so later
/// siblings and children are on top. What the front end draws, in order.
std::vector<Graphic*> GraphicsInDrawOrder(World& world);
/// The same into `out` (cleared first), reusing its storage: the front end
/// and the pointer router call this every frame.
void GraphicsInDrawOrder(World& world, std::vector<Graphic*>& out);

/// The drawn raycast-target graphics containing the point, topmost first.
std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPoint);

/// The topmost drawn raycast-target graphic containing the point, or
/// nullptr. Allocates nothing once warmed up. The pointer is valid until the
/// graphic is destroyed; take a Ref to keep it.
Graphic* Raycast(World& world, Vector2 screenPoint);

/// Whether any raycast-target UI element is under the point.
bool IsPointerOverUI(World& world, Vector2 screenPoint);

}  // namespace UI
}  // namespace engine
