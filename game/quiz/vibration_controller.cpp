/*
 * Turns each swipe result into a success or failure haptic, listening only while enabled. Swipes
 * and direct callers both go through Haptic, so the setting check covers them alike.
 */
#include "game/quiz/vibration_controller.h"

#include "game/persistence/global_variables.h"
#include "game/quiz/level_events.h"

void VibrationController::OnCreate() {
    Instance = this;
}

void VibrationController::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &VibrationController::OnSwipeCardEvent);
}

void VibrationController::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &VibrationController::OnSwipeCardEvent);
}

void VibrationController::OnSwipeCardEvent(bool isCorrect) {
    Haptic(isCorrect ? engine::HapticType::Success : engine::HapticType::Failure);
}

void VibrationController::Haptic(std::optional<engine::HapticType> hapticType) {
    // The null test must come first, since Settings is read through GameData.
    if (!GlobalVariables::GameData || !GlobalVariables::GameData->Settings.Vibration) return;
    if (!hapticType)
        engine::Haptics::Vibrate();
    else
        engine::Haptics::Play(*hapticType);
}
