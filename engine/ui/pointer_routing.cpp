#include "engine/ui/pointer_routing.h"

#include <memory>

#include "engine/loop/world.h"
#include "engine/physics/collider_pointer_router.h"
#include "engine/ui/ui_pointer_router.h"

namespace engine {

void InstallPointerRouting(World& world) {
    struct Routers {
        ColliderPointerRouter colliders;
        UIPointerRouter ui;
    };
    auto routers = std::make_shared<Routers>();
    world.AddInputHook([routers](World& w) {
        routers->colliders.Update(w);
        routers->ui.Update(w);
    });
}

}  // namespace engine
