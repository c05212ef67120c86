#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class World;

/// A loaded scene: owns its root objects. Created by the world when a scene
/// is loaded; everything in it is destroyed when another scene replaces it.
class Scene {
  public:
    Scene(World& world, std::string name, int buildIndex)
        : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const { return world_; }

    /// Creates an empty, active root object.
    Object& CreateObject(std::string name);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    /// The first root (or, with a "/" path, descendant) with this name.
    Object* Find(const std::string& path) const;

    /// First component of type T on any object, depth first in root order.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        return FindComponentWhere<T>([](const T&) { return true; }, includeInactive);
    }
    /// Like FindComponent, the first T for which `pred(t)` holds. Allocates
    /// nothing.
    template <class T, class Pred>
    T* FindComponentWhere(const Pred& pred, bool includeInactive = false) const {
        for (auto& r : roots_)
            if (auto* t = r->template FindInChildren<T>(pred, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->GetComponentsInChildren(out, includeInactive);
        return out;
    }

  private:
    friend class Object;
    friend class Transform;
    friend class World;

    World& world_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};

/// Builds a scene's content in code. Runs inside a world build, so every
/// creation step of the scene runs after the builder returns, by execution
/// order, and before any start step.
using SceneBuilder = std::function<void(Scene&)>;

/// A copyable object template (a prefab): a builder that fills a fresh root
/// object. Instantiating runs the builder on a new root, so every copy has
/// its own hierarchy and fresh components, and references the builder sets up
/// between parts of the copy point inside that copy.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
};

}  // namespace engine
