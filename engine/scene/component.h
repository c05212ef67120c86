#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/pool.h"
#include "engine/routines/routine.h"
#include "engine/scene/handle.h"
#include "engine/scene/type_key.h"

namespace engine {

class Object;
class Transform;
class World;

/// Base of every behaviour. Owned by its object. Override the steps you need;
/// the world calls them in the order documented in world.h:
///   OnCreate    once, when the object is first active in the hierarchy
///   OnEnable    each time the component becomes enabled and active
///   OnStart     once, in the start step of the frame after creation,
///               before the first OnUpdate; only while enabled
///   OnFixedUpdate / OnUpdate / OnLateUpdate   every frame while enabled and active
///   OnDisable   each time it stops being enabled and active (also before destruction)
///   OnDestroy   once, when destroyed, if OnCreate ran
///   OnApplicationPause / OnApplicationQuit   sent to every created component
/// Components run in execution order (lower first), then in creation order.
class Component : public Trackable {
  public:
    Component() = default;
    ~Component() override;

    // Components live packed in size-class pools (see pool.h).
    static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        SmallObjectPool::Free(p, size);
    }

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsCreated() const { return created_; }
    /// Its OnStart has run (the start step of a frame, while enabled).
    bool IsStarted() const { return started_; }
    /// The key of the type AddComponent made (0 for a component made any
    /// other way): what scene queries go by instead of asking the instance.
    TypeKey typeKey() const { return typeKey_; }

    int executionOrder() const { return executionOrder_; }
    /// Only meaningful before the creation step (scene assembly sets it).
    void SetExecutionOrder(int order) { executionOrder_ = order; }

    /// Starts a timed sequence owned by this component. It runs at once up to
    /// its first wait. Starting allocates the coroutine; running does not.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Calls `method` on this component after `seconds` of game time, once.
    /// Several may be pending at once. Cancelled when the component is destroyed.
    template <class C>
    void Invoke(void (C::*method)(), double seconds) {
        C* self = static_cast<C*>(this);
        Schedule([self, method] { (self->*method)(); }, seconds, MethodKey(method));
    }
    /// Cancels every pending delayed call of this component.
    void CancelInvoke();
    template <class C>
    void CancelInvoke(void (C::*method)()) {
        CancelScheduled(MethodKey(method));
    }
    bool IsInvoking() const;

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The per-frame steps. Do not call these base versions from an override:
    // running one tells the world this component has no such step, and the
    // world stops calling it (so a thousand idle components cost nothing).
    virtual void OnFixedUpdate() { noSteps_ |= kFixedStep; }
    virtual void OnUpdate() { noSteps_ |= kUpdateStep; }
    virtual void OnLateUpdate() { noSteps_ |= kLateStep; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Object;
    friend class World;

    template <class M>
    static std::uint64_t MethodKey(M method) {
        // A stable key for "this method": hash of the pointer-to-member bytes.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        std::uint64_t h = 1469598103934665603ull;
        for (std::size_t i = 0; i < sizeof(method); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
    void Schedule(std::function<void()> call, double seconds, std::uint64_t key);
    void CancelScheduled(std::uint64_t key);

    // Hot fields first: the frame walk reads the flags right after the
    // vtable pointer, on the same cache line.
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::uint8_t noSteps_ = 0;    // steps this component turned out not to have
    bool enabled_ = true;
    bool created_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    Object* object_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, set when attached
    int executionOrder_ = 0;
    TypeKey typeKey_ = 0;
    static constexpr std::uint8_t kFixedStep = 1, kUpdateStep = 2, kLateStep = 4;
    std::size_t stepIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // slots in the world's step lists
};

}  // namespace engine
