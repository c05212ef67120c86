#include "engine/scene/scene.h"

#include "engine/loop/world.h"

namespace engine {

Scene::~Scene() = default;

Object& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<Object>(world_, this, std::move(name));
    Object& ref = *object;
    ref.activeInHierarchy_ = true;
    roots_.push_back(std::move(object));
    return ref;
}

Object* Scene::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string::npos) return root.get();
        if (Object* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
