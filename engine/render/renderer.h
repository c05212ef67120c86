#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

/// Draws its object with one material per slot (the front end decides the
/// shape from `mesh`). Headless, it is only state.
///
/// Materials are shared until a caller asks to change one: sharedMaterial()
/// is the material as assigned, possibly used by many renderers; material()
/// gives this renderer its own copy on first access (made from the shared
/// one), puts the copy in the slot and returns it from then on, so changing
/// it never shows on another renderer. Assigning a shared material again
/// drops the copy; the next material() copies anew.
///
/// References returned by material() stay valid while the renderer lives
/// and the slot is not reassigned (colour tweens rely on this).
class Renderer : public Component {
  public:
    /// What to draw, for the front end ("quad", "cube", a model path).
    std::string mesh;

    /// Slot 0 as assigned (or the own copy once material() made one).
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterial(0); }
    std::shared_ptr<Material> sharedMaterial(std::size_t slot) const;
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        SetSharedMaterial(0, std::move(material));
    }
    void SetSharedMaterial(std::size_t slot, std::shared_ptr<Material> material);
    std::size_t materialCount() const { return slots_.size(); }

    /// This renderer's own copy of slot 0 / of a slot, made on first access.
    /// A slot with no material gets a fresh default material.
    Material& material() { return material(0); }
    Material& material(std::size_t slot);
    /// True once material(slot) has made this renderer's own copy.
    bool HasOwnMaterial(std::size_t slot = 0) const;

  private:
    struct Slot {
        std::shared_ptr<Material> shared;
        bool own = false;  // `shared` is this renderer's copy
    };
    std::vector<Slot> slots_;
};

}  // namespace engine
