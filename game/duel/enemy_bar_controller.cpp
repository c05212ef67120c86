#include "game/duel/enemy_bar_controller.h"

#include <algorithm>
#include <string>

#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "game/duel/score_manager.h"
#include "game/persistence/level_manager.h"

namespace {

int PlayerCorrect() {
    ScoreManager* score = ScoreManager::GetInstance();
    return score ? score->CurrentCorrectAnswer() : 0;
}

}  // namespace

float EnemyBarController::DrawThreshold(int enemyCorrect, int playerCorrect,
                                        const OpponentTuning& tuning) {
    double chance = tuning.behindChance;
    if (enemyCorrect == 0)
        chance = tuning.firstAnswerChance;
    else if (enemyCorrect > playerCorrect)
        chance = tuning.aheadChance;
    else if (enemyCorrect == playerCorrect)
        chance = tuning.evenChance;
    // In double, the default chances scale to 8, 1.5, 2.5 and 6 exactly.
    return static_cast<float>(chance * 10);
}

bool EnemyBarController::UnderCeiling(int levelIndex, int enemyCorrect,
                                      const OpponentTuning& tuning) {
    for (const OpponentTuning::Ceiling& ceiling : tuning.earlyCeiling)
        if (levelIndex <= ceiling.lastLevelIndex) return enemyCorrect < ceiling.maxScore;
    return true;
}

void EnemyBarController::OnEnable() {
    ScoreManager::OnCorrectAnswer.Add(this, &EnemyBarController::OnCorrectAnswerEvent);
    ScoreManager::OnWrongAnswer.Add(this, &EnemyBarController::OnWrongAnswerEvent);
    // Shown at the start of every attempt: a level left half played ends
    // with no complete or fail step to put the bar back.
    _correctAnswerCount = 0;
    ResetFillAmount();
    SetBarText(0, PlayerCorrect());
}

void EnemyBarController::OnDisable() {
    ScoreManager::OnCorrectAnswer.Remove(this, &EnemyBarController::OnCorrectAnswerEvent);
    ScoreManager::OnWrongAnswer.Remove(this, &EnemyBarController::OnWrongAnswerEvent);
}

void EnemyBarController::OnCorrectAnswerEvent(int /*betAmount*/) {
    OnAnswer();
}

void EnemyBarController::OnWrongAnswerEvent(int /*betAmount*/) {
    OnAnswer();
}

void EnemyBarController::OnAnswer() {
    OnSwipeCardEvent(false);
    ArrangeBarWithCorrectAnswerCount(_correctAnswerCount, PlayerCorrect());
    SetBarText(_correctAnswerCount, PlayerCorrect());
}

void EnemyBarController::OnSwipeCardEvent(bool /*isCorrect*/) {
    ScoreManager* score = ScoreManager::GetInstance();
    if (!score) return;
    const LevelManager* levels = LevelManager::Instance.Get();
    const int levelIndex = levels ? levels->_levelIndex : 0;
    const int player = score->CurrentCorrectAnswer();
    const int enemy = score->EnemyCorrectAnswer();

    const float draw = engine::Random::Range(0.0f, 10.0f);
    _randomEnemyAnswer = draw <= DrawThreshold(enemy, player, Tuning);
    if (!_randomEnemyAnswer || !UnderCeiling(levelIndex, enemy, Tuning)) return;
    ++_correctAnswerCount;
    score->SetEnemyCorrectAnswer(enemy + 1);
}

void EnemyBarController::ArrangeBarWithCorrectAnswerCount(int enemyCorrectAnswerCount,
                                                          int playerCorrectAnswerCount) {
    if (playerCorrectAnswerCount + enemyCorrectAnswerCount == 0) {
        ResetFillAmount();
        return;
    }
    const float share = static_cast<float>(playerCorrectAnswerCount) /
                        static_cast<float>(enemyCorrectAnswerCount + playerCorrectAnswerCount);
    const float desired = std::clamp(share, 0.15f, 0.85f);
    if (_playerImage) StartRoutine(ChangeFillAmountInTime(_playerImage->fillAmount, desired, 0.3f));
}

engine::Routine EnemyBarController::ChangeFillAmountInTime(float currentfillAmount,
                                                           float desiredFilledAmount,
                                                           float lerpTime) {
    float elapsed = 0;
    while (elapsed < lerpTime) {
        co_await engine::EndOfFrame{};
        elapsed += world().time().deltaTime;
        const float t = std::clamp(elapsed / lerpTime, 0.0f, 1.0f);
        if (_playerImage)
            _playerImage->fillAmount =
                currentfillAmount + t * (desiredFilledAmount - currentfillAmount);
    }
    if (_playerImage) _playerImage->fillAmount = desiredFilledAmount;
}

void EnemyBarController::SetBarText(int enemyCorrectAnswerCount, int playerCorrectAnswerCount) {
    if (_playerText) _playerText->text = std::to_string(playerCorrectAnswerCount);
    if (_enemyText) _enemyText->text = std::to_string(enemyCorrectAnswerCount);
}

void EnemyBarController::ResetFillAmount() {
    if (_playerImage) _playerImage->fillAmount = 0.5f;
}

void EnemyBarController::OnLevelCompleteState() {
    ResetFillAmount();
    _correctAnswerCount = 0;
}

void EnemyBarController::OnLevelFailState() {
    ResetFillAmount();
    _correctAnswerCount = 0;
}
