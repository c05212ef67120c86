/*
 * Keeps both sides' counts for one level and decides how it ends. A swipe becomes an answer event,
 * and this object's own listeners on that event do the counting. Once the answers match the card
 * count, a delayed routine compares both sides and changes the state; the end-state handlers then
 * copy the counts to the screen and clear them. The attempt number ties that routine to the level
 * it was started in.
 */
#include "game/duel/score_manager.h"

#include <algorithm>

#include "game/game_flow/game_state_manager.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/level_resume.h"
#include "game/quiz/swipe_manager.h"

int32_t ScoreManager::SwipeScore() const {
    // A _swipeScore of 0 is read as 1, and 250 as 100.
    return std::clamp<int32_t>(_swipeScore, 1, 100);
}

void ScoreManager::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &ScoreManager::SwipeCardEvent);
    OnCorrectAnswer.Add(this, &ScoreManager::OnCorrectAnswerEvent);
    OnWrongAnswer.Add(this, &ScoreManager::OnWrongAnswerEvent);
}

void ScoreManager::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &ScoreManager::SwipeCardEvent);
    OnCorrectAnswer.Remove(this, &ScoreManager::OnCorrectAnswerEvent);
    OnWrongAnswer.Remove(this, &ScoreManager::OnWrongAnswerEvent);
}

void ScoreManager::OnStart() {
    if (LevelManager* levels = LevelManager::Instance.Get()) {
        // Kept so that OnDestroy removes the listener from the same manager it was added to, and
        // skips that once the manager is gone.
        _resetSource = levels;
        _resetListener = levels->OnResetScene.Add([this] { ClearLevel(); });
    }
}

void ScoreManager::OnDestroy() {
    if (LevelManager* levels = _resetSource.Get()) levels->OnResetScene.Remove(_resetListener);
}

void ScoreManager::SwipeCardEvent(bool isTrue) {
    if (isTrue)
        OnCorrectAnswer.Raise(SwipeScore());
    else
        OnWrongAnswer.Raise(SwipeScore());
    // Relies on Raise having run the counting listeners above before it returns. With 10 cards, 7
    // right and 3 wrong answers start the level end.
    if (CurrentCorrectAnswer() + CurrentWrongAnswer() == CurrentImageCount())
        StartRoutine(ChangeStateWithDelay(1.0f));
}

void ScoreManager::OnCorrectAnswerEvent(int /*betAmount*/) {
    ++_currentCorrectAnswer;
}

void ScoreManager::OnWrongAnswerEvent(int /*betAmount*/) {
    ++_currentWrongAnswer;
}

engine::Routine ScoreManager::ChangeStateWithDelay(float delay) {
    // Copied before the wait; ClearLevel changes _attempt, so a differing value afterwards means
    // this level is over.
    const std::uint64_t attempt = _attempt;
    co_await engine::WaitSeconds{delay};
    // Settings opened meanwhile pause the level: it ends once they are closed
    // and the level resumes, so the result screen shows after them and the
    // level gets one end (closing would otherwise start it again).
    while (attempt == _attempt && GameStateManager::Instance &&
           GameStateManager::Instance->GetCurrentGameState() == GameStates::SETTINGS)
        co_await engine::NextFrame{};
    // The level was retried, reset or already ended meanwhile.
    if (attempt != _attempt) co_return;
    // The counts as they stand now: an opponent answer drawn on the last card
    // is in.
    GameStateManager* manager = GameStateManager::Instance.Get();
    if (!manager) co_return;
    // 5 against 6 fails the level; 6 against 6 completes it unless _drawCompletesLevel is off.
    const bool lost = CurrentCorrectAnswer() < EnemyCorrectAnswer() ||
                      (!_drawCompletesLevel && CurrentCorrectAnswer() == EnemyCorrectAnswer());
    manager->ChangeState(lost ? GameStates::LEVEL_FAIL : GameStates::LEVEL_COMPLETE);
}

std::string ScoreManager::GetLevelResultInText() const {
    if (CurrentCorrectAnswer() == EnemyCorrectAnswer()) return "GAME IS DRAW";
    return CurrentCorrectAnswer() > EnemyCorrectAnswer() ? "YOU WIN" : "YOU LOSE";
}

void ScoreManager::OnGameplayState() {
    // Clearing on a resume would lose the answers so far and drop a level end that is still
    // waiting.
    if (IsResumingFromSettings()) return;
    ClearLevel();
    SwipeManager* deck = SwipeManager::GetInstance();
    const SO_Question* question = deck ? deck->GetCurrentQuestion() : nullptr;
    // Has to follow ClearLevel, which zeroes the card count too.
    SetCurrentImageCount(question ? static_cast<int32_t>(question->ImageList.Count()) : 0);
}

void ScoreManager::OnLevelCompleteState() {
    FillEndScreen(_completeTextHandler.Get(), _playerScoreTextComplete.Get(),
                  _enemyScoreTextComplete.Get());
}

void ScoreManager::OnLevelFailState() {
    FillEndScreen(_failTextHandler.Get(), _playerScoreTextFail.Get(), _enemyScoreTextFail.Get());
}

void ScoreManager::FillEndScreen(LevelEndTextHandler* handler, engine::Text* playerText,
                                 engine::Text* enemyText) {
    if (handler) handler->SetLevelEndText();
    if (playerText) playerText->text = std::to_string(CurrentCorrectAnswer());
    if (enemyText) enemyText->text = std::to_string(EnemyCorrectAnswer());
    // Comes last, since the result line and both numbers are taken from the counters.
    ClearLevel();
}

void ScoreManager::ClearLevel() {
    _currentCorrectAnswer = 0;
    _currentWrongAnswer = 0;
    _currentImageCount = 0;
    _enemyCorrectAnswer = 0;
    ++_attempt;
}
