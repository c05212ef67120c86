#include "engine/ui/ui_raycast.h"

#include <algorithm>
#include <cstddef>

#include "engine/loop/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::UI {
namespace {

bool IsHitAt(const Graphic& g, Vector2 screenPoint) {
    return g.raycastTarget && g.rectTransform()->ContainsScreenPoint(screenPoint);
}

/// The canvas that counts on an object: its first Canvas, when that one is
/// active and enabled.
const Canvas* LiveCanvasOn(const Object& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

/// A root canvas: the one that counts on its object, with none that counts
/// on any ancestor (canvases below a root belong to it).
bool IsRootCanvas(const Canvas& c) {
    if (LiveCanvasOn(c.object()) != &c) return false;
    for (const Object* o = c.object().parent(); o; o = o->parent())
        if (LiveCanvasOn(*o)) return false;
    return true;
}

constexpr std::size_t kNoCanvas = static_cast<std::size_t>(-1);

/// The place in `canvases` of the root canvas `g` is drawn by, or kNoCanvas.
/// At most one root canvas lies on any path from a scene root.
std::size_t CanvasRank(const Graphic& g, const std::vector<Canvas*>& canvases) {
    for (const Object* o = &g.object(); o; o = o->parent())
        for (std::size_t i = 0; i < canvases.size(); ++i)
            if (&canvases[i]->object() == o) return i;
    return kNoCanvas;
}

bool IsDrawn(const Graphic& g) {
    return g.enabled() && g.rectTransform();
}

// Buffers for the per-frame queries (main thread only): the pointer router
// asks every frame while the pointer is held, and must not allocate.
struct Scratch {
    std::vector<Canvas*> canvases;
    std::vector<std::pair<std::size_t, Graphic*>> ranked;
};
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

template <class Fn>
void ForEachScene(World& world, const Fn& fn) {
    for (Scene* scene : {world.activeScene(), &world.keptScene()})
        if (scene) fn(*scene);
}

}  // namespace

void RootCanvases(World& world, std::vector<Canvas*>& out) {
    out.clear();
    ForEachScene(world, [&out](Scene& scene) {
        scene.ForEachComponent<Canvas>([&out](Canvas& c) {
            if (IsRootCanvas(c)) out.push_back(&c);
        });
    });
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
    Scratch& scratch = TheScratch();
    RootCanvases(world, scratch.canvases);
    if (scratch.canvases.empty()) return;
    // Each scene's graphics come in walk order, and a canvas's tree lies in
    // one scene: grouping them by canvas, keeping that order, gives each
    // canvas's graphics parent first and in sibling order.
    scratch.ranked.clear();
    ForEachScene(world, [&scratch](Scene& scene) {
        scene.ForEachComponent<Graphic>([&scratch](Graphic& g) {
            if (!IsDrawn(g)) return;
            const std::size_t rank = CanvasRank(g, scratch.canvases);
            if (rank != kNoCanvas) scratch.ranked.emplace_back(rank, &g);
        });
    });
    for (std::size_t rank = 0; rank < scratch.canvases.size(); ++rank)
        for (const auto& [r, g] : scratch.ranked)
            if (r == rank) out.push_back(g);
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
    Scratch& scratch = TheScratch();
    RootCanvases(world, scratch.canvases);
    if (scratch.canvases.empty()) return nullptr;
    // The topmost hit: the highest canvas rank, and within one canvas the
    // latest in walk order. Only a graphic that could beat the best so far
    // is hit-tested.
    Graphic* best = nullptr;
    std::size_t bestRank = 0;
    ForEachScene(world, [&](Scene& scene) {
        scene.ForEachComponent<Graphic>([&](Graphic& g) {
            if (!g.raycastTarget || !IsDrawn(g)) return;
            const std::size_t rank = CanvasRank(g, scratch.canvases);
            if (rank == kNoCanvas || (best && rank < bestRank)) return;
            if (!IsHitAt(g, screenPoint)) return;
            best = &g;
            bestRank = rank;
        });
    });
    return best;
}

bool IsPointerOverUI(World& world, Vector2 screenPoint) {
    return Raycast(world, screenPoint) != nullptr;
}

}  // namespace engine::UI
