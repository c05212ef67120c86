/*
 * Shows the screen that belongs to each game state and runs the effects around it: haptics,
 * sounds, progression events, the tutorial, the yes/no prompt and the flying coins. The state
 * callbacks switch canvases, while swipe and answer events drive the prompt and the coins. Two
 * flags carry a waiting tutorial start across a visit to the settings. Delayed work is cancelled
 * when a swipe or a state change makes it pointless, and coin callbacks check that their objects
 * still exist.
 */
#include "game/duel/ui_manager.h"

#include <cmath>
#include <vector>

#include "engine/loop/random.h"
#include "engine/loop/world.h"
#include "engine/math/vector.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/game_flow/game_state_manager.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"
#include "game/quiz/game_sounds.h"
#include "game/quiz/level_events.h"
#include "game/quiz/level_resume.h"
#include "game/quiz/swipe_manager.h"
#include "game/quiz/vibration_controller.h"
#include "game/services/event_manager.h"
#include "game/settings/motion_preference.h"
#include "game/util/object_activation.h"

namespace {

constexpr int kCoinsPerRightAnswer = 20;
constexpr float kCoinBurstRadius = 150;
// A flight has two legs, 0.5 + 0.5 = 1 s. LevelResultReveal waits at most 1 s for coins before it
// destroys the rest, so longer legs need a longer wait there.
constexpr float kCoinLegSeconds = 0.5f;
constexpr double kTutorialDelaySeconds = 3.0;

int LevelNumber() {
    const LevelManager* levels = LevelManager::Instance.Get();
    return levels ? levels->_levelNumber : 0;
}

void PlayHaptic(engine::HapticType type) {
    if (VibrationController* vibration = VibrationController::Instance.Get())
        vibration->Haptic(type);
}

void SendProgression(EventManager::ProgressionTypes type) {
    if (EventManager* events = EventManager::Instance.Get())
        events->SendProgressionEvent(type, LevelNumber());
}

bool TutorialFinished() {
    // Without save data there is no first play to teach.
    return !GlobalVariables::GameData || GlobalVariables::GameData->Player.TutorialFinished;
}

/// A uniform point inside the circle of radius 1.
engine::Vector2 RandomInsideUnitCircle() {
    const float angle = engine::Random::Range(0.0f, 6.28318530718f);
    // The square root evens out the density, because area grows with the square of the radius: a
    // value of 0.25 gives radius 0.5, so a quarter of the points fall in the inner half, which
    // holds a quarter of the area.
    const float radius = std::sqrt(engine::Random::Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

void UIManager::OnEnable() {
    SwipeManagerEvents::OnSwipeCard.Add(this, &UIManager::OnSwipeEvent);
    SwipeManagerEvents::OnTutorialFinished.Add(this, &UIManager::OnTutorialFinishEvent);
    ScoreManagerEvents::OnCorrectAnswer.Add(this, &UIManager::OnCorrectAnswerEvent);
    ScoreManagerEvents::OnWrongAnswer.Add(this, &UIManager::OnWrongAnswerEvent);
}

void UIManager::OnDisable() {
    SwipeManagerEvents::OnSwipeCard.Remove(this, &UIManager::OnSwipeEvent);
    SwipeManagerEvents::OnTutorialFinished.Remove(this, &UIManager::OnTutorialFinishEvent);
    ScoreManagerEvents::OnCorrectAnswer.Remove(this, &UIManager::OnCorrectAnswerEvent);
    ScoreManagerEvents::OnWrongAnswer.Remove(this, &UIManager::OnWrongAnswerEvent);
}

// --- screens -------------------------------------------------------------------

void UIManager::DisableAllCanvases() {
    SetActiveIfAlive(MainMenuCanvas, false);
    SetActiveIfAlive(GamePlayCanvas, false);
    SetActiveIfAlive(StageCompleteCanvas, false);
    SetActiveIfAlive(StageFailCanvas, false);
    SetActiveIfAlive(CategoryCanvas, false);
    SetActiveIfAlive(BettingCanvas, false);
}

void UIManager::ShowOnly(const engine::Ref<engine::Object>& canvas) {
    // The canvas passed in is one of those switched off here, so it has to be switched on
    // afterwards.
    DisableAllCanvases();
    SetActiveIfAlive(canvas, true);
}

void UIManager::OnStateChangeCallback(GameStates state) {
    const std::string text = _levelStaticText + std::to_string(LevelNumber());
    for (const auto& label : LevelNumberTextList)
        if (label) label->text = text;

    // OnStateChangePlayingCallback handles PLAYING and still needs the deferred flag, so nothing
    // is touched here.
    if (state == GameStates::PLAYING) return;
    // Leaving PLAYING during the delay cancels the start, and a move to SETTINGS also remembers
    // it. Settings opened 2 s into the 3 s delay therefore lead to a full new 3 s after they
    // close.
    if (_tutorialStartPending) {
        CancelTutorialStart();
        _tutorialStartDeferred = state == GameStates::SETTINGS;
    } else if (state != GameStates::SETTINGS) {
        // Going on from the settings to a state other than PLAYING gives up the resume, and the
        // remembered start with it.
        _tutorialStartDeferred = false;
    }
}

void UIManager::OnStateChangeMainMenuCallback() {
    ShowOnly(MainMenuCanvas);
}

void UIManager::OnStateChangeCategoryCallback() {
    ShowOnly(CategoryCanvas);
    // A new attempt starts here (next level, retry, or a level left half
    // played): coins of the last one would otherwise hang frozen on the
    // screen, since the cards stop every tween when their deck goes.
    RemoveCoins();
}

void UIManager::OnStateChangeBettingCallback() {
    ShowOnly(BettingCanvas);
}

void UIManager::OnStateChangePlayingCallback() {
    ShowOnly(GamePlayCanvas);
    PlayHaptic(engine::HapticType::SoftImpact);
    // Missing save data shows as vibration off.
    ShowHapticIcons(GlobalVariables::GameData && GlobalVariables::GameData->Settings.Vibration);
    ActivateYesNoUI(false);

    // A resume returns before the START event, so one level attempt is not reported as started
    // twice. The tutorial is scheduled again only if its start was still waiting when the settings
    // opened; one already on screen is left as it is.
    if (IsResumingFromSettings()) {
        if (_tutorialStartDeferred && !TutorialFinished()) ScheduleTutorialStart();
        _tutorialStartDeferred = false;
        return;
    }
    _tutorialStartDeferred = false;
    if (TutorialFinished())
        SetActiveIfAlive(_tutorial, false);
    else
        ScheduleTutorialStart();
    SendProgression(EventManager::ProgressionTypes::START);
}

void UIManager::OnStateChangeLevelCompleteCallback() {
    ShowOnly(StageCompleteCanvas);
    // A prompt still waiting for its delay would otherwise be switched on after the level has
    // ended.
    StopYesNoUIActivation();
    PlayHaptic(engine::HapticType::Success);
    GameSounds::Play("won");
    SendProgression(EventManager::ProgressionTypes::COMPLETE);
}

void UIManager::OnStateChangeLevelFailCallback() {
    ShowOnly(StageFailCanvas);
    StopYesNoUIActivation();
    PlayHaptic(engine::HapticType::Failure);
    GameSounds::Play("lost");
    SendProgression(EventManager::ProgressionTypes::FAIL);
}

// --- tutorial ------------------------------------------------------------------

void UIManager::ScheduleTutorialStart() {
    // One pending start at most: PLAYING entered twice must not run two tutorials.
    CancelTutorialStart();
    Invoke(&UIManager::ActivateHandImage, kTutorialDelaySeconds);
    _tutorialStartPending = true;
}

void UIManager::CancelTutorialStart() {
    CancelInvoke(&UIManager::ActivateHandImage);
    _tutorialStartPending = false;
}

void UIManager::ActivateHandImage() {
    // The delay is used up. Left set, the flag would make a later visit to the settings defer the
    // start and run the tutorial a second time.
    _tutorialStartPending = false;
    SetActiveIfAlive(_tutorial, true);
    if (SwipeManager* deck = SwipeManager::GetInstance()) deck->OnTutorialStart();
}

void UIManager::OnTutorialFinishEvent() {
    SetActiveIfAlive(_tutorial, false);
}

// --- buttons -------------------------------------------------------------------

void UIManager::OnReloadButtonClicked() {
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->RetryLevel();
}

void UIManager::ShowHapticIcons(bool vibrationOn) {
    SetActiveIfAlive(vibrationOn ? HapticOffImageGO : HapticOnImageGO, false);
    SetActiveIfAlive(vibrationOn ? HapticOnImageGO : HapticOffImageGO, true);
}

void UIManager::OnHapticButtonClicked() {
    if (!GlobalVariables::GameData) return;
    // A reference into the save data, so the flip is what the next entry into PLAYING reads for
    // the icons.
    bool& vibration = GlobalVariables::GameData->Settings.Vibration;
    vibration = !vibration;
    ShowHapticIcons(vibration);
}

void UIManager::OnWinButtonClicked() {
    // Enters the end state directly, without ScoreManager's card count or its comparison of the
    // two sides; the screen then shows the counts as they stand.
    if (GameStateManager* states = GameStateManager::Instance.Get())
        states->ChangeState(GameStates::LEVEL_COMPLETE);
}

void UIManager::OnFailButtonClicked() {
    if (GameStateManager* states = GameStateManager::Instance.Get())
        states->ChangeState(GameStates::LEVEL_FAIL);
}

// --- yes/no prompt ------------------------------------------------------------

void UIManager::OnSwipeEvent(bool /*isCorrect*/) {
    // Hides a prompt already shown, then stops one still waiting, so neither outlives the card it
    // was for.
    ActivateYesNoUI(false);
    StopYesNoUIActivation();
}

void UIManager::StartYesNoUIActivation(float delay) {
    // The handle is kept so that a swipe or a level end can stop the prompt before it appears.
    _yesNoUIActivation = StartRoutine(ActivateWithDelay(delay, true));
}

void UIManager::StopYesNoUIActivation() {
    if (_yesNoUIActivation) StopRoutine(_yesNoUIActivation);
    _yesNoUIActivation = {};
}

void UIManager::ActivateYesNoUI(bool isActive) {
    SetActiveIfAlive(_yesNoUI, isActive);
}

engine::Routine UIManager::ActivateWithDelay(float delay, bool isActive) {
    co_await engine::WaitSeconds{delay};
    // The routine is about to finish, so its handle is dropped and a later StopYesNoUIActivation
    // has nothing to stop.
    _yesNoUIActivation = {};
    ActivateYesNoUI(isActive);
}

// --- coins ---------------------------------------------------------------------

void UIManager::OnCorrectAnswerEvent(int /*betAmount*/) {
    // The number of coins is fixed and does not follow the amount the event carries.
    for (int i = 0; i < kCoinsPerRightAnswer; ++i) InitializeMoney();
}

void UIManager::OnWrongAnswerEvent(int /*betAmount*/) {}

void UIManager::InitializeMoney() {
    if (!_moneyParent) return;
    engine::Object& coin = world().Instantiate(_moneyPrefab, &_moneyParent->transform());
    // With reduced motion a coin still makes its flight, with its timing and
    // its sound on arrival, but unseen: the money it brings is already shown.
    if (MotionPreference::Reduced()) {
        std::vector<engine::Image*> images;
        coin.GetComponentsInChildren(images);
        for (engine::Image* image : images) image->SetEnabled(false);
    }
    const engine::Vector3 start = coin.transform().position();
    // A random direction (0.6, -0.8) moves the coin by (90, -120); each coin draws its own offset,
    // which spreads the burst.
    const engine::Vector2 offset = RandomInsideUnitCircle() * kCoinBurstRadius;

    // The callbacks hold references that read as none once the coin or this
    // screen is gone; a destroyed coin's tween never completes.
    const engine::Ref<engine::Object> coinRef = &coin;
    const engine::Ref<UIManager> self = this;
    // First leg: from the spawn point out to the offset, with z unchanged. The second leg is
    // started from this one's completion, so the two run one after the other.
    world()
        .tweens()
        .Move(coin.transform(), {start.x + offset.x, start.y + offset.y, start.z}, kCoinLegSeconds)
        .OnComplete([coinRef, self] {
            engine::Object* c = coinRef.Get();
            if (!c) return;
            UIManager* ui = self.Get();
            // Without a target the coin cannot finish its flight, so it is destroyed rather than
            // left on the layer.
            if (!ui || !ui->_moneyUITransform) {
                c->world().Destroy(*c);
                return;
            }
            // The target's position is read once, as this leg starts; a target that moves during
            // the 0.5 s is not followed.
            c->world()
                .tweens()
                .Move(c->transform(), ui->_moneyUITransform->transform().position(),
                      kCoinLegSeconds)
                .OnComplete([coinRef, self] {
                    // Both references are looked up again, since the coin or the screen may have
                    // gone during the second leg.
                    engine::Object* arrived = coinRef.Get();
                    if (!arrived) return;
                    if (UIManager* owner = self.Get())
                        owner->ReachBehaviour(*arrived);
                    else
                        arrived->world().Destroy(*arrived);
                });
        });
}

void UIManager::RemoveCoins() {
    if (!_moneyParent) return;
    // These coins go without the arrival sound, as ReachBehaviour is bypassed.
    for (const auto& coin : _moneyParent->children()) world().Destroy(*coin);
}

void UIManager::ReachBehaviour(engine::Object& moneyObject) {
    // Arrival changes no money; it plays the sound and ends the coin's life.
    GameSounds::Play("coin");
    world().Destroy(moneyObject);
}
