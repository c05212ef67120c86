/*
 * Hands each Trackable a slot of the shared table, reusing the most recently freed one first
 * through a list threaded along nextFree.
 */
#include "engine/scene/handle.h"

namespace engine {

Trackable::Trackable() {
    if (freeHead_ != UINT32_MAX) {
        index_ = freeHead_;
        freeHead_ = slots_[index_].nextFree;
    } else {
        index_ = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index_];
    s.target = this;
    generation_ = s.generation;
}

Trackable::~Trackable() {
    Slot& s = slots_[index_];
    s.target = nullptr;
    // Skips 0 on wraparound, because a Ref reads generation 0 as unset.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead_;
    freeHead_ = index_;
}

}  // namespace engine
