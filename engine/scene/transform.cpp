/*
 * Keeps world-space values in step with local ones. Setters store a local value and mark the
 * subtree stale; the next read refreshes the cache from the parent's, which refreshes its own
 * ancestors first. World setters convert into the parent's space and go through the local ones.
 * Re-parenting and reordering move the owning pointer between lists, taking the subtree out of the
 * scene's component index before the move and putting it back after.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Divides per component and gives 0 for a zero divisor, so a flattened axis yields no infinity or
// NaN.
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

namespace {

/// Row-major 3 x 3 product a * b.
void Multiply(const float* a, const float* b, float* out) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
}

Vector3 Apply(const float* m, Vector3 v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

}  // namespace

void Transform::MarkStale(Staleness level) {
    // The level only rises here: a move on a transform that is already fully stale must not lower
    // it, or the pending rotation and scale work would be lost.
    if (stale_ >= level) return;
    stale_ = level;
    for (const auto& child : owner_.children()) child->transform().MarkStale(level);
}

void Transform::StoreLocalRotation(Quaternion q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    levelStale_ = true;
    MarkStale();
}

// Column c of the linear matrix is the rotated axis c times its scale. Rotation axes are unit
// length and perpendicular, so row c of the inverse is the same axis divided by that scale. With
// no rotation and scale (2, 1, 1), the first entries are 2 and 0.5. A zero scale writes a zero row
// and flags the level singular.
void Transform::RefreshLevel() const {
    // Rotation then scale, and the inverse taken from the rotation's axes.
    const Vector3 axes[3] = {localRotation_ * Vector3::Right(), localRotation_ * Vector3::Up(),
                             localRotation_ * Vector3::Forward()};
    const float scale[3] = {localScale_.x, localScale_.y, localScale_.z};
    bool singular = false;
    for (int c = 0; c < 3; ++c) {
        const float axis[3] = {axes[c].x, axes[c].y, axes[c].z};
        singular = singular || scale[c] == 0;
        for (int r = 0; r < 3; ++r) {
            levelLinear_[r * 3 + c] = axis[r] * scale[c];
            levelInverse_[c * 3 + r] = scale[c] == 0 ? 0 : axis[r] / scale[c];
        }
    }
    levelSingular_ = singular;
    levelStale_ = false;
}

// Asking the parent for its cache refreshes it first, up to the root. A fresh transform therefore
// has fresh ancestors, which MarkStale relies on when it stops early.
void Transform::Refresh() const {
    const Transform* p = parent();
    if (stale_ == kPositionStale) {
        // Only positions moved here or above: the rest of the cache holds.
        if (p) {
            const WorldCache& up = p->Cached();
            cache_.position = Apply(up.linear, localPosition_) + up.position;
        } else {
            cache_.position = localPosition_;
        }
        stale_ = kFresh;
        return;
    }
    if (levelStale_) RefreshLevel();
    if (!p) {
        cache_.position = localPosition_;
        cache_.rotation = localRotation_;
        cache_.lossyScale = localScale_;
        std::copy(levelLinear_, levelLinear_ + 9, cache_.linear);
        std::copy(levelInverse_, levelInverse_ + 9, cache_.inverse);
        cache_.singular = levelSingular_;
    } else {
        const WorldCache& up = p->Cached();
        cache_.position = Apply(up.linear, localPosition_) + up.position;
        cache_.rotation = up.rotation * localRotation_;
        cache_.lossyScale = Scale(up.lossyScale, localScale_);
        Multiply(up.linear, levelLinear_, cache_.linear);
        // The inverse of a product reverses the order: undo the parent's mapping first, then this
        // level's.
        Multiply(levelInverse_, up.inverse, cache_.inverse);
        cache_.singular = levelSingular_ || up.singular;
    }
    stale_ = kFresh;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // Removes the parent's rotation from the left, mirroring how Refresh composes the two, and
    // normalizes the result.
    StoreLocalRotation((p ? p->rotation().Inverse() * world : world).Normalized());
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldCache& w = Cached();
    return Apply(w.linear, local) + w.position;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldCache& w = Cached();
    if (w.singular) return InverseTransformPointByLevels(world);
    return Apply(w.inverse, world - w.position);
}

Vector3 Transform::InverseTransformPointByLevels(Vector3 world) const {
    // A zero scale flattens an axis: that coordinate reads 0, level by level.
    const Transform* p = parent();
    // The recursion reaches the root first, then undoes one level at a time on the way back. For a
    // root at (1, 0, 0) with scale (2, 0, 1) and no rotation, world (5, 3, 4) becomes (4, 3, 4),
    // then (2, 0, 4).
    const Vector3 inParent = p ? p->InverseTransformPointByLevels(world) : world;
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
    // Repeats the assert's test because asserts vanish when NDEBUG is defined.
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle

    // Read while the old parent is still linked; afterwards the cache would be worked out from the
    // new one.
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();

    std::unique_ptr<Object> self = owner_.Detach();
    if (!self) return;

    if (newParent) {
        Object& np = newParent->object();
        owner_.parent_ = &np;
        np.children_.push_back(std::move(self));
        // Detach has already left the old scene's index, so the scene pointers must change before
        // the subtree joins the index of the new one.
        if (np.scene() != owner_.scene()) MoveToScene(owner_, np.scene());
    } else {
        owner_.parent_ = nullptr;
        owner_.scene_->roots_.push_back(std::move(self));
    }
    if (Scene* scene = owner_.scene_) scene->index_.SubtreeJoined(owner_);

    // The local values are unchanged but now sit under another parent, so every cached world value
    // below is out of date.
    MarkStale();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes a
        // local 3.
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        SetLocalScale(SafeDivide(scale, ps));
    }
    // Comes last because it may run component steps, which then find the object at its final
    // place.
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
    Scene* scene = owner_.scene_;
    if (scene) scene->index_.SubtreeLeft(owner_);
    std::unique_ptr<Object> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (scene) scene->index_.SubtreeJoined(owner_);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(owner_.siblings().size() - 1);
}

// Each object stores its own scene pointer, so the whole subtree is rewritten.
void Transform::MoveToScene(Object& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& c : o.children_) MoveToScene(*c, scene);
}

}  // namespace engine
