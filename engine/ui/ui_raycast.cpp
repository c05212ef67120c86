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

bool IsHitAt(const Graphic& g, Vector2 screenPoint) {
    return g.raycastTarget && g.rectTransform()->ContainsScreenPoint(screenPoint);
}

void CollectGraphics(const Object& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->rectTransform())
            out.push_back(g);
    for (auto& child : o.children()) CollectGraphics(*child, out);
}

// Buffers for the per-frame queries (main thread only): the pointer router
// asks every frame while the pointer is held, and must not allocate.
struct Scratch {
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
};
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

void RootCanvases(World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Scene* scene : {world.activeScene(), &world.keptScene()}) {
        if (!scene) continue;
        for (auto& root : scene->roots()) FindRootCanvases(*root, out);
    }
    // Stable insertion sort by sorting order: a handful of canvases, and
    // std::stable_sort would allocate a buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
}

std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> out;
    RootCanvases(world, out);
    return out;
}

void GraphicsInDrawOrder(World& world, std::vector<Graphic*>& out) {
    out.clear();
    auto& canvases = TheScratch().canvases;
    RootCanvases(world, canvases);
    for (Canvas* canvas : canvases) CollectGraphics(canvas->object(), out);
}

std::vector<Graphic*> GraphicsInDrawOrder(World& world) {
    std::vector<Graphic*> out;
    GraphicsInDrawOrder(world, out);
    return out;
}

std::vector<Graphic*> RaycastAll(World& world, Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    for (Graphic* g : GraphicsInDrawOrder(world))
        if (IsHitAt(*g, screenPoint)) hits.push_back(g);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* Raycast(World& world, Vector2 screenPoint) {
    auto& graphics = TheScratch().graphics;
    GraphicsInDrawOrder(world, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (IsHitAt(**it, screenPoint)) return *it;
    return nullptr;
}

bool IsPointerOverUI(World& world, Vector2 screenPoint) {
    return Raycast(world, screenPoint) != nullptr;
}

}  // namespace engine::UI
