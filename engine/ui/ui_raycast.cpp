#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/loop/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::UI {
namespace {

void FindRootCanvases(Object& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return;  // canvases below belong to this one
    }
    for (auto& child : o.children()) FindRootCanvases(*child, out);
}

void CollectGraphics(const Object& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->rectTransform())
            out.push_back(g);
    for (auto& child : o.children()) CollectGraphics(*child, out);
}

}  // namespace

std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> out;
    for (Scene* scene : {world.activeScene(), &world.keptScene()}) {
        if (!scene) continue;
        for (auto& root : scene->roots()) FindRootCanvases(*root, out);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<Graphic*> GraphicsInDrawOrder(World& world) {
    std::vector<Graphic*> out;
    for (Canvas* canvas : RootCanvases(world)) CollectGraphics(canvas->object(), out);
    return out;
}

std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    for (Graphic* g : GraphicsInDrawOrder(world))
        if (g->raycastTarget && g->rectTransform()->ContainsScreenPoint(screenPoint))
            hits.push_back(g);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* Raycast(World& world, Vector2 screenPoint) {
    const std::vector<Graphic*> hits = RaycastAll(world, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool IsPointerOverUI(World& world, Vector2 screenPoint) {
    return Raycast(world, screenPoint) != nullptr;
}

}  // namespace engine::UI
