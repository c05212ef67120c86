#pragma once
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/handle.h"

namespace engine {

class World;

/// What a ray cast hit. The collider is a Ref: keep the hit as long as you
/// like, it reads as none once the collider is gone.
struct RaycastHit {
    Ref<BoxCollider> collider;
    Vector3 point;
    float distance = 0;
};

/// Ray casts against the box colliders of a world.
///
/// An object's `layer` (0..31) selects its bit in a layer mask. Layer 2,
/// "Ignore Raycast", is left out of the default mask.
class Physics {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest enabled collider on an active object whose layer is in
    /// `layerMask`, entered by `ray` within `maxDistance`; nothing when none.
    /// Colliders the ray starts inside are not hit. Ties go to the collider
    /// found first (active scene, then kept scene, depth first).
    static std::optional<RaycastHit> Raycast(World& world, const Ray& ray,
                                             float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kDefaultRaycastLayers);

    /// Whether `layer` is in `mask`; layers outside 0..31 never are.
    static constexpr bool InMask(int layer, std::uint32_t mask) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
    }
};

}  // namespace engine
