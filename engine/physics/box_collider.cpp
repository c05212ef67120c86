/*
 * Intersects a ray with a box by moving the ray into the box's local space and narrowing one range
 * of distances, axis by axis, to the part between each pair of faces.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/transform.h"

namespace engine {

std::optional<float> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
    // The object's transform is affine, so a ray mapped into local space
    // keeps its parameter: local(o + d t) = local(o) + (local(o + d) - local(o)) t.
    const Vector3 dir = ray.direction.Normalized();
    const Transform& t = transform();
    const Vector3 o = t.InverseTransformPoint(ray.origin);
    // Left unnormalised so that t stays in world units: at scale 2, d has length 0.5, and a local
    // gap of 1 gives a distance of 2.
    const Vector3 d = t.InverseTransformPoint(ray.origin + dir) - o;

    const Vector3 half = Scale(size, {0.5f, 0.5f, 0.5f});
    // fabs keeps lo at or below hi when a size is negative.
    const float lo[3] = {center.x - std::fabs(half.x), center.y - std::fabs(half.y),
                         center.z - std::fabs(half.z)};
    const float hi[3] = {center.x + std::fabs(half.x), center.y + std::fabs(half.y),
                         center.z + std::fabs(half.z)};
    const float origin[3] = {o.x, o.y, o.z};
    const float delta[3] = {d.x, d.y, d.z};

    // Starting at 0 rejects boxes behind the ray, whose exit is negative.
    float enter = 0;
    float exit = std::numeric_limits<float>::infinity();
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) inside = false;
        if (delta[axis] == 0) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float a = (lo[axis] - origin[axis]) / delta[axis];
        float b = (hi[axis] - origin[axis]) / delta[axis];
        // A ray running toward negative meets the hi face first: from 5 with delta -1 and faces at
        // ±0.5, a = 5.5 and b = 4.5 swap.
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
        if (enter > exit) return std::nullopt;
    }
    if (inside || enter > maxDistance) return std::nullopt;
    return enter;
}

}  // namespace engine
