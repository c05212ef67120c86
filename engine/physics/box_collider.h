#pragma once
#include <optional>

#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

/// A box in the local space of its object (`center`, `size`), placed by the
/// object's world transform including rotation and scale. Ray casts and
/// pointer presses find it while it is enabled and its object is active.
class BoxCollider : public Component {
  public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    /// The distance along `ray` (unit direction) at which the ray enters the
    /// box, if it does within [0, maxDistance]. A ray that starts inside the
    /// box does not hit it. Ignores enabled/active: callers filter.
    std::optional<float> Intersect(const Ray& ray, float maxDistance) const;
};

}  // namespace engine
