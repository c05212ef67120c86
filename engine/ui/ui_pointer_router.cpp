#include "engine/ui/ui_pointer_router.h"

#include <vector>

#include "engine/loop/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_raycast.h"

namespace engine {
namespace {

template <class Handler>
bool HasHandler(const Object& o) {
    for (auto& c : o.components())
        if (IsA<Handler>(*c)) return true;
    return false;
}

/// The hit object or its nearest ancestor with a Handler component.
template <class Handler>
Object* Nearest(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
        if (HasHandler<Handler>(*o)) return o;
    return nullptr;
}

// `handlers` is scratch storage, reused so that a held drag allocates nothing.
template <class Handler, class Call>
void Deliver(Object* target, std::vector<Ref<Component>>& handlers, Call call) {
    if (!target) return;
    // Collect first: a handler may add or destroy components of the target.
    handlers.clear();
    for (auto& c : target->components())
        if (IsA<Handler>(*c)) handlers.emplace_back(c.get());
    // Index walk: the buffer is shared, so keep the walk safe if it changes.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        Component* c = handlers[i].Get();
        if (c && c->isActiveAndEnabled()) call(*ComponentCast<Handler>(c));
    }
}

Object* HitObject(World& world, Vector2 at) {
    Graphic* g = UI::Raycast(world, at);
    return g ? &g->object() : nullptr;
}

}  // namespace

void UIPointerRouter::Update(World& world) {
    // Canvases fit themselves when enabled; refit them all only when the
    // screen changes (a window resize, a new safe area), not every frame.
    const Screen& screen = world.screen();
    if (!(screen == fitted_)) {
        fitted_ = screen;
        UI::RootCanvases(world, canvases_);
        for (Canvas* canvas : canvases_) canvas->FitToScreen();
    }

    const Input& input = world.input();
    const Vector2 at = input.pointerPosition();

    if (input.GetPointerDown()) {
        Object* hit = HitObject(world, at);
        InputField::NotifyPress(hit);
        down_ = Nearest<UIPointerDownHandler>(hit);
        drag_ = Nearest<UIDragHandler>(hit);
        up_ = Nearest<UIPointerUpHandler>(hit);
        pressPosition_ = last_ = at;
        holding_ = true;
        const PointerEvent event{at, 0, TouchPhase::Began, world.time().time, {}, at, hit};
        Deliver<UIPointerDownHandler>(down_.Get(), handlers_,
                                      [&](auto& h) { h.OnPointerDown(event); });
    } else if (holding_ && !(at == last_)) {
        // A move in the frame of the release still drags first. The ray
        // cast is made only for an event someone receives: a press that
        // found no drag handler (a card held in the 3D scene) drags nothing
        // and costs nothing here.
        const Vector2 delta = at - last_;
        last_ = at;
        if (Object* target = drag_.Get()) {
            const PointerEvent event{at,
                                     0,
                                     TouchPhase::Moved,
                                     world.time().time,
                                     delta,
                                     pressPosition_,
                                     HitObject(world, at)};
            Deliver<UIDragHandler>(target, handlers_, [&](auto& h) { h.OnDrag(event); });
        }
    }

    if (input.GetPointerUp() && holding_) {
        holding_ = false;
        Object* target = up_.Get();
        down_ = drag_ = up_ = nullptr;
        if (target) {
            const PointerEvent event{at,
                                     0,
                                     TouchPhase::Ended,
                                     world.time().time,
                                     at - last_,
                                     pressPosition_,
                                     HitObject(world, at)};
            Deliver<UIPointerUpHandler>(target, handlers_, [&](auto& h) { h.OnPointerUp(event); });
        }
    }
}

}  // namespace engine
