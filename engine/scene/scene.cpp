#include "engine/scene/scene.h"

#include "engine/loop/world.h"

namespace engine {

Scene::~Scene() {
    roots_.clear();
}

Object& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<Object>(world_, this, std::move(name));
    Object& ref = *object;
    ref.activeInHierarchy_ = true;
    roots_.push_back(std::move(object));
    return ref;
}

Object* Scene::Find(const std::string& path) const {
    return Object::FindIn(roots_, path);
}

}  // namespace engine
