/*
 * Keeps a material per slot, shared until material() swaps in a private copy. Reading past the
 * last slot gives null or false, while writing grows the list.
 */
#include "engine/render/renderer.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial(std::size_t slot) const {
    return slot < slots_.size() ? slots_[slot].shared : nullptr;
}

void Renderer::SetSharedMaterial(std::size_t slot, std::shared_ptr<Material> material) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    slots_[slot] = Slot{std::move(material), false};
}

Material& Renderer::material(std::size_t slot) {
    // Growing may move the slots, but the materials stay where they are, so earlier references
    // hold.
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    if (!s.own) {
        s.shared = s.shared ? std::make_shared<Material>(*s.shared) : std::make_shared<Material>();
        s.own = true;
    }
    return *s.shared;
}

bool Renderer::HasOwnMaterial(std::size_t slot) const {
    return slot < slots_.size() && slots_[slot].own;
}

}  // namespace engine
