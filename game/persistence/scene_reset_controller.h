#pragma once
#include "engine/scene/handle.h"
#include "game/game_flow/game_state_dependency.h"

class LevelManager;

/// Base of the components that must hear every level reset (next, retry, a
/// jump to a typed level), besides the game states. From its start step to
/// its destruction it listens to LevelManager::Instance's OnResetScene; the
/// reset arrives after the game has entered CATEGORY. Needs the level
/// manager to exist at its start step.
class SceneResetController : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    /// Called through OnResetScene only. Every concrete reset-aware component
    /// says what a reset means for it.
    virtual void OnSceneReset() = 0;

  protected:
    /// Subscribes to the state events (base first), then to OnResetScene. A
    /// subclass that extends it calls this first.
    void OnStart() override;
    /// Unsubscribes from both (base first). A subclass that extends it calls this first.
    void OnDestroy() override;

  private:
    engine::Ref<LevelManager> _subscribedLevelManager;
};
