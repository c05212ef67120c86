#pragma once
#include "engine/math/vector.h"

namespace engine {

/// A half line in world space. `direction` is unit length when it comes
/// from a camera; ray casts normalise it themselves, so distances along a
/// ray are always world units.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    Vector3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

}  // namespace engine
