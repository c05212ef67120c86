#include "engine/ui/pointer_routing.h"

#include <map>
#include <memory>

#include "engine/loop/world.h"
#include "engine/physics/collider_pointer_router.h"
#include "engine/ui/ui_pointer_router.h"
#include "engine/ui/ui_raycast.h"

namespace engine {
namespace {

struct Routers {
    ColliderPointerRouter colliders;
    UIPointerRouter ui;
};

// Which worlds have routing. The world's hook owns the routers, so an entry
// expires with its world, and a new world at the same address is not
// mistaken for the old one.
std::map<const World*, std::weak_ptr<Routers>>& Installed() {
    static std::map<const World*, std::weak_ptr<Routers>> installed;
    return installed;
}

}  // namespace

void InstallPointerRouting(World& world) {
    auto& installed = Installed();
    for (auto it = installed.begin(); it != installed.end();)
        it = it->second.expired() ? installed.erase(it) : std::next(it);
    if (installed.count(&world)) return;

    auto routers = std::make_shared<Routers>();
    installed[&world] = routers;
    world.AddInputHook([routers](World& w) {
        const Input& input = w.input();
        const bool pressOnUI =
            input.GetPointerDown() && UI::IsPointerOverUI(w, input.pointerPosition());
        routers->colliders.Update(w, pressOnUI);
        routers->ui.Update(w);
    });
}

}  // namespace engine
