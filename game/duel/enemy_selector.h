#pragma once
#include "engine/math/vector.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "game/game_flow/game_state_dependency.h"

/// The roulette's selector marker. It hides its picture when created and
/// slides back to where it was created (in 0.5 s) whenever a level is
/// completed; showing the picture is left to the scene (a control or an
/// animation calls SetSelectorImageActivation).
class EnemySelector : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    // Set by the scene assembly.
    /// The marker's picture; may be none.
    engine::Ref<engine::Image> _selectorImage;

    /// Switches the picture on or off; does nothing without one.
    void SetSelectorImageActivation(bool isActive);

    void OnStateChangeLevelCompleteCallback() override;

  protected:
    void OnCreate() override;

  private:
    /// World position at creation.
    engine::Vector3 _initialPosition;
};
