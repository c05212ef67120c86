#include "game/quiz/question_text_controller.h"

#include "engine/loop/world.h"
#include "engine/tween/tweens.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/game_flow/game_state_manager.h"

namespace {

constexpr double kBeforeFade = 0.25;
constexpr float kFadeSeconds = 1.0f;
constexpr double kMoveSeconds = 1.0;

}  // namespace

void QuestionTextController::OnEnable() {
    InitialRectTransform();
    ResetFGColor();
    StartRoutine(TextMoveSequnce());
}

void QuestionTextController::OnDisable() {
    StopAllRoutines();
    // A fade still running would undo the reset below.
    if (_fgImage) world().tweens().Kill(*_fgImage);
    ResetFGColor();
    InitialRectTransform();
}

void QuestionTextController::InitialRectTransform() {
    if (!_rectTransform) return;
    // Its parent's width less 35 units on each side, 300 high, centred vertically.
    _rectTransform->anchorMin = {0, 0.5f};
    _rectTransform->anchorMax = {1, 0.5f};
    _rectTransform->sizeDelta = {-70, 300};
    _rectTransform->SetAnchoredPosition({0, 0});
}

void QuestionTextController::ResetFGColor() {
    if (_fgImage) _fgImage->color.a = 1;
}

engine::Routine QuestionTextController::TextMoveSequnce() {
    co_await engine::WaitSeconds{kBeforeFade};
    if (_fgImage) {
        engine::Color faded = _fgImage->color;
        faded.a = 0;
        world().tweens().ColorTo(*_fgImage, _fgImage->color, faded, kFadeSeconds);
    }
    co_await engine::WaitSeconds{kFadeSeconds};
    if (_questionAnimator) _questionAnimator->Play("RectTransformMove");
    co_await engine::WaitSeconds{kMoveSeconds};
    if (GameStateManager* states = GameStateManager::Instance.Get())
        states->ChangeState(GameStates::PLAYING);
}
