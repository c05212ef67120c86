/*
 * Hides the selector image at creation, remembers the position held then, and tweens back to it
 * when a level is completed.
 */
#include "game/duel/enemy_selector.h"

#include "engine/loop/world.h"
#include "engine/tween/tweens.h"

void EnemySelector::OnCreate() {
    SetSelectorImageActivation(false);
    _initialPosition = transform().position();
}

void EnemySelector::SetSelectorImageActivation(bool isActive) {
    if (_selectorImage) _selectorImage->SetEnabled(isActive);
}

void EnemySelector::OnStateChangeLevelCompleteCallback() {
    world().tweens().Move(transform(), _initialPosition, 0.5f);
}
