#include "engine/scene/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

std::size_t Transform::childCount() const {
    return owner_.children().size();
}

Transform& Transform::GetChild(std::size_t index) const {
    return owner_.children().at(index)->transform();
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    localRotation_ = (p ? p->rotation().Inverse() * world : world).Normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localRotation_ * Scale(localScale_, local) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    assert(!newParent || !newParent->IsChildOf(*this));
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle

    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();

    std::unique_ptr<Object> self = owner_.Detach();
    if (!self) return;

    if (newParent) {
        Object& np = newParent->object();
        owner_.parent_ = &np;
        np.children_.push_back(std::move(self));
        if (np.scene() != owner_.scene()) MoveToScene(owner_, np.scene());
    } else {
        owner_.parent_ = nullptr;
        owner_.scene_->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        localScale_ = SafeDivide(scale, ps);
    }
    owner_.RefreshActiveInHierarchy(newParent ? newParent->object().activeInHierarchy() : true);
}

std::size_t Transform::GetSiblingIndex() const {
    auto& list = owner_.siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& list = owner_.siblings();
    const std::size_t from = GetSiblingIndex();
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    ComponentIndex::NoteReordered();
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(owner_.siblings().size() - 1);
}

void Transform::MoveToScene(Object& o, Scene* scene) {
    ComponentIndex::NoteReordered();
    o.scene_ = scene;
    for (auto& c : o.children_) MoveToScene(*c, scene);
}

}  // namespace engine
