#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component_index.h"
#include "engine/scene/object.h"

namespace engine {

class SceneHost;
class World;

/// A loaded scene: owns its root objects. Created by the world when a scene
/// is loaded; everything in it is destroyed when another scene replaces it.
class Scene {
  public:
    Scene(SceneHost& host, std::string name, int buildIndex)
        : host_(host), name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const;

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
    /// nothing once the type has been asked for; touches only the scene's Ts.
    template <class T, class Pred>
    T* FindComponentWhere(const Pred& pred, bool includeInactive = false) const {
        const std::vector<Component*>& all = index_.Of<T>(roots_);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (!includeInactive && !all[i]->object().activeInHierarchy()) continue;
            if (T* t = ComponentCast<T>(all[i]); pred(*t)) return t;
        }
        return nullptr;
    }
    /// Calls `fn(t)` for every T in walk order (on active objects unless
    /// includeInactive). Allocates nothing once the type has been asked for.
    /// `fn` must not add, remove or reorder anything in the scene.
    template <class T, class Fn>
    void ForEachComponent(const Fn& fn, bool includeInactive = false) const {
        for (Component* c : index_.Of<T>(roots_))
            if (includeInactive || c->object().activeInHierarchy()) fn(*ComponentCast<T>(c));
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachComponent<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }

  private:
    friend class Object;
    friend class Transform;
    friend class World;

    SceneHost& host_;
    std::string name_;
    int buildIndex_;
    // Before roots_: the objects' components leave the index as they go.
    mutable ComponentIndex index_;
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
