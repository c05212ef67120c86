#include "engine/physics/physics.h"

#include "engine/loop/world.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(World& world, const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
    std::optional<RaycastHit> best;
    for (Scene* scene : {world.activeScene(), &world.keptScene()}) {
        if (!scene) continue;
        scene->ForEachComponent<BoxCollider>([&](BoxCollider& c) {
            if (!c.isActiveAndEnabled() || !InMask(c.object().layer, layerMask)) return;
            const float limit = best ? best->distance : maxDistance;
            std::optional<float> d = c.Intersect(ray, limit);
            if (!d || (best && *d >= best->distance)) return;
            best = RaycastHit{&c, ray.GetPoint(*d), *d};
        });
    }
    return best;
}

}  // namespace engine
