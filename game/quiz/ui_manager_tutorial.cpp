#include "game/quiz/ui_manager_tutorial.h"

namespace {

void SetActiveIfAlive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void UIManagerTutorial::SwitchLeftToRight() {
    SetActiveIfAlive(_leftArrow, false);
    SetActiveIfAlive(_rightArrow, true);
}

void UIManagerTutorial::CloseArrowUI() {
    SetActiveIfAlive(_leftArrow, false);
    SetActiveIfAlive(_rightArrow, false);
}
