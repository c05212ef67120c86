#pragma once
#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

/// On the opponent's figure: its reaction to each of the player's answers
/// (defeat when the player was right, victory when wrong), while enabled.
class EnemyAnimationController : public engine::Component {
  public:
    // Set by the scene assembly.
    /// Has the triggers "isDefeat" and "isVictory"; may be none.
    engine::Ref<engine::Animator> _myAnimator;

  protected:
    /// Subscribes, and switches the animator on if it was off.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwipeCardEvent(bool isCorrect);
};
