#include "game/duel/enemy_animation_controller.h"

#include "game/quiz/level_events.h"

void EnemyAnimationController::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &EnemyAnimationController::OnSwipeCardEvent);
    if (_myAnimator && !_myAnimator->enabled()) _myAnimator->SetEnabled(true);
}

void EnemyAnimationController::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &EnemyAnimationController::OnSwipeCardEvent);
}

void EnemyAnimationController::OnSwipeCardEvent(bool isCorrect) {
    if (!_myAnimator) return;
    _myAnimator->SetTrigger(isCorrect ? "isDefeat" : "isVictory");
}
