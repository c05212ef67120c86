#include "engine/render/light.h"

#include "engine/loop/world.h"

namespace engine {

Light* Light::Main(World& world) {
    for (Scene* scene : {world.activeScene(), &world.keptScene()}) {
        if (!scene) continue;
        for (Light* l : scene->FindComponents<Light>())
            if (l->isActiveAndEnabled() && l->kind == LightKind::Directional) return l;
    }
    return nullptr;
}

}  // namespace engine
