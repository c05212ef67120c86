#include "engine/render/light.h"

#include "engine/loop/world.h"

namespace engine {

Light* Light::Main(World& world) {
    for (Scene* scene : {world.activeScene(), &world.keptScene()}) {
        if (!scene) continue;
        for (auto& root : scene->roots()) {
            Light* found = root->FindInChildren<Light>([](const Light& l) {
                return l.isActiveAndEnabled() && l.kind == LightKind::Directional;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
