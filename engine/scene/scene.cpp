#include "engine/scene/scene.h"

#include "engine/scene/scene_host.h"

namespace engine {

Scene::~Scene() {
    // Everything goes: no list needs to follow the objects out one by one.
    index_.Clear();
    roots_.clear();
}

World& Scene::world() const {
    return host_.world();
}

Object& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<Object>(host_, this, std::move(name));
    Object& ref = *object;
    ref.activeInHierarchy_ = true;
    roots_.push_back(std::move(object));
    return ref;
}

Object* Scene::Find(const std::string& path) const {
    return Object::FindIn(roots_, path);
}

}  // namespace engine
