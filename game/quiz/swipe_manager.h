#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/game_flow/singleton.h"
#include "game/quiz/level_events.h"
#include "game/quiz/question_category.h"
#include "game/quiz/so_question.h"
#include "game/quiz/ui_manager_tutorial.h"

class Swipeable;

/// The deck manager of the quiz. On entering PLAYING it deals one card per
/// picture of the current level's question, brings the deck into view,
/// shuffles and stacks it, and then makes exactly one card touchable at a
/// time, the next one half a second after each swipe. On the first play of a
/// fresh save a tutorial hand drags the top card before the player may. At
/// the end of a level it destroys the deck. It also places the opponent's
/// character chosen by the roulette.
///
/// Reached through Singleton<SwipeManager>::GetInstance(). Its creation step
/// replaces the base one, so the instance is set by the first GetInstance()
/// call rather than on creation. Its state reactions (OnCategoryState,
/// OnGameplayState, OnLevelCompleteState, OnLevelFailState) are wired by the
/// scene assembly to the state controller's per-state events.
class SwipeManager : public Singleton<SwipeManager>, public SwipeManagerEvents {
  public:
    static constexpr const char* kName = "SwipeManager";

    // Set by the scene assembly.
    /// The screen-flow UI: source of the tutorial hand and arrows.
    engine::Ref<UIManagerTutorial> _uiManager;
    /// The question panel shown during play (re-activated at every level start).
    engine::Ref<engine::Object> _questionDescription;
    /// One card: a Swipeable and a BoxCollider on its root and a renderer
    /// with three or more material slots (0 frame, 2 picture).
    engine::Template _swipeObject;
    /// The deck parent; new cards become its children.
    engine::Ref<engine::Object> _swipeParent;
    /// The opponents' characters, by the roulette's index.
    std::vector<engine::Template> _characterPrefabList;
    /// Played when an opponent character is placed.
    engine::Ref<engine::ParticleSystem> _opponentPS;
    /// One question per level index.
    std::vector<std::shared_ptr<const SO_Question>> _questionList;
    /// Parent of the opponent character.
    engine::Ref<engine::Object> _characterParent;
    /// The yes and no labels shown while a card is dragged to that side.
    engine::Ref<engine::Object> _yesText;
    engine::Ref<engine::Object> _noText;
    /// The images of each label whose opacity follows the drag.
    std::vector<engine::Ref<engine::Image>> YesTextImageList;
    std::vector<engine::Ref<engine::Image>> NoTextImageList;

    /// World place the deck root moves and turns to at every level start.
    static constexpr engine::Vector3 _spawnedPosition{0.02f, 0.82f, -9.505f};
    static constexpr engine::Vector3 _spawnedRotation{302.5f, 0.0f, 0.0f};

    const std::vector<std::shared_ptr<const SO_Question>>& QuestionList() const {
        return _questionList;
    }
    QuestionCategory SelectedQuestionCategory() const { return _selectedQuestionCategory; }
    engine::Ref<engine::Object> YesText() const { return _yesText; }
    engine::Ref<engine::Object> NoText() const { return _noText; }

    /// The question at the level manager's current level index, or nullptr
    /// (with an error line in the log) when there is no level manager or the
    /// list holds no question for that index. Valid while _questionList is
    /// unchanged.
    const SO_Question* GetCurrentQuestion() const;

    /// Starts the tutorial sequence with the top card. Called by the
    /// screen-flow UI three seconds into the first play.
    void OnTutorialStart();

    // State reactions, wired by the scene assembly.
    /// CATEGORY: removes the previous opponent's character and any deck a
    /// level left behind (a retry in the middle of a level).
    void OnCategoryState();
    /// PLAYING: starts the level, unless the game is coming back from the
    /// settings screen into the level it left.
    void OnGameplayState();
    void OnLevelCompleteState();
    void OnLevelFailState();

    /// Plays the opponent particle effect.
    void PlayParticle();

    /// The current deck; after dealing, index 0 is the top card.
    const std::vector<engine::Ref<Swipeable>>& SwipeableList() const { return _swipeableList; }
    /// Index of the card the next activation enables.
    std::int32_t CurrentSwipedCount() const { return _currentSwipedCount; }
    engine::Ref<engine::Object> SelectedCharacter() const { return _selectedCharacter; }

  protected:
    /// Hides both answer labels. Replaces the base step: no duplicate check.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCategorySelectEvent(QuestionCategory category);
    void OnEnemySelectedEvent(int selectedIndex);
    void OnSwipeCardEvent(bool isCorrect);

    /// Deals the question's cards; false when a card had no Swipeable (the
    /// error is logged and the level start stops there).
    bool CreateSwipeableObjects(const SO_Question& currentQuestion);
    void MoveInTime();
    void RandomShuffle();
    engine::Routine StartTutorialSequnence(engine::Ref<Swipeable> firstSwipeable);
    void SetSwipeableActivation();
    void ClearSwipeableList();
    void StartLevelSequence();
    void InstantiateSelectedCharacter(int selectedIndex);
    void DestroyCurrentCharacter();

    std::vector<engine::Ref<Swipeable>> _swipeableList;
    QuestionCategory _selectedQuestionCategory = QuestionCategory::Common;
    engine::Ref<engine::Object> _selectedCharacter;
    std::int32_t _currentSwipedCount = 0;
    /// A deck was dealt and the level has not ended yet.
    bool _levelInProgress = false;
};
