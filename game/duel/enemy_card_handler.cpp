#include "game/duel/enemy_card_handler.h"

#include "game/quiz/level_events.h"
#include "game/util/object_activation.h"

void EnemyCardHandler::OnEnable() {
    EnemySelectionControllerEvents::OnEnemySelected.Add(this,
                                                        &EnemyCardHandler::OnEnemySelectedEvent);
    SwipeManagerEvents::OnSwipeCard.Add(this, &EnemyCardHandler::OnSwipeCardEvent);
}

void EnemyCardHandler::OnDisable() {
    EnemySelectionControllerEvents::OnEnemySelected.Remove(this,
                                                           &EnemyCardHandler::OnEnemySelectedEvent);
    SwipeManagerEvents::OnSwipeCard.Remove(this, &EnemyCardHandler::OnSwipeCardEvent);
}

void EnemyCardHandler::OnEnemySelectedEvent(int /*selectedIndex*/) {
    SetActiveIfAlive(_cardParent, true);
}

void EnemyCardHandler::OnSwipeCardEvent(bool /*isCorrect*/) {}

void EnemyCardHandler::OnStateChangeCategoryCallback() {
    SetActiveIfAlive(_cardParent, false);
}
