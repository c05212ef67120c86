#pragma once
#include "engine/events/event.h"
#include "game/quiz/card_answers.h"
#include "game/quiz/question_category.h"

// The class-wide events through which a level's components talk instead of
// calling each other. Each owner class derives from its holder below, so the
// events read as members of the owner (`SwipeManager::OnSwipeCard`) while the
// holders stay here, below both the quiz and the duel, and any sender or
// listener can be built before the other side exists.
//
// Contract for every event:
// - listeners add themselves when enabled and remove the same pair when
//   disabled, so a component hears an event only while it is enabled;
// - a raise calls the listeners synchronously in the order they were added,
//   on the list as it stood when the raise began;
// - nothing is reset between levels or tests: a listener that never removes
//   itself keeps hearing events (tests clear them with ClearLevelEventsForTests).

/// Events of the card deck (owner `SwipeManager`).
struct SwipeManagerEvents {
    /// A card was accepted on release; true when the side it went to matches
    /// its answer. Raised by the world-space and the screen-space card.
    static inline engine::Event<bool> OnSwipeCard;
    /// A level's deck has been dealt.
    static inline engine::Event<> OnCurrentLevelStart;
    /// The first-play tutorial sequence has ended.
    static inline engine::Event<> OnTutorialFinished;
};

/// Events of the category wheel (owner `CategorySelector`).
struct CategorySelectorEvents {
    /// A spin has ended on this category.
    static inline engine::Event<QuestionCategory> OnQuestionCategorySelect;
};

/// Events of the opponent roulette (owner `EnemySelectionController`).
struct EnemySelectionControllerEvents {
    /// The roulette has ended; the argument is the opponent's position in
    /// the roulette's head list.
    static inline engine::Event<int> OnEnemySelected;
};

/// Events of the score keeper (owner `ScoreManager`); the argument is the
/// fixed amount won or lost, called `betAmount` by every listener.
struct ScoreManagerEvents {
    static inline engine::Event<int> OnCorrectAnswer;
    static inline engine::Event<int> OnWrongAnswer;
};

/// Drops every listener of every level event. For tests only: a test that
/// leaves a listener behind must not leak it into the next test.
inline void ClearLevelEventsForTests() {
    SwipeManagerEvents::OnSwipeCard.Clear();
    SwipeManagerEvents::OnCurrentLevelStart.Clear();
    SwipeManagerEvents::OnTutorialFinished.Clear();
    CategorySelectorEvents::OnQuestionCategorySelect.Clear();
    EnemySelectionControllerEvents::OnEnemySelected.Clear();
    ScoreManagerEvents::OnCorrectAnswer.Clear();
    ScoreManagerEvents::OnWrongAnswer.Clear();
    CardAnswers::OnCardAnswered.Clear();
}
