#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class SceneHost;
class World;

/// A scene object: a name, a transform, components and children, all owned
/// by it. The object itself is owned by its parent, or by its scene when it
/// is a root. Hold other objects through Ref<Object>.
///
/// Lifecycle (run by the world, see world.h for the whole order):
/// - a component added to an object that is active in the hierarchy gets its
///   creation step and then, when enabled, its enable step, at once unless
///   the world is building (then at the end of the build, by execution order);
/// - a component on an inactive object waits for its creation step until the
///   object first becomes active in the hierarchy;
/// - deactivating an object runs the disable step of its enabled components
///   (parents before children) and stops their timed sequences.
class Object : public Trackable {
  public:
    Object(SceneHost& host, Scene* scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const;
    Scene* scene() const { return scene_; }

    int layer = 0;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    /// True from Destroy() until the object is actually removed.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    /// Adds a component built from `args`. Returns a plain pointer that stays
    /// valid as long as the component lives (take a Ref to keep it).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        if constexpr (requires { T::kExecutionOrder; }) raw->SetExecutionOrder(T::kExecutionOrder);
        raw->typeKey_ = TypeKeyOf<T>();
        Attach(std::move(owned));
        return raw;
    }

    /// The first component of type T on this object, or nullptr. T may be a
    /// component type or an interface a component implements; the test is a
    /// table read (see component_cast.h), so this is fine every frame.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth-first, this object first; inactive objects are skipped unless
    /// includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return FindInChildren<T>([](const T&) { return true; }, includeInactive);
    }
    /// Depth-first like GetComponentInChildren, the first T for which
    /// `pred(t)` holds. Allocates nothing.
    template <class T, class Pred>
    T* FindInChildren(const Pred& pred, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && pred(*t)) return t;
        for (auto& child : children_)
            if (auto* t = child->template FindInChildren<T>(pred, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Creates an empty child object (in the same scene).
    Object& CreateChild(std::string name);
    /// Finds a direct or indirect child by name ("a/b" walks levels).
    Object* FindChild(const std::string& path) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    Object* parent() const { return parent_; }

  private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class Component;
    friend class ComponentIndex;

    void Attach(std::unique_ptr<Component> component);
    /// The list that owns this object: its parent's children, or its scene's
    /// roots.
    std::vector<std::unique_ptr<Object>>& siblings();
    /// Takes this object out of the list that owns it and hands it to the
    /// caller; nullptr when the list does not hold it.
    std::unique_ptr<Object> Detach();
    /// The object of `list` named like the first level of `path`, or below
    /// it for the rest of the path.
    static Object* FindIn(const std::vector<std::unique_ptr<Object>>& list,
                          const std::string& path);
    void RefreshActiveInHierarchy(bool parentActive);
    void SetActiveInHierarchyBelow(bool now);
    void RunActivationSteps(bool now);

    SceneHost& host_;
    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Object>> children_;
    Object* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when placed in a scene
    bool pendingDestroy_ = false;
};

}  // namespace engine
