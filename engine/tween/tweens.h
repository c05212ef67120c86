#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
class TweenSystem;
struct Time;

/// Refers to one started tween; set it up right after starting it. Calls on
/// a tween that has finished or was killed do nothing.
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}

    /// Runs once when the tween reaches its end (not when it is killed).
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    /// Waits this long before starting (and before reading its start value).
    TweenHandle& SetDelay(float seconds);
    /// Stops it; with complete, jumps to the end and runs the callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    std::uint64_t id() const { return id_; }

  private:
    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

/// The world's tweens. Each tween belongs to a target (an object or a
/// component) and stops quietly once that target is destroyed. Starting a
/// tween may allocate (the completion callback); running one does not.
/// Start values are read when the tween starts moving (after its delay).
class TweenSystem {
  public:
    explicit TweenSystem(const Time& time) : time_(time) {}

    TweenHandle Move(Transform& target, Vector3 to, float duration);
    TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
    /// To a world rotation, the shortest way.
    TweenHandle Rotate(Transform& target, Quaternion to, float duration);
    TweenHandle Rotate(Transform& target, Vector3 eulerTo, float duration) {
        return Rotate(target, Quaternion::Euler(eulerTo), duration);
    }
    TweenHandle LocalRotate(Transform& target, Quaternion to, float duration);
    TweenHandle Scale(Transform& target, Vector3 to, float duration);
    /// Shakes the local scale by `punch` and back: `vibrato` swings that
    /// shrink to nothing over the duration; `elasticity` (0..1) scales the
    /// swings to the other side. Ends exactly on the starting scale.
    TweenHandle PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);
    /// A colour that lives inside `owner` (a material's or an image's).
    TweenHandle ColorTo(Trackable& owner, Color& value, Color to, float duration);
    /// A float that lives inside `owner` (an image's fill amount, a slider).
    TweenHandle FloatTo(Trackable& owner, float& value, float to, float duration);

    /// Stops every tween without completing it.
    void KillAll();
    /// Stops the tweens of this target (an object or a component).
    void Kill(const Trackable& owner, bool complete = false);
    std::size_t ActiveCount() const;

    /// The frame's tween step.
    void Update(float deltaTime);

  private:
    friend class TweenHandle;
    enum class Kind : std::uint8_t {
        Position,
        LocalPosition,
        Rotation,
        LocalRotation,
        LocalScale,
        Punch,
        Color,
        Float
    };
    using Values = std::array<float, 4>;  // a Vector3, a Quaternion, a Color or a float
    struct Tween {
        std::uint64_t id;
        Kind kind;
        Ref<Trackable> owner;
        void* value;  // Transform*, Color* or float*, inside owner
        Values from;
        Values to;
        float duration;
        float elapsed;
        float delay;
        Ease ease;
        int vibrato;
        float elasticity;
        bool started;
        bool dead;
        std::function<void()> onComplete;
    };

    TweenHandle Add(Kind kind, Trackable& owner, void* value, Values to, float duration);
    Tween* Find(std::uint64_t id);
    void Read(Tween& t);
    void Apply(Tween& t, float progress);
    void Finish(Tween& t, bool runCallback);

    const Time& time_;
    std::vector<Tween> tweens_;
    std::uint64_t nextId_ = 1;
    int updating_ = 0;
};

}  // namespace engine
