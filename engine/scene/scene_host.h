#pragma once
#include <cstdint>

namespace engine {

class Component;
class RoutineScheduler;
class World;

/// What objects and components need from the world that runs them: the
/// lifecycle notices (attached, activated, gone, enabled again), the
/// creation counter and the scheduler of their sequences. The world is the
/// only host; the seam lets the scene layer sit below the frame loop, so a
/// scene file never includes the world.
class SceneHost {
  public:
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

  protected:
    /// `world` is the host itself, `routines` its scheduler; both are only
    /// stored here, so they may still be under construction.
    SceneHost(World& world, RoutineScheduler& routines) : world_(world), routines_(routines) {}
    virtual ~SceneHost() = default;

  private:
    friend class Object;
    friend class Component;
    friend class Scene;

    World& world() const { return world_; }

    /// A component joined an object (its creation step may run now or later).
    virtual void OnAttached(Component& c) = 0;
    /// The component's object became active in the hierarchy.
    virtual void OnActivated(Component& c) = 0;
    /// The component is being freed.
    virtual void OnComponentGone(Component& c) = 0;
    /// The component ran its enable step and may need its start step.
    virtual void QueueStart(Component& c) = 0;

    World& world_;
    RoutineScheduler& routines_;
    std::uint64_t nextSequence_ = 1;  // creation order of components
};

}  // namespace engine
