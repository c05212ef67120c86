/*
 * Keeps the current card's number and the deck's size in step with the level-start and swipe
 * events, and redraws the label from the two after each event.
 */
#include "game/quiz/card_counter_text.h"

#include <algorithm>
#include <string>

#include "game/quiz/level_events.h"
#include "game/quiz/swipe_manager.h"

std::string CardCounterText::Format(int current, int total) {
    return std::to_string(current) + "/" + std::to_string(total);
}

void CardCounterText::OnEnable() {
    SwipeManagerEvents::OnCurrentLevelStart.Add(this, &CardCounterText::OnLevelStart);
    SwipeManagerEvents::OnSwipeCard.Add(this, &CardCounterText::OnSwipe);
    // The counts outlive a disable, so the label can be redrawn from them at once; swipes raised
    // in between were not counted.
    Show();
}

void CardCounterText::OnDisable() {
    SwipeManagerEvents::OnCurrentLevelStart.Remove(this, &CardCounterText::OnLevelStart);
    SwipeManagerEvents::OnSwipeCard.Remove(this, &CardCounterText::OnSwipe);
}

void CardCounterText::OnLevelStart() {
    const SwipeManager* deck = SwipeManager::GetInstance();
    _total = deck ? static_cast<int>(deck->SwipeableList().size()) : 0;
    // An empty or missing deck gives 0 here, not 1, and Show then blanks the label.
    _current = std::min(1, _total);
    Show();
}

void CardCounterText::OnSwipe(bool /*isCorrect*/) {
    // With three cards the swipes give 2, 3 and 3 again; before any deal the cap of 0 holds it at
    // 0.
    _current = std::min(_current + 1, _total);
    Show();
}

void CardCounterText::Show() {
    if (!_counterText) return;
    // Nothing dealt yet (the screen before the first level start): no counter.
    const std::string text = _total > 0 ? Format(_current, _total) : std::string();
    if (_counterText->text != text) _counterText->text = text;
}
