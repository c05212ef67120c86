#pragma once
#include <cstdint>
#include <string>

#include "engine/routines/routine.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "game/duel/level_end_text_handler.h"
#include "game/game_flow/singleton.h"
#include "game/quiz/level_events.h"

class LevelManager;

/// The score keeper of a level. It turns every swipe into OnCorrectAnswer or
/// OnWrongAnswer (always carrying SwipeScore, whatever was bet), counts the
/// player's answers, holds the opponent's right answers (which the score bar
/// adds), and one second after the last card ends the level: LEVEL_FAIL when
/// the opponent has more right answers (or as many, unless a draw completes
/// the level), LEVEL_COMPLETE otherwise. A level
/// whose second runs out while the settings are open (SETTINGS) ends when
/// they are closed, after the level has resumed.
///
/// Listener order on its two events is subscription order, so whether the
/// score bar's draw sees the current answer counted depends on which of the
/// two was enabled first.
///
/// The scene assembly wires OnGameplayState, OnLevelCompleteState and
/// OnLevelFailState to the state controller's PLAYING, LEVEL_COMPLETE and
/// LEVEL_FAIL events. Every level starts from zero: the counters are cleared
/// when PLAYING begins a level and at every level reset, and a level end still
/// pending from an abandoned attempt is dropped, so a retried level needs all
/// of its cards and ends only once.
class ScoreManager : public Singleton<ScoreManager>, public ScoreManagerEvents {
  public:
    static constexpr const char* kName = "ScoreManager";

    // Set by the scene assembly.
    engine::Ref<LevelEndTextHandler> _completeTextHandler;
    engine::Ref<LevelEndTextHandler> _failTextHandler;
    engine::Ref<engine::Text> _playerScoreTextComplete;
    engine::Ref<engine::Text> _enemyScoreTextComplete;
    engine::Ref<engine::Text> _playerScoreTextFail;
    engine::Ref<engine::Text> _enemyScoreTextFail;
    /// The amount every answer event carries; 1..100 (values outside are
    /// read as the nearest end).
    int32_t _swipeScore = 20;
    /// Whether a level the player ends level with the opponent is complete
    /// (otherwise it is failed).
    bool _drawCompletesLevel = true;

    int32_t SwipeScore() const;
    int32_t CurrentCorrectAnswer() const { return _currentCorrectAnswer; }
    void SetCurrentCorrectAnswer(int32_t value) { _currentCorrectAnswer = value; }
    int32_t CurrentWrongAnswer() const { return _currentWrongAnswer; }
    void SetCurrentWrongAnswer(int32_t value) { _currentWrongAnswer = value; }
    int32_t CurrentImageCount() const { return _currentImageCount; }
    void SetCurrentImageCount(int32_t value) { _currentImageCount = value; }
    int32_t EnemyCorrectAnswer() const { return _enemyCorrectAnswer; }
    void SetEnemyCorrectAnswer(int32_t value) { _enemyCorrectAnswer = value; }

    /// "YOU WIN", "GAME IS DRAW" or "YOU LOSE" for the counts as they stand.
    std::string GetLevelResultInText() const;

    /// A level starts: the counters start from zero and the card count is
    /// taken from the current question. Entering PLAYING again from the
    /// settings screen resumes the level and changes nothing.
    void OnGameplayState();
    /// Fills the level-complete screen, then clears the counters.
    void OnLevelCompleteState();
    /// Fills the level-fail screen, then clears the counters.
    void OnLevelFailState();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Listens to the level manager's reset (when there is one).
    void OnStart() override;
    void OnDestroy() override;

  private:
    void SwipeCardEvent(bool isTrue);
    void OnCorrectAnswerEvent(int betAmount);
    void OnWrongAnswerEvent(int betAmount);
    engine::Routine ChangeStateWithDelay(float delay);
    void FillEndScreen(LevelEndTextHandler* handler, engine::Text* playerText,
                       engine::Text* enemyText);
    /// Zero counters and no level end pending.
    void ClearLevel();

    int32_t _currentCorrectAnswer = 0;
    int32_t _currentWrongAnswer = 0;
    int32_t _currentImageCount = 0;
    int32_t _enemyCorrectAnswer = 0;
    /// Moves on whenever a level attempt ends or starts over; a pending level
    /// end belongs to the attempt it was started in.
    std::uint64_t _attempt = 0;
    std::uint64_t _resetListener = 0;
    engine::Ref<LevelManager> _resetSource;
};
