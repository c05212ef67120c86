/*
 * Picks the main light by testing candidates for being active, enabled and directional.
 */
#include "engine/render/light.h"

#include "engine/loop/world.h"

namespace engine {

Light* Light::Main(World& world) {
    return world.FindComponentWhere<Light>(
        [](const Light& l) { return l.isActiveAndEnabled() && l.kind == LightKind::Directional; });
}

}  // namespace engine
