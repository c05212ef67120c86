#include "engine/scene/handle.h"

namespace engine {
namespace {

struct Slot {
    Trackable* target = nullptr;
    std::uint32_t generation = 1;  // generation 0 is reserved for "no target"
    std::uint32_t nextFree = 0;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::uint32_t freeHead = UINT32_MAX;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Trackable::Trackable() {
    SlotTable& t = Table();
    if (t.freeHead != UINT32_MAX) {
        index_ = t.freeHead;
        t.freeHead = t.slots[index_].nextFree;
    } else {
        index_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index_];
    s.target = this;
    generation_ = s.generation;
}

Trackable::~Trackable() {
    SlotTable& t = Table();
    Slot& s = t.slots[index_];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = index_;
}

Trackable* Trackable::Resolve(std::uint32_t index, std::uint32_t generation) {
    SlotTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace engine
