#pragma once
#include <string>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/game_flow/game_state_adapter.h"
#include "game/quiz/ui_manager_tutorial.h"

/// The screen flow: shows the screen of each game state, keeps the
/// level-number labels current, switches the haptic icons, starts the
/// first-play tutorial three seconds into PLAYING, sends 20 coins flying to
/// the money display on every right answer, and reports each level's start,
/// completion and failure as progression events, each with a haptic.
///
/// Coming back into PLAYING from the settings screen is the level resuming:
/// the screen and icons are refreshed, but no start event is sent and no
/// second tutorial is scheduled. A tutorial start still pending when PLAYING
/// is left is cancelled; if the settings screen was what interrupted it, it
/// is scheduled again (three seconds) when the level resumes, since the
/// deck's first card waits for the tutorial on the first play.
class UIManager : public UIManagerTutorial {
  public:
    // Set by the scene assembly (also the tutorial members of the base).
    engine::Ref<engine::Object> MainMenuCanvas;
    engine::Ref<engine::Object> GamePlayCanvas;
    engine::Ref<engine::Object> CategoryCanvas;
    engine::Ref<engine::Object> BettingCanvas;
    engine::Ref<engine::Object> StageCompleteCanvas;
    engine::Ref<engine::Object> StageFailCanvas;
    /// Every label that shows the level number.
    std::vector<engine::Ref<engine::Text>> LevelNumberTextList;
    engine::Ref<engine::Object> HapticOnImageGO;
    engine::Ref<engine::Object> HapticOffImageGO;
    /// The yes/no prompt of the game screen.
    engine::Ref<engine::Object> _yesNoUI;
    /// The layer under which flying coins are created.
    engine::Ref<engine::Object> _moneyParent;
    /// One flying coin.
    engine::Template _moneyPrefab;
    /// The money display: where the coins fly to (its position when they turn).
    engine::Ref<engine::Object> _moneyUITransform;

    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeMainMenuCallback() override;
    void OnStateChangeCategoryCallback() override;
    void OnStateChangeBettingCallback() override;
    void OnStateChangePlayingCallback() override;
    void OnStateChangeLevelCompleteCallback() override;
    void OnStateChangeLevelFailCallback() override;

    // Button handlers, wired by the scene assembly.
    /// Plays the current level again.
    void OnReloadButtonClicked();
    /// Flips the vibration setting (in memory; the next save stores it) and its icons.
    void OnHapticButtonClicked();
    /// Ends the level as won at once.
    void OnWinButtonClicked();
    /// Ends the level as lost at once.
    void OnFailButtonClicked();

    /// True while the delayed tutorial start is scheduled.
    bool IsTutorialStartPending() const { return _tutorialStartPending; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnSwipeEvent(bool isCorrect);
    void OnTutorialFinishEvent();
    void OnCorrectAnswerEvent(int betAmount);
    void OnWrongAnswerEvent(int betAmount);

    void DisableAllCanvases();
    void ShowOnly(const engine::Ref<engine::Object>& canvas);
    /// The delayed tutorial start: shows the overlay and runs the deck's tutorial.
    void ActivateHandImage();
    void ScheduleTutorialStart();
    void CancelTutorialStart();
    void ShowHapticIcons(bool vibrationOn);
    /// One coin: a burst out from where it is created, then to the money display.
    void InitializeMoney();
    void ReachBehaviour(engine::Object& moneyObject);
    /// Destroys every coin still on its way (at the end of the frame).
    void RemoveCoins();
    void StartYesNoUIActivation(float delay);
    void StopYesNoUIActivation();
    void ActivateYesNoUI(bool isActive);
    engine::Routine ActivateWithDelay(float delay, bool isActive);

    std::string _levelStaticText = "Level ";
    /// The pending delayed showing of the yes/no prompt.
    engine::RoutineHandle _yesNoUIActivation;
    bool _tutorialStartPending = false;
    /// A pending tutorial start was cancelled by opening the settings screen.
    bool _tutorialStartDeferred = false;
};
