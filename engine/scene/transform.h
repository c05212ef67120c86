#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Object;
class Scene;

/// Position, rotation and scale of an object relative to its parent. Every
/// object has exactly one, owned by the object; the parent/child links of
/// transforms are the object hierarchy.
///
/// World values are cached: a change of a local value marks this transform
/// and its whole subtree stale, and a stale transform recomputes from its
/// parent's cache when next read. So reading the world position, rotation or
/// scale of an object that has not moved costs no product whatever its
/// depth, and setting one costs one product with the parent's cached inverse.
/// Main thread only (reads fill the cache).
class Transform {
  public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    // A setter that stores the value already there (bit for bit) changes
    // nothing: it leaves the caches of the subtree as they are.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        MarkStale(kPositionStale);
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { StoreLocalRotation(q.Normalized()); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        levelStale_ = true;
        MarkStale(kAllStale);
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { StoreLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const { return Cached().position; }
    void SetPosition(Vector3 world);
    Quaternion rotation() const { return Cached().rotation; }
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// Component-wise product of the scales up the chain (no shear).
    Vector3 lossyScale() const { return Cached().lossyScale; }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    /// Turns by Euler angles about the object's own axes.
    void Rotate(Vector3 euler) { SetLocalRotation(localRotation_ * Quaternion::Euler(euler)); }

    Transform* parent() const;
    Transform& root();
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    /// Re-parents (nullptr: to the scene root). With worldPositionStays the
    /// world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;

  private:
    friend class World;
    static void MoveToScene(Object& o, Scene* scene);

    /// The cached world values. `linear` maps a local offset to a world one
    /// (rotations and scales of the whole chain), `inverse` undoes it; both
    /// row-major 3 x 3. With a zero scale anywhere up the chain there is no
    /// inverse (`singular`), and points are mapped back level by level.
    struct WorldCache {
        Vector3 position;
        Quaternion rotation;
        Vector3 lossyScale{1, 1, 1};
        float linear[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float inverse[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        bool singular = false;
    };
    /// How much of a cache is out of date. A move (a new local position
    /// here or up the chain) leaves the rotations and scales of the whole
    /// subtree as they were: only the positions are worked out again.
    enum Staleness : unsigned char { kFresh = 0, kPositionStale = 1, kAllStale = 2 };

    const WorldCache& Cached() const {
        if (stale_ != kFresh) Refresh();
        return cache_;
    }
    void Refresh() const;
    /// Fills this level's own matrices from the local rotation and scale.
    void RefreshLevel() const;
    void StoreLocalRotation(Quaternion q);
    // Bits, not values: -0.0 differs from 0.0 and a NaN equals the same NaN,
    // so a setter storing either really is a change, or really is none.
    // (Copied, not std::bit_cast: the browser's standard library lacks it.)
    static bool SameBits(float a, float b) {
        std::uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        return x == y;
    }
    static bool SameBits(Vector3 a, Vector3 b) {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
    }
    static bool SameBits(Quaternion a, Quaternion b) {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
    }
    /// Marks this transform and its subtree stale to at least `level`. A
    /// transform's subtree is at least as stale as it is (a child is
    /// refreshed only after its parent), so the walk stops where the level is
    /// reached already.
    void MarkStale(Staleness level = kAllStale);
    Vector3 InverseTransformPointByLevels(Vector3 world) const;

    Object& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable WorldCache cache_;
    mutable Staleness stale_ = kAllStale;
    // This level alone (local = R * S * p + t) and its inverse S^-1 * R^T,
    // row-major; they change only with the local rotation or scale, so a
    // transform that only moves refreshes without working them out again.
    mutable float levelLinear_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    mutable float levelInverse_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    mutable bool levelSingular_ = false;
    mutable bool levelStale_ = true;
};

}  // namespace engine
