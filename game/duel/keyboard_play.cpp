/*
 * Polls the keyboard on each update and turns key presses into a swipe of the touchable card or a
 * click on the first usable button of a list. A focused input field blocks all of it. Card answers
 * also need the PLAYING state, while button clicks depend only on what is shown.
 */
#include "game/duel/keyboard_play.h"

#include "engine/input/input.h"
#include "engine/loop/world.h"
#include "engine/ui/input_field.h"
#include "game/game_flow/game_state_manager.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"

void KeyboardPlay::OnUpdate() {
    if (engine::InputField::Focused()) return;
    const engine::Input& input = world().input();
    using engine::Key;
    // Left wins if both directions go down in the same frame, so one update answers at most one
    // card.
    if (input.GetKeyDown(Key::Left) || input.GetKeyDown(Key::A))
        AnswerTopCard(false);
    else if (input.GetKeyDown(Key::Right) || input.GetKeyDown(Key::D))
        AnswerTopCard(true);
    if (input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Enter)) ClickFirstShown(MainButtons);
    // The close list is tried first, and only its false result lets the open list be clicked, so
    // one press cannot close and reopen the settings.
    if (input.GetKeyDown(Key::Escape) && !ClickFirstShown(SettingsCloseButtons))
        ClickFirstShown(SettingsOpenButtons);
}

void KeyboardPlay::AnswerTopCard(bool yes) {
    // The deck makes one card pressable at a time, and none while the
    // tutorial or the settings hold the game: the same card a finger could take.
    SwipeManager* deck = Deck.Get();
    const GameStateManager* states = GameStateManager::Instance.Get();
    if (!deck || !states || !states->CheckGameState(GameStates::PLAYING)) return;
    for (const auto& card : deck->SwipeableList()) {
        if (card && card->IsTouchable()) {
            card->SwipeWithKey(yes);
            return;
        }
    }
}

bool KeyboardPlay::ClickFirstShown(const std::vector<engine::Ref<engine::Button>>& buttons) {
    for (const auto& button : buttons) {
        if (button && button->isActiveAndEnabled() && button->interactable) {
            button->Click();
            return true;
        }
    }
    return false;
}
