/*
 * Builds the object tree and carries activation changes through it. An object's effective state is
 * its own flag combined with its parent's; a change first flips the flags of the affected subtree,
 * then runs the component steps parent before child. Adding or detaching also updates the scene's
 * component index, so typed queries follow the tree.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/routines/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_host.h"

namespace engine {

Object::Object(SceneHost& host, Scene* scene, std::string name)
    : host_(host), scene_(scene), name_(std::move(name)), transform_(*this) {}

World& Object::world() const {
    return host_.world();
}

Object::~Object() {
    // Children go first (declared after the components), then the components.
    children_.clear();
    components_.clear();
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner and creation number are set before anything can look the component up. The index
    // is told before the host, since the host may run the creation step at once and that step may
    // query the scene.
    c.object_ = this;
    c.sequence_ = host_.nextSequence_++;
    components_.push_back(std::move(component));
    if (scene_) scene_->index_.Added(c);
    host_.OnAttached(c);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    // The whole subtree reads as switched before any step runs, so an enable
    // step can find its children active (and a disable step sees them off).
    SetActiveInHierarchyBelow(now);
    RunActivationSteps(now);
}

void Object::SetActiveInHierarchyBelow(bool now) {
    activeInHierarchy_ = now;
    // A child switched off by itself was already inactive in the hierarchy and stays so, with
    // everything below it.
    for (auto& child : children_)
        if (child->activeSelf_) child->SetActiveInHierarchyBelow(now);
}

void Object::RunActivationSteps(bool now) {
    // Index walks: a step may add components or children to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (now) {
            host_.OnActivated(c);
        } else {
            if (c.enabledCalled_) {
                // Cleared before the call, so code reached from OnDisable already sees the
                // component as disabled.
                c.enabledCalled_ = false;
                c.OnDisable();
            }
            host_.routines_.StopAll(c);
        }
        if (activeInHierarchy_ != now) return;  // a step switched us back
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Object& child = *children_[i];
        // Checked again for each child, because an earlier step may have switched it meanwhile.
        if (child.activeSelf_ && child.activeInHierarchy_ == now) child.RunActivationSteps(now);
    }
}

Object& Object::CreateChild(std::string name) {
    auto child = std::make_unique<Object>(host_, scene_, std::move(name));
    Object& ref = *child;
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return ref;
}

Object* Object::FindChild(const std::string& path) const {
    return FindIn(children_, path);
}

Object* Object::FindIn(const std::vector<std::unique_ptr<Object>>& list, const std::string& path) {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (auto& o : list) {
        // A matching name is not final: for "a/b" with two siblings named "a", the second is
        // searched when the first has no "b".
        if (o->name_ != head) continue;
        if (slash == std::string::npos) return o.get();
        if (Object* found = FindIn(o->children_, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<std::unique_ptr<Object>>& Object::siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// Leaves parent_ and scene_ pointing at the old place; the caller sets the new ones.
std::unique_ptr<Object> Object::Detach() {
    auto& list = siblings();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Object> self = std::move(*it);
    if (scene_) scene_->index_.SubtreeLeft(*this);
    list.erase(it);
    return self;
}

}  // namespace engine
