/*
 * Listens for swipes while enabled and, after a wrong one, looks up the swiped card in the deck,
 * turns on the stamp that matches its answer and schedules a call that hides both again.
 */
#include "game/quiz/right_answer_reveal.h"

#include "game/quiz/level_events.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/swipeable.h"
#include "game/util/object_activation.h"

void RightAnswerReveal::OnCreate() {
    Hide();
}

void RightAnswerReveal::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &RightAnswerReveal::OnSwipe);
}

void RightAnswerReveal::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &RightAnswerReveal::OnSwipe);
    CancelInvoke(&RightAnswerReveal::Hide);
    Hide();
}

void RightAnswerReveal::OnSwipe(bool isCorrect) {
    if (isCorrect) return;
    // The card swiped is the one the deck made touchable last.
    const SwipeManager* deck = SwipeManager::GetInstance();
    if (!deck) return;
    const auto& cards = deck->SwipeableList();
    // The deck raises its count as it makes a card touchable, so the swiped card is one below:
    // count 1 means index 0.
    const int index = deck->CurrentSwipedCount() - 1;
    if (index < 0 || index >= static_cast<int>(cards.size()) || !cards[index]) return;
    const bool yes = cards[index]->Answer();
    SetActiveIfAlive(_yesStamp, yes);
    SetActiveIfAlive(_noStamp, !yes);
    // An older pending hide would otherwise cut this showing short.
    CancelInvoke(&RightAnswerReveal::Hide);
    Invoke(&RightAnswerReveal::Hide, kShowSeconds);
}

void RightAnswerReveal::Hide() {
    SetActiveIfAlive(_yesStamp, false);
    SetActiveIfAlive(_noStamp, false);
}
