/*
 * Shows one screen at a time by switching each root's own object off on every change and on again
 * for its own state. Entering LEVEL_FAIL twice therefore switches its root off and on again, while
 * PAUSE leaves all four roots off.
 */
#include "game/game_flow/screen_roots.h"

#include "engine/scene/object.h"

void MainMenu::OnStateChangeCallback(GameStates) {
    object().SetActive(false);
}
void MainMenu::OnStateChangeMainMenuCallback() {
    object().SetActive(true);
}

void Playing::OnStateChangeCallback(GameStates) {
    object().SetActive(false);
}
void Playing::OnStateChangePlayingCallback() {
    object().SetActive(true);
}

void LevelComplete::OnStateChangeCallback(GameStates) {
    object().SetActive(false);
}
void LevelComplete::OnStateChangeLevelCompleteCallback() {
    object().SetActive(true);
}

void LevelFail::OnStateChangeCallback(GameStates) {
    object().SetActive(false);
}
void LevelFail::OnStateChangeLevelFailCallback() {
    object().SetActive(true);
}
