#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_host.h"

namespace engine {

struct PointerRouters;
class TweenSystem;

/// Pixel size of the screen (or window). Halves and sevenths of the width are
/// integer divisions, as the game expects.
///
/// The safe area is the part of the screen that no notch, rounded corner or
/// home bar covers: the screen less an inset along each edge, in the same
/// pixels. The front end that knows the device sets it; canvases that fit
/// the safe area keep their elements inside it.
struct Screen {
    int width = 1080;
    int height = 1920;
    int safeLeft = 0;
    int safeRight = 0;
    int safeTop = 0;
    int safeBottom = 0;

    bool operator==(const Screen&) const = default;
};

/// The world: scenes, the frame loop, time, input, sequences and tweens.
///
/// One Step(dt) runs, in this order:
///   1. a pending scene load;
///   2. start steps of components created since the last start step;
///   3. fixed steps (0.02 s of physics time each, as many as fit);
///   4. input: pointer events of colliders, then of the UI (the world's own
///      routers), then hooks added by AddInputHook;
///   5. updates;
///   6. timed sequences and delayed calls that are due;
///   7. tweens;
///   8. late updates;
///   9. drawing (the front end reads the scene);
///  10. sequences waiting for the end of the frame;
///  11. deferred destruction (also destructions whose delay has run out).
///
/// Objects and components are destroyed at the end of the frame; a Ref to
/// them reads as none from then on. DestroyImmediate exists for the rare
/// caller that cannot wait.
///
/// One world is "current" at a time (the last one constructed and still
/// alive); class-wide lookups that have no object at hand use it.
class World : public SceneHost {
  public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; null when none exists.
    static World* Current();

    // --- frame -------------------------------------------------------------
    void Step(float deltaTime);
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Screen& screen() { return screen_; }
    RoutineScheduler& routines() { return routines_; }
    TweenSystem& tweens() { return *tweens_; }
    PointerRouters& pointerRouters() { return *pointerRouters_; }

    using Hook = std::function<void(World&)>;
    /// Runs in the input step of every frame, in the order added.
    void AddInputHook(Hook hook) { inputHooks_.push_back(std::move(hook)); }
    /// Runs in the drawing step of every frame.
    void SetDrawHook(Hook hook) { drawHook_ = std::move(hook); }
    /// Game seconds until something is due at a time of its own: a sequence
    /// waiting seconds, a delayed call, a delayed destruction (0 when due
    /// now, infinity when nothing waits). A front end that rests while the
    /// screen is still wakes by then at the latest.
    double SecondsUntilNextTimedEvent() const;

    // --- scenes ------------------------------------------------------------
    /// Registers a scene that LoadScene can load by build index or name.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Loads a scene at the start of the next frame, replacing the current
    /// one (objects kept across loads survive). Unknown scenes are logged.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    /// Loads now (tests and the start-up); same as the pending load.
    void LoadSceneNow(int buildIndex);
    Scene* activeScene() const { return active_.get(); }
    /// Objects moved here survive scene loads.
    Scene& keptScene() { return *kept_; }
    void KeepAcrossLoads(Object& root);
    /// The scene to create objects in when none is given: the active scene,
    /// or an unnamed one made on first use.
    Scene& DefaultScene();

    /// First component of type T in the active scene, then in the kept one.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        return FindComponentWhere<T>([](const T&) { return true; }, includeInactive);
    }
    /// Like FindComponent, the first T for which `pred(t)` holds. Allocates
    /// nothing.
    template <class T, class Pred>
    T* FindComponentWhere(const Pred& pred, bool includeInactive = false) const {
        if (active_)
            if (T* t = active_->FindComponentWhere<T>(pred, includeInactive)) return t;
        return kept_->FindComponentWhere<T>(pred, includeInactive);
    }

    // --- objects -----------------------------------------------------------
    Object& CreateObject(std::string name) { return DefaultScene().CreateObject(std::move(name)); }
    /// A fresh copy of a template under `parent` (or at the scene root).
    Object& Instantiate(const Template& source, Transform* parent = nullptr);
    Object& Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
    void Destroy(Object& object, double delaySeconds = 0);
    void Destroy(Component& component);
    void DestroyImmediate(Object& object);

    /// While a build is open, creation and enable steps wait; closing the
    /// outermost build runs them for everything created meanwhile, by
    /// execution order and then creation order. Scene loads and template
    /// copies are builds, so fields can be set before any creation step.
    class Build {
      public:
        explicit Build(World& w) : world_(w) { ++world_.buildDepth_; }
        ~Build() {
            if (--world_.buildDepth_ == 0) world_.FlushCreation();
        }
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;

      private:
        World& world_;
    };

    // --- application -------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    /// How many live components have had their creation step.
    std::size_t LiveComponentCount() const;

  private:
    friend class Object;
    friend class Component;
    friend class Scene;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    // Called by objects and components.
    void OnAttached(Component& c) override;
    void OnActivated(Component& c) override;
    void OnComponentGone(Component& c) override;
    void QueueStart(Component& c) override;
    void Create(Component& c);
    void FlushCreation();
    // The disable step, if the enable step ran; the destruction step, once
    // and only after a creation step (the component reads as destroyed
    // either way).
    static void RunDisableStep(Component& c);
    static void RunDestroyStep(Component& c);
    // Ends the component's sequences and delayed calls.
    void StopRoutinesOf(Component& c);

    /// Update order: execution order, then creation order.
    static bool RunsBefore(const Component* a, const Component* b);
    void MergeUpdateOrder();
    template <int kStep>
    void RunStep();
    void ForEachCreated(const std::function<void(Component&)>& fn);
    void RunStartSteps();
    void RunFixedSteps();
    void RunDestruction();
    void DoLoadScene(int buildIndex);
    void TearDown(Object& object);
    void EraseObject(Object& object);

    Time time_;
    Input input_;
    Screen screen_;
    RoutineScheduler routines_{time_};
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<PointerRouters> pointerRouters_;
    std::vector<Hook> inputHooks_;
    Hook drawHook_;

    std::map<int, SceneEntry> sceneCatalog_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::optional<int> pendingLoad_;

    // Created components in step order (execution order, then creation
    // order), one list per frame step: 0 fixed, 1 update, 2 late update. A
    // component leaves a list when it is destroyed or turns out not to have
    // that step; the hole is compacted when the frame ends. Components created
    // meanwhile wait in incoming_ and are merged before the next start step,
    // so a walk never shifts under its feet.
    struct StepList {
        std::vector<Component*> items;
        bool holes = false;
    };
    StepList steps_[3];
    static constexpr std::uint8_t kStepBits[3] = {Component::kFixedStep, Component::kUpdateStep,
                                                  Component::kLateStep};
    std::vector<Component*> incoming_;
    std::size_t createdCount_ = 0;
    std::vector<Ref<Component>> pendingCreate_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;  // the round being started; storage reused
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyBatch_;  // the objects being destroyed; storage reused
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct TimedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;

    double fixedAccumulator_ = 0;
    int buildDepth_ = 0;
    World* previousCurrent_ = nullptr;
};

}  // namespace engine
