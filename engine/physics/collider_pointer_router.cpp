#include "engine/physics/collider_pointer_router.h"

#include <vector>

#include "engine/loop/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/pointer_handler.h"
#include "engine/render/camera.h"

namespace engine {

void ColliderPointerRouter::Deliver(Object& target, Call call, const PointerEvent& event) {
    // Collect first: a handler may add or destroy components of the target.
    handlers_.clear();
    for (auto& c : target.components())
        if (IsA<PointerHandler>(*c)) handlers_.emplace_back(c.get());
    // Index walk: a handler may start another delivery only through a new
    // frame, but keep the copy-free walk safe against growth anyway.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        const Ref<Component> ref = handlers_[i];
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = ComponentCast<PointerHandler>(c);
        switch (call) {
            case Call::Press:
                h->OnPointerPress(event);
                break;
            case Call::Drag:
                h->OnPointerDrag(event);
                break;
            case Call::Release:
                h->OnPointerRelease(event);
                break;
        }
    }
}

void ColliderPointerRouter::Update(World& world, bool pressTakenByUI) {
    const Input& input = world.input();
    const Vector2 at = input.pointerPosition();
    const auto event = [&](TouchPhase phase) {
        return PointerEvent{at, 0, phase, world.time().time, at - last_, pressPosition_};
    };
    if (input.GetPointerDown()) {
        pressed_ = nullptr;
        holding_ = true;
        pressPosition_ = last_ = at;
        if (pressTakenByUI) {
            // Held for the UI: drag and release go nowhere either.
        } else if (Camera* camera = Camera::Main(world)) {
            const Ray ray = camera->ScreenPointToRay(at);
            if (auto hit = Physics::Raycast(world, ray, Physics::kInfinity,
                                            Physics::kDefaultRaycastLayers)) {
                pressed_ = &hit->collider->object();
                Deliver(*pressed_, Call::Press, event(TouchPhase::Began));
            }
        }
    } else if (holding_ && input.GetPointer()) {
        if (Object* target = pressed_.Get())
            Deliver(*target, Call::Drag,
                    event(at == last_ ? TouchPhase::Stationary : TouchPhase::Moved));
        last_ = at;
    }
    // A press and release within one frame still gets its release.
    if (input.GetPointerUp() && holding_) {
        holding_ = false;
        Object* target = pressed_.Get();
        pressed_ = nullptr;
        if (target) Deliver(*target, Call::Release, event(TouchPhase::Ended));
        last_ = at;
    }
}

}  // namespace engine
