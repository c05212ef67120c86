#pragma once
#include <cstdint>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/opponent_tuning.h"

/// The opponent of the duel and its score bar in one. On every answer event
/// of the score keeper it draws whether the opponent got that card right
/// (odds by who is ahead, a ceiling on the opponent's score in the first
/// levels), adds a right answer to the score keeper's EnemyCorrectAnswer, and
/// eases the player's share of all right answers into the fill amount of the
/// player's image over 0.3 s, kept within 0.15..0.85.
///
/// The draw reads the score keeper's CurrentCorrectAnswer: it includes the
/// answer being handled only if the score keeper's own listener was
/// subscribed (enabled) before this bar.
///
/// The scene assembly wires OnLevelCompleteState and OnLevelFailState to the
/// state controller's LEVEL_COMPLETE and LEVEL_FAIL events.
class EnemyBarController : public engine::Component {
  public:
    // Set by the scene assembly.
    /// The player's part of the bar; its fill amount is the player's share.
    engine::Ref<engine::Image> _playerImage;
    /// The opponent's part of the bar; never changed here.
    engine::Ref<engine::Image> _enemyImage;
    engine::Ref<engine::Text> _playerText;
    engine::Ref<engine::Text> _enemyText;
    /// The opponent's odds and early ceiling.
    OpponentTuning Tuning;

    /// The opponent's right answers counted by this bar in this level.
    int32_t CorrectAnswerCount() const { return _correctAnswerCount; }
    /// Outcome of the last draw before the ceiling: true when drawn right.
    bool RandomEnemyAnswer() const { return _randomEnemyAnswer; }

    /// Back to the middle at once; the count starts again. The labels keep
    /// their numbers until the bar is next enabled.
    void OnLevelCompleteState();
    void OnLevelFailState();

    /// The chance threshold of one draw on a 0..10 scale (the draw is right
    /// when a uniform 0..10 number is at most this), from the opponent's and
    /// the player's right answers so far. By default 8 for its first right
    /// answer, then 1.5 ahead, 2.5 level, 6 behind.
    static float DrawThreshold(int enemyCorrect, int playerCorrect,
                               const OpponentTuning& tuning = {});
    /// Whether a right answer drawn at `levelIndex` counts, with the opponent
    /// at `enemyCorrect` right answers. By default at most 6 up to index 2,
    /// at most 7 up to index 9, no ceiling from index 10.
    static bool UnderCeiling(int levelIndex, int enemyCorrect, const OpponentTuning& tuning = {});

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCorrectAnswerEvent(int betAmount);
    void OnWrongAnswerEvent(int betAmount);
    /// The opponent's draw for one answer; the argument is not used.
    void OnSwipeCardEvent(bool isCorrect);
    void ArrangeBarWithCorrectAnswerCount(int enemyCorrectAnswerCount,
                                          int playerCorrectAnswerCount);
    void SetBarText(int enemyCorrectAnswerCount, int playerCorrectAnswerCount);
    void ResetFillAmount();
    /// Eases the fill from `currentfillAmount` to `desiredFilledAmount` at the
    /// end of each frame and ends on the target exactly. A new easing does not
    /// stop one still running.
    engine::Routine ChangeFillAmountInTime(float currentfillAmount, float desiredFilledAmount,
                                           float lerpTime);
    void OnAnswer();

    bool _randomEnemyAnswer = false;
    int32_t _correctAnswerCount = 0;
};
