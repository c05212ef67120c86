#include "engine/scene/component.h"

#include "engine/loop/world.h"
#include "engine/scene/object.h"

namespace engine {

Component::~Component() {
    if (object_) object_->world().OnComponentGone(*this);
}

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!created_ || destroyed_) return;
    if (enabled && object_->activeInHierarchy() && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        world().QueueStart(*this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A sequence cannot run on an object that is switched off or going away.
    if (!object_->activeInHierarchy() || destroyed_) return {};
    return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    world().routines().StopAll(*this);
}

void Component::Schedule(std::function<void()> call, double seconds, std::uint64_t key) {
    if (destroyed_) return;
    world().routines().Schedule(*this, std::move(call), seconds, key);
}

void Component::CancelScheduled(std::uint64_t key) {
    world().routines().Cancel(*this, key);
}
void Component::CancelInvoke() {
    world().routines().Cancel(*this, 0);
}
bool Component::IsInvoking() const {
    return world().routines().HasScheduled(*this);
}

}  // namespace engine
