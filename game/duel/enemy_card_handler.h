#pragma once
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "game/game_flow/game_state_dependency.h"

/// Shows the opponent card once the roulette has announced an opponent and
/// hides it when the next category step begins. Hears the announcement only
/// while enabled.
class EnemyCardHandler : public Dovra::GameStatesFactory::GameStateDependency {
  public:
    // Set by the scene assembly.
    /// The root of the opponent card.
    engine::Ref<engine::Object> _cardParent;

    void OnStateChangeCategoryCallback() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// The index is not needed: the card shows whoever was drawn.
    void OnEnemySelectedEvent(int selectedIndex);
    /// Subscribed like the other opponent components, but an answer changes
    /// nothing on the card.
    void OnSwipeCardEvent(bool isCorrect);
};
