/*
 * Pairs a component's enable and disable callbacks and forwards its timed sequences and delayed
 * calls to the scheduler of its object's host, naming the component as owner.
 */
#include "engine/scene/component.h"

#include "engine/routines/scheduler.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_host.h"

namespace engine {

Component::~Component() {
    // A component that was not attached has no host to tell.
    if (object_) object_->host_.OnComponentGone(*this);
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
    // Before creation only the flag changes, with no callback.
    if (!created_ || destroyed_) return;
    if (enabled && object_->activeInHierarchy() && !enabledCalled_) {
        // Set before the callback, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enabledCalled_ = true;
        OnEnable();
        object_->host_.QueueStart(*this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// Looks at the object, not at enabled_, so a disabled component on an active object can start
// sequences. A refused routine is destroyed with the parameter.
RoutineHandle Component::StartRoutine(Routine routine) {
    // A sequence cannot run on an object that is switched off or going away.
    if (!object_->activeInHierarchy() || destroyed_) return {};
    return object_->host_.routines_.Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) object_->host_.routines_.Stop(handle);
}

void Component::StopAllRoutines() {
    object_->host_.routines_.StopAll(*this);
}

void Component::Schedule(std::function<void()> call, double seconds, std::uint64_t key) {
    if (destroyed_) return;
    object_->host_.routines_.Schedule(*this, std::move(call), seconds, key);
}

void Component::CancelScheduled(std::uint64_t key) {
    object_->host_.routines_.Cancel(*this, key);
}
void Component::CancelInvoke() {
    // Key 0 matches every pending call of this owner.
    object_->host_.routines_.Cancel(*this, 0);
}
bool Component::IsInvoking() const {
    // False inside the last pending call, which is marked dead before it runs.
    return object_->host_.routines_.HasScheduled(*this);
}

}  // namespace engine
