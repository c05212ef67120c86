/*
 * Switches the tutorial's two arrow objects on and off, for the swap and for closing.
 */
#include "game/quiz/ui_manager_tutorial.h"

#include "game/util/object_activation.h"

void UIManagerTutorial::SwitchLeftToRight() {
    SetActiveIfAlive(_leftArrow, false);
    SetActiveIfAlive(_rightArrow, true);
}

void UIManagerTutorial::CloseArrowUI() {
    SetActiveIfAlive(_leftArrow, false);
    SetActiveIfAlive(_rightArrow, false);
}
